// The sky's objects over the day: the dome's colours, the sun, moons and their glares,
// the stars, and the override skies that replace them all.
#include <cmath>

#include "Base/Status.h"
#include "DayNight.h"
#include "DayNightClouds.h"
#include "DayNightSky.h"
#include "DayNightSkyInternal.h"
#include "Gx/CGxDevice/CGxTex.h"
#include "Gx/GxApi/GxApi.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelInstance.h"
#include "Model/Render/ModelRender.h"
#include "Quorrel/CMath.h"
#include "SErr.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

constexpr float kPi = 3.14159265f;
// Converts the degrees in the tables below to the radians that std::sin and std::cos take.
constexpr float kDeg = kPi / 180.0f;
// DNSkyBuildDome lowers the dome by this much, so that at radius 1 the ring at 45 degrees lies
// exactly at eye level.
constexpr float kCos45 = 0.70710677f;
constexpr float kDiscDistance = 12.0f;

// Angle from straight up against the fraction of the day. 0.2291667 is 05:30 and 0.8958333 is
// 21:30; the 100 degrees at both put the sun 10 degrees below the horizon, and at noon it stands 5
// degrees from overhead.
const DNCurvePoint kSunPolar[5] = {{0.2291667f, 100 * kDeg},
                                   {0.4965278f, 5 * kDeg},
                                   {0.5f, 5 * kDeg},
                                   {0.5034722f, 5 * kDeg},
                                   {0.8958333f, 100 * kDeg}};
const DNCurvePoint kSunAzimuth[3] = {{0.2291667f, 45 * kDeg}, {0.5f, 45 * kDeg}, {0.8958333f, 45 * kDeg}};
const DNCurvePoint kSunSize[4] = {{0.25f, 2.0f}, {0.28125f, 1.0f}, {0.84375f, 1.0f}, {0.875f, 2.0f}};
const DNCurvePoint kMoonPolar[5] = {{0.0f, 35 * kDeg},
                                    {0.0034722f, 35 * kDeg},
                                    {0.1666667f, 100 * kDeg},
                                    {0.9166667f, 100 * kDeg},
                                    {0.9965278f, 35 * kDeg}};
const DNCurvePoint kMoonAzimuth[3] = {{0.0f, 45 * kDeg}, {0.1666667f, 45 * kDeg}, {0.9166667f, 45 * kDeg}};
const DNCurvePoint kMoonSize[4] = {{0.0416667f, 1.0f}, {0.1666667f, 1.5f}, {0.9166667f, 1.5f}, {0.9993056f, 1.0f}};
// Read, like the moon's polar and size curves when they serve the second moon, with the phase of
// its orbit and not with the time of day.
const DNCurvePoint kMoon2Azimuth[3] = {{0.0f, 135 * kDeg}, {0.1666667f, 150 * kDeg}, {0.9166667f, 165 * kDeg}};
// Full at midnight, gone from 04:30 (0.1875) to 22:30 (0.9375).
const DNCurvePoint kStars[4] = {{0.125f, 1.0f}, {0.1875f, 0.0f}, {0.9375f, 0.0f}, {1.0f, 1.0f}};
const DNCurvePoint kSunriseGlow[6] = {{0.125f, 0.0f},     {0.2708333f, 1.0f}, {0.2916667f, 0.0f},
                                      {0.8541667f, 0.0f}, {0.8958333f, 1.0f}, {0.9993056f, 0.0f}};
// Runs round the horizon, not over the day: x is a fraction of a full turn. From 0 up, the value
// holds the glow back (1: the plain sky colour); below 0 it moves the colour on towards a darkened
// one.
const DNCurvePoint kGlowProfile[6] = {{0.125f, 1.0f},  {0.375f, 0.0f}, {0.5f, -0.5f},
                                      {0.625f, -0.7f}, {0.75f, -0.5f}, {0.875f, 0.0f}};
const DNCurvePoint kSunGlareDay[4] = {{0.2708333f, 0.0f}, {0.3125f, 1.0f}, {0.8125f, 1.0f}, {0.875f, 0.0f}};
const DNCurvePoint kMoonGlareDay[4] = {{0.0833333f, 1.0f}, {0.1354167f, 0.0f}, {0.9479167f, 0.0f}, {0.9993056f, 1.0f}};

