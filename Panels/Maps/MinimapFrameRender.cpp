// The minimap's paint: the terrain (outdoors the core's tiles through the circular
// mask, indoors the building's tiles drawn into the render target first), then the
// points of interest, the rim arrows and the blips, in the frame's D x D square.
#include <algorithm>
#include <cmath>

#include "Base/ScreenUnits.h"
#include "ClientServices/SupportInfo.h"
#include "DayNight.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/Gxu.h"
#include "MinimapFrame.h"
#include "MinimapFrameBlips.h"
#include "MinimapFrameInternal.h"
#include "ObjectClasses.h"
#include "Os/OsTime.h"
#include "Quorrel/CRect.h"
#include "Services/Camera/Camera.h"
#include "Services/Texture/Texture.h"

namespace {

const uint16_t kStrip[4] = {0, 1, 2, 3};
const NQuorrel::C3Vector kNormal(0.0f, 0.0f, 1.0f);

void PlainStates() {
  GxRsSet(GxRs_Lighting, int32_t(0));
  GxRsSet(GxRs_Fog, int32_t(0));
  GxRsSet(GxRs_DepthTest, int32_t(0));
  GxRsSet(GxRs_DepthWrite, int32_t(0));
  GxRsSet(GxRs_Culling, int32_t(0));
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
}

void DrawStrip(const NQuorrel::C3Vector* positions, const NQuorrel::C2Vector* tex0, const NQuorrel::C2Vector* tex1,
               const NQuorrel::CImVector& color) {
  const NQuorrel::C3Vector normals[4] = {kNormal, kNormal, kNormal, kNormal};
  const NQuorrel::CImVector colors[4] = {color, color, color, color};
  GxPrimLockVertexPtrs(4, positions, sizeof(NQuorrel::C3Vector), normals, sizeof(NQuorrel::C3Vector), colors,
                       sizeof(NQuorrel::CImVector), nullptr, 0, tex0, sizeof(NQuorrel::C2Vector), tex1,
                       tex1 ? sizeof(NQuorrel::C2Vector) : 0);
  GxPrimDrawElements(GxPrim_TriangleStrip, 4, kStrip);
  GxPrimUnlockVertexPtrs();
}

// Two units: the picture modulated by the colour, then by the mask, whose alpha cuts
// it to the circle.
void BindMasked(CGxTex* picture, CGxTex* mask) {
  GxRsSet(GxRs_Texture0, static_cast<void*>(picture));
  GxRsSet(EGxRenderState(GxRs_Texture0 + 1), static_cast<void*>(mask));
  GxRsSet(GxRs_ColorOp0, int32_t(GxTexBlend_Modulate));
  GxRsSet(EGxRenderState(GxRs_ColorOp0 + 1), int32_t(GxTexBlend_Modulate));
}

void UnbindMask() { GxRsSet(EGxRenderState(GxRs_Texture0 + 1), static_cast<void*>(nullptr)); }

void RenderOutdoor(CGxTex* mask, const NQuorrel::CImVector& tint) {
  for (uint32_t k = 0; k < MINIMAP_OUTDOOR_TILES; ++k) {
    const MINIMAPPIECE& piece = g_minimapFrame.pieces[k];
    const MINIMAPTILE& tile = g_minimapTiles[k];
    if (!piece.valid || !(tile.flags & MINIMAPTILE_INUSE) || !tile.texture) continue;
    CGxTex* picture = TextureGetGxTex(tile.texture, 0, nullptr);
    if (!picture) continue;  // still loading: drawn when ready
    BindMasked(picture, mask);
    DrawStrip(piece.positions, piece.terrain, piece.mask, tint);
    UnbindMask();
  }
}

// The building's tiles around the indoor centre into the render target, three
// indoor radii either way, lowest first.
void FillIndoorTarget(uint8_t alpha) {
  MINIMAPFRAMEMODULE& m = g_minimapFrame;
  const float half = 1.5f * m.indoor.cellSize;
  GXSAVEDXFORMS saved;
  GxRenderTargetSet(0, m.renderTarget, 0);
  // The viewport of a target is in the target's own size.
  GxXformSetViewport(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
  const NQuorrel::CImVector clear = GxSceneGetClearColor();
  GxSceneSetClearColor(NQuorrel::CImVector(0, 0, 0, alpha));
  GxSceneClear(3);
  GxSceneSetClearColor(clear);
  NQuorrel::C44Matrix ortho;
  GxuXformCreateOrtho(-half, half, -half, half, -1000.0f, 1000.0f, &ortho);
  GxXformSetProjection(ortho);
  GxXformSetView(NQuorrel::C44Matrix());
  GxRsPush();
  PlainStates();
  const NQuorrel::C3Vector centre = m.indoor.center * m.indoor.local;
  uint32_t order[MINIMAP_MAX_TILES];
  uint32_t count = 0;
  while (count < MINIMAP_MAX_TILES && (g_minimapTiles[count].flags & MINIMAPTILE_INUSE)) {
    order[count] = count;
    ++count;
  }
  // Lowest first; of equal heights the later tile goes first.
  std::sort(order, order + count, [](uint32_t a, uint32_t b) {
    const float ha = g_minimapTiles[a].heightOffset, hb = g_minimapTiles[b].heightOffset;
    return ha < hb || (ha == hb && a > b);
  });
  const NQuorrel::C2Vector uv[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
  for (uint32_t i = 0; i < count; ++i) {
    const MINIMAPTILE& tile = g_minimapTiles[order[i]];
    CGxTex* picture = tile.texture ? TextureGetGxTex(tile.texture, 0, nullptr) : nullptr;
    if (!picture) continue;
    const float* b = tile.bounds;
    const float xs[4] = {b[0], b[3], b[0], b[3]};
    const float ys[4] = {b[1], b[1], b[4], b[4]};
    NQuorrel::C3Vector corners[4];
    for (uint32_t c = 0; c < 4; ++c) {
      const NQuorrel::C3Vector local(xs[c] - centre.x, ys[c] - centre.y, tile.heightOffset);
      corners[c] = local * m.indoor.orientation;
    }
    GxRsSet(GxRs_Texture0, static_cast<void*>(picture));
    GxRsSet(GxRs_ColorOp0, int32_t(GxTexBlend_Modulate));
    DrawStrip(corners, uv, nullptr, NQuorrel::CImVector(255, 255, 255, alpha));
  }
  GxRsPop();
  GxRenderTargetSet(0, nullptr, 0);
  saved.Restore();
}

// The render target seen through the mask over the D x D square, centred on the
// player's place in it.
void RenderIndoor(CGxTex* mask, float d, const NQuorrel::C3Vector& player, uint8_t alpha) {
  MINIMAPFRAMEMODULE& m = g_minimapFrame;
  if (!m.renderTarget) return;
  const float radius = m.indoor.cellSize;
  if (!(radius > 0.0f)) return;
  NQuorrel::C44Matrix local = m.indoor.local;
  local.d0 = local.d1 = local.d2 = 0.0f;
  const NQuorrel::C3Vector at = ((player - m.indoor.center) * local) * m.indoor.orientation;
  const float u = at.x / radius / 3.0f + 0.5f;
  const float v = at.y / radius / 3.0f + 0.5f;
  // The visible circle is the indoor radius; the target spans three times that.
  const float span = 1.0f / 3.0f;
  const NQuorrel::C3Vector positions[4] = {{0.0f, 0.0f, 0.0f}, {d, 0.0f, 0.0f}, {0.0f, d, 0.0f}, {d, d, 0.0f}};
  const NQuorrel::C2Vector target[4] = {
      {u - span, v + span}, {u + span, v + span}, {u - span, v - span}, {u + span, v - span}};
  const NQuorrel::C2Vector masked[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
  BindMasked(m.renderTarget, mask);
  DrawStrip(positions, target, masked, NQuorrel::CImVector(255, 255, 255, alpha));
  UnbindMask();
}

}  // namespace

void MinimapDrawIcon(CGxTex* texture, const NQuorrel::C2Vector& centre, float half, uint32_t cell,
                     const NQuorrel::CImVector& color) {
  const float* c = g_minimapFrame.cells[cell % MINIMAP_ICON_CELLS];
  const NQuorrel::C3Vector positions[4] = {{centre.x - half, centre.y - half, 0.0f},
                                           {centre.x + half, centre.y - half, 0.0f},
                                           {centre.x - half, centre.y + half, 0.0f},
                                           {centre.x + half, centre.y + half, 0.0f}};
  const NQuorrel::C2Vector uv[4] = {{c[0], c[3]}, {c[1], c[3]}, {c[0], c[2]}, {c[1], c[2]}};
  GxRsSet(GxRs_Texture0, static_cast<void*>(texture));
  GxRsSet(GxRs_ColorOp0, int32_t(GxTexBlend_Modulate));
  DrawStrip(positions, uv, nullptr, color);
}

void CGMinimapFrame::RenderMinimap() {
  MINIMAPFRAMEMODULE& m = g_minimapFrame;
  if (!g_theGxDevicePtr || !m.maskTexture || !m_visible || !m.inWorld) return;
  CGObject_C* player = MinimapFrameActivePlayer();
  NQuorrel::CRect rect;
  if (!player || !GetRect(&rect) || !(rect.maxx > rect.minx) || !(rect.maxy > rect.miny)) return;
  CGxTex* mask = TextureGetGxTex(m.maskTexture, 1, nullptr);
  if (!mask) return;

  GXSAVEDXFORMS saved;
  CameraSetupScreenProjection(rect, NQuorrel::C2Vector(rect.minx, rect.miny));
  float left = 0, bottom = 0, right = 0, top = 0;
  ScreenDiagonalToNorm(rect.minx, rect.miny, &left, &bottom);
  ScreenDiagonalToNorm(rect.maxx, rect.maxy, &right, &top);
  GxXformSetViewport(std::max(left, 0.0f), std::max(right, 0.0f), std::max(bottom, 0.0f), std::max(top, 0.0f), 0.0f,
                     1.0f);

  const NQuorrel::C3Vector position = player->GetPosition();
  const float scale = MinimapFrameScale(this);
  NQuorrel::C2Vector centre(0.0f, 0.0f);
  float r = 0.0f;
  // A forced update is an outdoor one: indoors it would put area tiles into the
  // building's slots.
  const bool changed =
      MinimapUpdate(static_cast<CMapEntity*>(player->m_worldEntity), int32_t(PlayerGetCurrentMapId()), position,
                    &centre, &r, g_minimapTiles, &m.indoor, m.dirty && !m.indoor.indoors ? 1 : 0);
  if (m.indoor.layoutReady) m.indoorRedraw = true;
  if ((changed || m.dirty) && !m.indoor.indoors) {
    // A centre the core could not place (off the map) leaves the last pieces.
    if (r > 0.0f) MinimapFrameRebuildQuads(centre, r, scale, m.pieces);
    m.dirty = false;
  }

  GxRsPush();
  PlainStates();
  const DNState* day = DayNightGetState();
  const NQuorrel::CImVector tint = MinimapFrameTint(day->ambientColor, day->directColor, m_alpha);
  const float d = 0.108f * scale;
  if (!m.indoor.indoors) {
    RenderOutdoor(mask, tint);
  } else {
    if (m.indoorRedraw && m.renderTarget) {
      FillIndoorTarget(m_alpha);
      m.indoorRedraw = false;
    }
    RenderIndoor(mask, d, position, m_alpha);
  }
  UnbindMask();
  MinimapFrameRenderPOIs(this);
  UpdateArrows();
  MinimapFrameRefreshBlips(this, changed, OsGetTickCount());
  MinimapFrameRenderBlips();
  GxRsPop();
  saved.Restore();
}
