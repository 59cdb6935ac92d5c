// Drawing the sky: the dome, the stars, the discs, the clouds and the glares, all
// without depth test or writes and relative to the camera, so that everything drawn
// later covers them.
#include <cmath>

#include "DayNight.h"
#include "DayNightClouds.h"
#include "DayNightSkyDraw.h"
#include "DayNightSkyInternal.h"
#include "DayNightWorldCalls.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/Gxu.h"
#include "Model/Render/ModelRender.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "Quorrel/CMath.h"
#include "SErr.h"
#include "Services/Texture/Texture.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CImVector;

namespace {

constexpr uint32_t kNoLiquid = 15;
constexpr uint32_t kDebugDisplayEnable = 9;

void SetRs(EGxRenderState which, int32_t value) { GxRsSet(which, value); }

// Lighting, fog, culling and depth off: the states every sky object is drawn with.
void SkyStates() {
  SetRs(GxRs_Lighting, 0);
  SetRs(GxRs_Fog, 0);
  SetRs(GxRs_Culling, 0);
  SetRs(GxRs_DepthWrite, 0);
  SetRs(GxRs_DepthTest, 0);
}

void Strip(uint32_t indexCount, const uint16_t* indices, uint32_t vertexCount) {
  GxPrimIndexPtr(indexCount, indices);
  CGxBatch batch{GxPrim_TriangleStrip, 0, uint16_t(indexCount), 0, uint16_t(vertexCount - 1), 0};
  GxPrimDrawBatch(&batch);
}

void ClearTo(const CImVector& color) {
  GxSceneSetClearColor(color);
  GxSceneClear(3);
}

// The cloud strip's indices less its outer ring pairs whose vertices are all
// transparent: blended at no opacity they leave every pixel as it was.
uint32_t CloudIndicesShown(const DNClouds& clouds) {
  constexpr uint32_t kRing = 16, kPair = 2 * (kRing + 1);
  // The last pair joins the last two rings, the last 2 × 16 vertices.
  uint32_t count = clouds.indexCount, vertices = clouds.vertexCount;
  while (count >= kPair && vertices >= 2 * kRing + 1) {
    for (uint32_t v = vertices - 2 * kRing; v < vertices; ++v)
      if (clouds.colors[v].a) return count;
    count -= kPair;
    vertices -= kRing;
  }
  return count;
}

C44Matrix Billboard(const C3Vector& d, float scale) {
  C44Matrix m;
  MakeBillboardMatrix(d, &m);
  m.a0 *= scale, m.a1 *= scale, m.a2 *= scale;
  m.b0 *= scale, m.b1 *= scale, m.b2 *= scale;
  m.c0 *= scale, m.c1 *= scale, m.c2 *= scale;
  m.d0 = d.x, m.d1 = d.y, m.d2 = d.z;
  return m;
}

void SetTexture(HTEXTURE texture) {
  GxRsSet(GxRs_Texture0, static_cast<void*>(texture ? TextureGetGxTex(texture, 1, nullptr) : nullptr));
  SetRs(GxRs_ColorOp0, 1);
}

}  // namespace

void MakeBillboardMatrix(const C3Vector& d, C44Matrix* m) {
  C3Vector x = d;
  NQuorrel::CMath::normalize(x.x, x.y, x.z);
  // Straight up or down no heading is defined: any horizontal second axis serves.
  C2Vector y(-x.y, x.x);
  if (y.x * y.x + y.y * y.y <= NQuorrel::CMath::s_minLength * NQuorrel::CMath::s_minLength) y = C2Vector(1.0f, 0.0f);
  NQuorrel::CMath::normalize(y.x, y.y);
  const C3Vector row1(y.x, y.y, 0.0f);
  const C3Vector row2 = NQuorrel::Cross(x, row1);
  *m = C44Matrix();
  m->a0 = x.x, m->a1 = x.y, m->a2 = x.z;
  m->b0 = row1.x, m->b1 = row1.y, m->b2 = row1.z;
  m->c0 = row2.x, m->c1 = row2.y, m->c2 = row2.z;
}