DNSky s_sky;

// The array's length comes with its type, so a table read through here can gain points freely. The
// glare curves are read through a bare pointer and must keep four.
template <uint32_t N>
float Curve(const DNCurvePoint (&points)[N], float x) {
  return DayNightCurve(points, N, x);
}

// A unit vector with z up: polar is measured from +z, azimuth from x towards y. A polar angle over
// 90 degrees gives a negative z, a body below the horizon.
C3Vector Direction(float polar, float azimuth) {
  return C3Vector(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar));
}

// The check comes before the division: a disc or glare exactly at the camera has no direction, and
// 1/length would be infinite.
C3Vector Unit(const C3Vector& d) {
  const float length = d.Mag();
  BRASK_VALIDATE(length > NQuorrel::CMath::s_minLength, "length > 1.1920929e-7");
  return d * (1.0f / length);
}

HTEXTURE LoadTexture(const char* fileName) {
  CGxTexFlags flags;
  flags.m_filter = GxTex_Linear;
  flags.m_maxAnisotropy = 1;
  CStatus status;
  HTEXTURE texture = TextureCreate(fileName, flags, &status, 0);
  SysMsgAddStatus(status, 2);
  return texture;
}

// The result may be null; the failure is then reported at messageLevel and the animation calls are
// left out. Callers have to test the model before drawing or releasing it.
HMODEL LoadSkyModel(const char* fileName, uint32_t messageLevel) {
  CStatus status;
  HMODEL model = ModelCreate(fileName, nullptr, &status);
  SysMsgAddStatus(status, messageLevel);
  if (model) {
    ModelSetAnimation(model, 0, 0);
    ModelSetEmitterFlags(model, 128, 0, 1);
  }
  return model;
}

void Release(HTEXTURE* texture) {
  if (*texture) HandleRelease(*texture);
  *texture = nullptr;
}

// The curve is kept by address, so it must outlive the glare, and DNGlare::Update reads four
// points from it.
void SetUpGlare(DNGlare* glare, float baseScale, const DNCurvePoint* curve, float edgeSize, float centreSize,
                float edgeAlpha) {
  glare->enabled = 1;
  glare->baseScale = baseScale;
  glare->fadeSpeed = 1.0f;
  glare->visibility = 0.0f;
  glare->dayCurve = curve;
  glare->edgeSize = edgeSize;
  glare->centreSize = centreSize;
  glare->viewThreshold = 0.7f;
  glare->edgeAlpha = edgeAlpha;
  glare->centreAlpha = 1.0f;
}

// Resets the whole disc, texture handle included, without releasing it; call it only for a disc
// that holds no texture.
void SetUpDisc(DNCelestial* disc, float scale, float period) {
  *disc = DNCelestial();
  disc->scale = scale;
  disc->period = period;
}

// c + (target - c) x f per channel, rounded down.
uint8_t Towards(uint8_t c, uint8_t target, float f) {
  return uint8_t(std::floor(float(c) + (float(target) - float(c)) * f));
}

CImVector Blend(const CImVector& from, const CImVector& to, float f) {
  return CImVector(Towards(from.b, to.b, f), Towards(from.g, to.g, f), Towards(from.r, to.r, f), 255);
}

// The second moon's phase over its orbit: the day's remainder in 16.16 fixed point.
float SecondMoonPhase(float dayNumber, float dayFraction, float period) {
  const double U = std::nearbyint(double(dayNumber) * 65536.0) + std::nearbyint(double(dayFraction) * 65536.0);
  const double V =
      std::nearbyint(double(period) * std::floor((double(dayNumber) + double(dayFraction)) / period) * 65536.0);
  return float((U - (U < V ? U : V)) / 65536.0 / double(period));
}

// Discs sit at a fixed distance round the camera and have to be placed again whenever it moves.
// DrawCelestialDisc subtracts the camera position again.
void PlaceDisc(DNCelestial* disc, const C3Vector& direction, float size) {
  const DNState& state = *DayNightGetState();
  disc->position = state.cameraPos + Unit(direction) * kDiscDistance;
  disc->size = size;
}

}  // namespace

DNSky& DayNightSky() { return s_sky; }

// The objects' parameters, good before the first map; their textures and models come
// with a map.
DNSky::DNSky() {
  SetUpGlare(&sunGlare, 1.0f, kSunGlareDay, 0.5f, 6.0f, 0.5f);
  // The moon glare's two sizes start at 0 because DayNightUpdateSunMoon sets them each frame.
  SetUpGlare(&moonGlare, 2.0f, kMoonGlareDay, 0.0f, 0.0f, 0.1f);
  SetUpDisc(&sun, 1.0f, 0.0f);
  SetUpDisc(&moon, 1.75f, 0.0f);
  SetUpDisc(&moon2, 1.0f, 1.7f);
}

C3Vector DayNightSunPosition() { return s_sky.sun.position; }
C3Vector DayNightMoonPosition() { return s_sky.moon.position; }

// Builds one triangle strip from the top point through five rings to the point below: 1 + 5 x 24 +
// 1 = 122 vertices and 6 bands x 25 pairs x 2 = 300 indices, which fills the index array exactly.
// DayNightUpdateSkyColors and DrawSkyDome rely on this order.
void DNSkyBuildDome(float radius) {
  static const float kPolar[7] = {0.0f, 0.17f * kPi, 0.2f * kPi, 0.23f * kPi, 0.24f * kPi, 0.25f * kPi, kPi};
  DNSkyDome& dome = s_sky.dome;
  uint32_t v = 0, n = 0, previous = 0;
  bool previousIsPoint = false;
  for (uint32_t ring = 0; ring < 7; ++ring) {
    const float t = kPolar[ring];
    const bool point = ring == 0 || ring == 6;
    const uint32_t start = v;
    for (uint32_t j = 0; j < (point ? 1u : dome.segments); ++j) {
      // Steps of 15 degrees, which close the circle only with 24 segments; the colour update
      // divides by 24 as well.
      const float phi = float(j) * kPi / 12.0f;
      dome.positions[v++] = C3Vector(radius * std::sin(t) * std::sin(phi), radius * std::sin(t) * std::cos(phi),
                                     radius * std::cos(t) - kCos45);
    }
    if (ring > 0) {
      // One pair more than there are segments, so that k % segments returns to the first vertex
      // and closes the ring. Each band then ends on the vertex where the next begins, and the
      // triangles between bands have no area.
      for (uint32_t k = 0; k <= dome.segments; ++k) {
        dome.indices[n++] = uint16_t(previous + (previousIsPoint ? 0 : k % dome.segments));
        dome.indices[n++] = uint16_t(start + (point ? 0 : k % dome.segments));
      }
    }
    previous = start;
    previousIsPoint = point;
  }
  dome.vertexCount = uint16_t(v);
  dome.indexCount = uint16_t(n);
  for (uint32_t i = 0; i < v; ++i) dome.colors[i] = CImVector(0, 0, 0, 255);
}

// Texture and model handles are overwritten, not released, so DayNightSkyShutdown has to run
// before this is called again.
void DayNightSkyInitialize() {
  DNSkyBuildDome(1.0f);
  DNCloudsBuildMesh(1.0f);
  DNCloudsSetDensityOverride(0.0f);
  DNCloudsSetDensity(0.6f);
  DNCloudsBuildFalloff(0.96f);
  DNCloudsSetEnabled(1);
  s_sky.glareSwitch = 1;
  // Starting from nothing, the glares fade in through DNGlare::Update instead of appearing at
  // once.
  s_sky.sunGlare.visibility = s_sky.moonGlare.visibility = 0.0f;
  s_sky.sunGlare.enabled = s_sky.moonGlare.enabled = 1;
  // Without a graphics device (tools, headless tests) the sky has no textures or stars.
  if (!g_theGxDevicePtr) return;
  s_sky.sunGlare.texture = LoadTexture("Textures\\sunGlare.qep");
  s_sky.moonGlare.texture = LoadTexture("Textures\\moonGlare.qep");
  s_sky.sun.texture = LoadTexture("Textures\\sunCenter.qep");
  s_sky.moon.texture = LoadTexture("Textures\\moon.qep");
  s_sky.moon2.texture = LoadTexture("Textures\\moon02.qep");
  s_sky.stars.model = LoadSkyModel("Environments\\Stars\\stars.mdl", 16);
}