bool DNSkyDomeLowestRingColor(const DNSkyDome& dome, CImVector* color) {
  // The last vertex is the point below; the ring before it the horizon ring.
  if (dome.vertexCount < dome.segments + 1u) return false;
  const CImVector& below = dome.colors[dome.vertexCount - 1];
  for (uint32_t i = dome.vertexCount - 1u - dome.segments; i < dome.vertexCount; ++i) {
    const CImVector& c = dome.colors[i];
    if (c.b != below.b || c.g != below.g || c.r != below.r || c.a != below.a) return false;
  }
  *color = below;
  return true;
}

void DrawSkyDome(const DNSkyDome& dome, bool lowestRing) {
  if (!dome.vertexCount) return;
  // The strip's last segments + 1 pairs join the horizon ring to the point below.
  const uint32_t lowest = 2u * (dome.segments + 1u);
  const uint32_t indexCount = lowestRing || dome.indexCount < lowest ? dome.indexCount : dome.indexCount - lowest;
  GxXformPush(GxXform_World);
  GxXformSetIdentity(GxXform_World);
  C44Matrix saved;
  GxXformView(&saved);
  // The dome is symmetric about the vertical: only the camera's tilt matters.
  C3Vector toward(1.0f, 0.0f, saved.c2);
  NQuorrel::CMath::normalize(toward.x, toward.y, toward.z);
  C44Matrix view;
  GxuXformCreateLookAt(C3Vector(0, 0, 0), toward, C3Vector(0, 0, 1), &view);
  GxXformSetView(view);
  GxRsPush();
  SkyStates();
  GxPrimVertexPtr(dome.vertexCount, dome.positions, 12, nullptr, 0, dome.colors, 4, nullptr, 0, nullptr, 0);
  Strip(indexCount, dome.indices, dome.vertexCount);
  GxXformSetView(saved);
  GxXformPop(GxXform_World);
  GxRsPop();
}

void DrawStars(const DNStars& stars) {
  if (stars.color.a < 2 || !stars.model) return;
  ModelSetAlpha(stars.model, stars.color.a, GxBlend_Alpha, 1);
  ModelAnimate(stars.model);
  const DNState& state = *DayNightGetState();
  ModelSetWorldTransform(stars.model, C44Matrix(), 1.0f, state.cameraPos, state.cameraDir, -1);
  ModelRenderNow(stars.model, nullptr, 0);
}

void DrawCelestialDisc(const DNCelestial& disc) {
  DNCelestialQuad quad;
  DNCelestialBuildQuad(disc, &quad);
  if (!quad.vertexCount) return;
  GxRsPush();
  GxXformPushSet(GxXform_World, Billboard(disc.position - DayNightGetState()->cameraPos, 1.0f));
  SetRs(GxRs_BlendingMode, GxBlend_Alpha);
  SkyStates();
  SetTexture(disc.texture);
  GxPrimVertexPtr(quad.vertexCount, quad.positions, 12, nullptr, 0, quad.colors, 4, quad.texCoords, 8, nullptr, 0);
  Strip(quad.indexCount, quad.indices, quad.vertexCount);
  GxXformPop(GxXform_World);
  GxRsPop();
}

void DrawClouds(bool transparentRings) {
  DNClouds& clouds = DNCloudsGet();
  if (!clouds.texture) return;
  GxXformPush(GxXform_World);
  GxXformSetIdentity(GxXform_World);
  GxRsPush();
  SetRs(GxRs_BlendingMode, GxBlend_Alpha);
  SkyStates();
  GxRsSet(GxRs_Texture0, static_cast<void*>(clouds.texture));
  float duration = 0.0f, amount = 1.0f;
  DayNightGetFogFade(&duration, &amount);
  const CImVector* colors = clouds.colors;
  uint32_t colorStride = 4;
  CImVector faded;
  if (duration != 0.0f) {
    const float alpha = amount * 255.0f;
    BRASK_VALIDATE(alpha >= 0.0f && alpha < 256.0f, "fogFadeAmount >= 0.0f && fogFadeAmount < 256.0f / 255.0f");
    faded = CImVector(255, 255, 255, uint8_t(alpha));
    colors = &faded;
    colorStride = 0;
  }
  GxPrimVertexPtr(clouds.vertexCount, clouds.positions, 12, nullptr, 0, colors, colorStride, clouds.texCoords, 8,
                  nullptr, 0);
  // While the fog fades every vertex has the fade's opacity.
  const uint32_t shown = transparentRings || !colorStride ? clouds.indexCount : CloudIndicesShown(clouds);
  Strip(shown, clouds.indices, clouds.vertexCount);
  GxRsPop();
  GxXformPop(GxXform_World);
}