void DayNightSkyShutdown() {
  while (DNOverrideSky* entry = s_sky.overrideSkies.Head()) {
    if (entry->model) HandleRelease(entry->model);
    s_sky.overrideSkies.Delete(entry);
  }
  // The state's pointer refers to an entry deleted above, and DayNightRender would follow it.
  DayNightGetState()->overrideSky = nullptr;
  DNCloudsDestroyTexture();
  Release(&s_sky.sun.texture);
  Release(&s_sky.moon.texture);
  Release(&s_sky.moon2.texture);
  Release(&s_sky.sunGlare.texture);
  Release(&s_sky.moonGlare.texture);
  if (s_sky.stars.model) HandleRelease(s_sky.stars.model);
  s_sky.stars.model = nullptr;
}

void DayNightSetGlareEnabled(int32_t enabled) {
  s_sky.sunGlare.enabled = enabled;
  s_sky.moonGlare.enabled = enabled;
}

// The glares keep their own alpha, which DNGlare::Update works out from visibility and view angle
// and which Render and IsUnoccluded test.
void DayNightSetCelestialColor(const CImVector& sun) {
  s_sky.sun.color = sun;
  s_sky.moon.color = sun;
  s_sky.sunGlare.color = CImVector(sun.b, sun.g, sun.r, s_sky.sunGlare.color.a);
  s_sky.moonGlare.color = CImVector(sun.b, sun.g, sun.r, s_sky.moonGlare.color.a);
  DayNightTintColor(&s_sky.sun.color);
  DayNightTintColor(&s_sky.moon.color);
}

void DayNightUpdateSkyColors() {
  DNState& state = *DayNightGetState();
  CImVector* T = state.light.trackColors;
  // Works on the shared light itself, so the change stays in DNState, and it happens even when the
  // dome is not built yet.
  for (uint32_t k = 2; k <= 7; ++k) DayNightFadeColor(&T[k]);
  float g = Curve(kSunriseGlow, state.dayFraction * state.light.glowScale);
  if (std::isnan(g)) g = 0.0f;  // a light table's glow scale that is not a number
  CImVector L[8];
  // The glow pulls each band towards the colour of track 3. At g = 0, L equals T and both branches
  // below give the plain band colour.
  for (uint32_t k = 3; k <= 7; ++k) L[k] = Blend(T[k], T[3], g);
  DNSkyDome& dome = s_sky.dome;
  if (!dome.vertexCount) return;  // before the first map
  dome.colors[0] = CImVector(T[2].b, T[2].g, T[2].r, 255);
  // Brightness for dim() below: its + 255 rounds up, so at g = 1 (v = 255) a channel of 255 stays
  // 255. At g = 0.5, v is 127 and a channel of 200 becomes 100.
  const uint32_t v = uint32_t(255.0f * g);
  for (uint32_t ring = 1; ring <= 4; ++ring) {
    const CImVector& t = T[ring + 2];
    const CImVector& l = L[ring + 2];
    for (uint32_t j = 0; j < dome.segments; ++j) {
      // The vertex's place in the glow profile, relative to the camera's heading. At heading 0,
      // segment 0 gives 0.25 and segment 12 gives -0.25, which subtracting the floor wraps to
      // 0.75.
      float u = state.cameraHeading / (2.0f * kPi) + 0.25f - float(j) / 24.0f;
      u -= std::floor(u);
      const float o = Curve(kGlowProfile, u);
      CImVector color;
      if (o >= 0.0f) {
        color = Blend(t, l, g * (1.0f - o));
      } else {
        auto dim = [v](uint8_t c) { return uint8_t((uint32_t(c) * v + 255) / 256); };
        const CImVector c1(dim(l.b), dim(l.g), dim(l.r), 255);
        const CImVector c2 = Blend(c1, T[2], 0.7f * g);
        color = Blend(l, c2, -o * g);
      }
      DayNightTintColor(&color);
      color.a = 255;
      dome.colors[1 + (ring - 1) * dome.segments + j] = color;
    }
  }
  // The horizon ring and the point below share one colour exactly. DNSkyDomeLowestRingColor looks
  // for this, and DayNightRender then replaces the lowest band with a clear.
  CImVector horizon = CImVector(T[7].b, T[7].g, T[7].r, 255);
  DayNightTintColor(&horizon);
  for (uint32_t j = 0; j < dome.segments; ++j) dome.colors[1 + 4u * dome.segments + j] = horizon;
  dome.colors[dome.vertexCount - 1] = horizon;
}

// The order matters: the size factor goes first, because disc sizes, glare sizes and the quad's
// fade band use it, and both glares need their new position before Update takes a direction from
// it.
void DayNightUpdateSunMoon() {
  DNState& state = *DayNightGetState();
  const float t = state.dayFraction;
  state.skySizeFactor = (state.nearDistance + 10.0f) * 0.1f;
  DNCelestial& sun = s_sky.sun;
  PlaceDisc(&sun, Direction(Curve(kSunPolar, t), Curve(kSunAzimuth, t)),
            Curve(kSunSize, t) * sun.scale * state.skySizeFactor);
  s_sky.sunGlare.position = sun.position;
  DNCelestial& moon = s_sky.moon;
  PlaceDisc(&moon, Direction(Curve(kMoonPolar, t), Curve(kMoonAzimuth, t)),
            state.skySizeFactor * Curve(kMoonSize, t) * moon.scale);
  s_sky.moonGlare.position = moon.position;
  // With edge and centre size equal, the moon glare's size does not depend on where the camera
  // looks; only its opacity does.
  s_sky.moonGlare.edgeSize = s_sky.moonGlare.centreSize = state.skySizeFactor * moon.size;
  s_sky.sunGlare.Update(state.elapsed);
  s_sky.moonGlare.Update(state.elapsed);
  DNCelestial& moon2 = s_sky.moon2;
  const float w = SecondMoonPhase(state.dayNumber, t, moon2.period);
  PlaceDisc(&moon2, Direction(Curve(kMoonPolar, w), Curve(kMoon2Azimuth, w)),
            Curve(kMoonSize, w) * moon2.scale * state.skySizeFactor);
}

void DayNightUpdateStars() {
  const DNState& state = *DayNightGetState();
  s_sky.stars.position = state.cameraPos;
  // Runs from 1 to 255. A curve value of 0 gives 1, which DrawStars, skipping alpha below 2,
  // treats as hidden.
  s_sky.stars.color.a = uint8_t(254.0f * Curve(kStars, state.dayFraction) + 1.0f);
}

void DNGlare::Update(float elapsed) {
  const DNState& state = *DayNightGetState();
  target = 1.0f;
  const C3Vector d = Unit(position - state.cameraPos);
  target *= GetCloudFactor();
  target *= DayNightCurve(dayCurve, 4, state.dayFraction);
  // The segment test, a query into the world, comes last and is skipped when cloud, hour or a
  // switch has already brought the target to 0.
  if (target != 0.0f && (!DayNightSky().glareSwitch || !enabled || !SegmentClear())) target = 0.0f;
  // Visibility moves by at most this step and stops at the target: with fadeSpeed 1 and elapsed
  // 0.25, going from 0 to 1 takes four updates.
  const float step = elapsed * fadeSpeed;
  if (visibility < target)
    visibility = visibility + step < target ? visibility + step : target;
  else
    visibility = visibility - step > target ? visibility - step : target;
  const float dot = NQuorrel::Dot(state.cameraDir, d);
  // 0 up to the view threshold, 1 when looking straight at the glare, provided cameraDir has unit
  // length. A dot of 0.85 gives 0.5: the sun glare's size is then 3.25 before scaling, and its
  // alpha at full visibility 191.
  const float k = ((dot > viewThreshold ? dot : viewThreshold) - viewThreshold) / (1.0f - viewThreshold);
  size = (edgeSize + (centreSize - edgeSize) * k) * baseScale * state.skySizeFactor;
  color.a = uint8_t((edgeAlpha + (centreAlpha - edgeAlpha) * k) * visibility * 255.0f);
}

float DNSunGlare::GetCloudFactor() { return 1.0f - DNCloudsDensityAt(position); }

// Strongest through half-dense cloud: density 0.5 gives 1, 0.25 gives 0.5, and both 0 and 1 give
// none.
float DNMoonGlare::GetCloudFactor() { return 1.0f - std::fabs(2.0f * DNCloudsDensityAt(position) - 1.0f); }