void DNGlare::Render() {
  if (!DayNightSky().glareSwitch || !enabled || color.a == 0) return;
  static const C3Vector kCorners[4] = {{0, -0.5f, 0.5f}, {0, 0.5f, 0.5f}, {0, -0.5f, -0.5f}, {0, 0.5f, -0.5f}};
  static const C2Vector kTex[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  static const uint16_t kStrip[4] = {0, 2, 1, 3};
  GxXformPushSet(GxXform_World, Billboard(position - DayNightGetState()->cameraPos, size));
  GxRsPush();
  SetRs(GxRs_BlendingMode, GxBlend_Add);
  SkyStates();
  SetTexture(texture);
  GxPrimVertexPtr(4, kCorners, 12, nullptr, 0, &color, 0, kTex, 8, nullptr, 0);
  Strip(4, kStrip, 4);
  GxXformPop(GxXform_World);
  GxRsPop();
}

bool DNGlare::IsUnoccluded() {
  if (!DayNightSky().glareSwitch || !enabled || color.a == 0) return false;
  return SegmentClear();
}

bool DNGlare::SegmentClear() const {
  const DNState& state = *DayNightGetState();
  C3Vector d = position - state.cameraPos;
  NQuorrel::CMath::normalize(d.x, d.y, d.z);
  const C3Vector start = state.cameraPos + d * 0.5f;
  const C3Vector end = state.cameraPos + d * state.farClip;
  C3Vector hit;
  float t = 1.0f;
  const DAYNIGHTWORLDCALLS& world = DayNightWorldCalls();
  return !world.intersectSegment || !world.intersectSegment(&start, &end, &hit, &t, 0x112);
}

void DayNightRender() {
  const DNState& state = *DayNightGetState();
  const CImVector black(0, 0, 0, 255);
  if (!state.skyShown) {
    ClearTo(black);
    return;
  }
  if (DayNightCameraLiquid() != kNoLiquid) {
    ClearTo(state.fog.color);
    return;
  }
  const bool filled = GxMasterEnableGet(kDebugDisplayEnable) != 0;
  if (!filled) ClearTo(black);
  if (DNOverrideSky* sky = state.overrideSky) {
    if (!ModelAnimate(sky->model)) return;
    ModelSetWorldTransform(sky->model, C44Matrix(), 1.0f, state.cameraPos, state.cameraDir, -1);
    ModelRenderNow(sky->model, nullptr, 0);
    return;
  }
  DNSky& s = DayNightSky();
  // The dome's lowest ring covers all the screen below the horizon in one colour: a
  // clear to it gives the same pixels without shading them (half the screen and more).
  // Drawn as lines, the dome keeps it.
  CImVector below;
  const bool cleared = filled && DNSkyDomeLowestRingColor(s.dome, &below);
  if (cleared) ClearTo(below);
  DrawSkyDome(s.dome, !cleared);
  DrawStars(s.stars);
  DrawCelestialDisc(s.sun);
  DrawCelestialDisc(s.moon);
  DrawCelestialDisc(s.moon2);
  DrawClouds(false);
}

void DayNightDrawGlare() {
  const DNState& state = *DayNightGetState();
  if (!state.skyShown || state.overrideSky) return;
  DayNightSky().sunGlare.Render();
  DayNightSky().moonGlare.Render();
}