// Cuts the disc at the camera's horizon and fades it out just above. Rows are vertices 0-1 (top),
// 2-3 (bottom) and 4-5 (where the fade begins); the 99s are placeholders, overwritten whenever the
// third row is used.
void DNCelestialBuildQuad(const DNCelestial& disc, DNCelestialQuad* quad) {
  static const C3Vector kCorners[6] = {{0, -0.5f, 0.5f}, {0, 0.5f, 0.5f}, {0, -0.5f, -0.5f},
                                       {0, 0.5f, -0.5f}, {0, -0.5f, 99},  {0, 0.5f, 99}};
  static const C2Vector kTex[6] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 99}, {1, 99}};
  static const uint16_t kStrip[4] = {0, 2, 1, 3};
  // Two quads in one strip, top to middle and middle to bottom; the repeated 5 makes two empty
  // triangles that join them.
  static const uint16_t kBand[8] = {0, 4, 1, 5, 5, 3, 4, 2};
  const DNState& state = *DayNightGetState();
  for (uint32_t i = 0; i < 6; ++i) {
    quad->positions[i] = kCorners[i] * disc.size;
    quad->texCoords[i] = kTex[i];
    quad->colors[i] = disc.color;
  }
  for (uint32_t i = 0; i < 4; ++i) quad->indices[i] = kStrip[i];
  quad->indexCount = 4;
  quad->vertexCount = 0;
  C3Vector* p = quad->positions;
  C2Vector* uv = quad->texCoords;
  const float h = disc.position.z - state.cameraPos.z;
  const float z0 = p[0].z, z2 = p[2].z;
  const float top = h + z0, bottom = h + z2;
  if (top < 0.0f && bottom < 0.0f) return;
  if (!(top > 0.0f && bottom > 0.0f)) {
    // The share of the disc above the horizon. With h = 1 and size 4, top is 3 and bottom -1, so t
    // = 0.75: the lower edge moves from -2 to -1, at height 0, and the texture is cut at 0.75
    // rather than squeezed.
    const float t = top / (top - bottom);
    p[2].z = p[3].z = z0 + t * (z2 - z0);
    uv[2].y = uv[3].y = t;
  }
  quad->vertexCount = 4;
  // Height of the fade band above the horizon. Vertex alpha is interpolated linearly, so a disc
  // crossing the band's upper edge needs a row there, or the fade would spread over the whole
  // disc. In the example above, with f = 0.4, s = 2.6 / 3 puts the row at z = -0.6, height 0.4.
  const float f = state.skySizeFactor * 0.4f;
  const float a = h + p[0].z - f, b = h + p[2].z - f;
  if (a > 0.001f && b < 0.001f) {
    const float s = a / (a - b);
    p[4].z = p[5].z = p[0].z + s * (p[2].z - p[0].z);
    uv[4].y = uv[5].y = uv[0].y + s * (uv[2].y - uv[0].y);
    quad->vertexCount = 6;
    for (uint32_t i = 0; i < 8; ++i) quad->indices[i] = kBand[i];
    quad->indexCount = 8;
  }
  for (uint32_t i = 0; i < quad->vertexCount; ++i) {
    const float l = h + p[i].z - f;
    if (l < 0.001f && f > 0.0f) {
      // f + l is the vertex's height, so alpha runs from 0 at the horizon to 255 at the band's
      // top. It replaces the disc's own alpha; vertices above the band keep theirs.
      const float alpha = (f + l) / f * 255.0f;
      quad->colors[i].a = uint8_t(alpha <= 0.0f ? 0.0f : alpha >= 255.0f ? 255.0f : alpha);
    }
  }
}

DNOverrideSky* DayNightSetOverrideSky(const char* path) {
  DNState& state = *DayNightGetState();
  // Clears the selection only. Loaded models stay in the table until DayNightSkyShutdown, so
  // choosing the same path again loads nothing.
  if (!path || !*path) {
    state.overrideSky = nullptr;
    return nullptr;
  }
  DNOverrideSky* entry = s_sky.overrideSkies.Ptr(path);
  if (!entry) {
    entry = s_sky.overrideSkies.New(path);
    entry->model = LoadSkyModel(path, 16);
  }
  // An entry without a model stays, so that a missing file is not read every frame,
  // but selects no sky.
  state.overrideSky = entry->model ? entry : nullptr;
  return state.overrideSky;
}

DNOverrideSky* DayNightGetOverrideSky() { return DayNightGetState()->overrideSky; }
