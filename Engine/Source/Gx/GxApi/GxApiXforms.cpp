// Front end of the transform stacks, viewport and lights, and the shell's small services.
#include "Gx/GxApi/GxApi.h"

#include "SClock.h"

using namespace NQuorrel;

namespace {

// Looks up a stack on the current device and accepts only indexes up to GxXform_World. The view
// and projection setters below don't come through here: they call the device's own methods.
CGxMatrixStack& Stack(EGxXform xf) {
  BRASK_ASSERT(xf < GxXforms_Last);
  BRASK_ASSERT(xf <= GxXform_World);
  return g_theGxDevicePtr->m_xforms[xf];
}

}  // namespace

void GxXformPush(EGxXform xf) { Stack(xf).Push(); }

// Push comes first, so the old top stays beneath and the new matrix overwrites only the new entry;
// a matching GxXformPop brings the old one back.
void GxXformPushSet(EGxXform xf, const C44Matrix& matrix) {
  CGxMatrixStack& stack = Stack(xf);
  stack.Push();
  stack.Top() = matrix;
}

void GxXformPop(EGxXform xf) { Stack(xf).Pop(); }
void GxXformSetIdentity(EGxXform xf) { Stack(xf).SetIdentity(); }
void GxXformSet(EGxXform xf, const C44Matrix& matrix) { Stack(xf).Top() = matrix; }
void GxXformTranslate(EGxXform xf, const C3Vector& move) { Stack(xf).Top().Translate(move); }
void GxXformScale(EGxXform xf, const C3Vector& scale) { Stack(xf).Top().Scale(scale); }
void GxXformMultiply(EGxXform xf, const C44Matrix& matrix) { Stack(xf).Top() *= matrix; }
void GxXformGet(EGxXform xf, C44Matrix* matrix) { *matrix = Stack(xf).TopConst(); }

void GxXformSetProjection(const C44Matrix& matrix) { g_theGxDevicePtr->XformSetProjection(matrix); }
void GxXformProjection(C44Matrix* matrix) { *matrix = g_theGxDevicePtr->m_projection; }
void GxXformSetView(const C44Matrix& matrix) { g_theGxDevicePtr->XformSetView(matrix); }
void GxXformView(C44Matrix* matrix) { *matrix = g_theGxDevicePtr->m_xforms[GxXform_View].TopConst(); }

// Vectors are rows, so the view stands on the left: a point times this product passes through the
// view first and then the projection.
void GxXformViewProjection(C44Matrix* matrix) {
  *matrix = g_theGxDevicePtr->m_xforms[GxXform_View].TopConst() * g_theGxDevicePtr->m_projection;
}

// The x and y edges are fractions of the window and are clipped to 0..1, so -0.25..0.5 is stored
// as 0..0.5. The depth range is not clipped: it must already lie within 0..1.
void GxXformSetViewport(float minX, float maxX, float minY, float maxY, float minZ, float maxZ) {
  BRASK_ASSERT(minX < maxX);
  BRASK_ASSERT(minY < maxY);
  BRASK_ASSERT(minZ <= maxZ);
  BRASK_ASSERT(minZ >= 0.0f && maxZ <= 1.0f);
  if (minX < 0.0f) minX = 0.0f;
  if (minY < 0.0f) minY = 0.0f;
  if (maxX > 1.0f) maxX = 1.0f;
  if (maxY > 1.0f) maxY = 1.0f;
  const float values[6] = {minX, maxX, minY, maxY, minZ, maxZ};
  CGxDevice* device = g_theGxDevicePtr;
  for (uint32_t i = 0; i < 6; ++i) {
    // Only a real change raises the dirty flag, so setting the same viewport again costs no device
    // update. The flag is not cleared here.
    if (device->m_viewport[i] != values[i]) {
      device->m_viewport[i] = values[i];
      device->m_viewportDirty = 1;
    }
  }
}

void GxXformViewport(float* minX, float* maxX, float* minY, float* maxY, float* minZ, float* maxZ) {
  const float* v = g_theGxDevicePtr->m_viewport;
  *minX = v[0];
  *maxX = v[1];
  *minY = v[2];
  *maxY = v[3];
  *minZ = v[4];
  *maxZ = v[5];
}

// The description must itself be marked enabled. The enable argument is passed on separately and
// decides the state of the device slot.
void GxLightSet(uint32_t whichLight, const CGxLight& lightInfo, const C3Vector& offset, uint32_t enable) {
  BRASK_ASSERT(whichLight < Gx_MaxLights);
  BRASK_ASSERT(lightInfo.m_isEnabled);
  g_theGxDevicePtr->LightStore(whichLight, lightInfo, offset);
  g_theGxDevicePtr->LightEnable(whichLight, enable);
}

void GxLightEnable(uint32_t whichLight, uint32_t enable) {
  BRASK_ASSERT(whichLight < Gx_MaxLights);
  g_theGxDevicePtr->LightEnable(whichLight, enable);
}

void GxLightGet(uint32_t whichLight, CGxLight* light) {
  BRASK_ASSERT(whichLight < Gx_MaxLights);
  GX_ASSERTT(false, "0");
}

// ---- services

uint32_t FrameRateSample() {
  static uint64_t s_intervals[64];
  static uint32_t s_next = 0;
  static uint64_t s_last = 0;
  static bool s_started = false;
  // The interval clock, not the time of day: stepping the wall clock must not show as
  // a frame that took hours (or a negative time).
  uint64_t now = SClockGetMicroseconds();
  // The first call has no earlier time to subtract, so it records 0.
  uint64_t interval = s_started ? now - s_last : 0;
  s_started = true;
  s_last = now;
  s_intervals[s_next] = interval;
  // The mask wraps the index from 63 to 0, which works because the ring's size is a power of two.
  s_next = (s_next + 1) & 63;
  uint64_t sum = 0;
  for (uint64_t v : s_intervals) sum += v;
  // A tiny sum, such as the 0 of the first call, gets a fixed answer, which also keeps the
  // division below from dividing by zero.
  if (sum <= 1024) return 99;
  // 64 intervals of 16667 microseconds sum to 1066688, and 64000000 / 1066688 gives 59 after
  // truncation.
  return uint32_t(1000000ull * 64 / sum);
}

void GxClampRectToWindow(CGxDevice* device, CGxIRect* rect) {
  const CGxRect& window = device->m_curWindowRect;
  int32_t minY = int32_t(window.minY), minX = int32_t(window.minX);
  int32_t maxY = int32_t(window.maxY), maxX = int32_t(window.maxX);
  if (rect->minY < minY) rect->minY = minY;
  if (rect->minX < minX) rect->minX = minX;
  if (rect->maxY > maxY) rect->maxY = maxY;
  if (rect->maxX > maxX) rect->maxX = maxX;
}

// The light starts disabled and directional, with a white directional colour at full intensity.
// While it stays disabled the light manager files it nowhere.
void GxLightInit(CGxLight* light) {
  light->m_isEnabled = 0;
  light->m_isPoint = 0;
  light->m_unusedFlags = 0;
  light->m_position = C3Vector(0.0f, 0.0f, 1.0f);
  light->m_ambColor = CImVector(0, 0, 0, 0xFF);
  light->m_dirColor = CImVector(0xFF, 0xFF, 0xFF, 0xFF);
  light->m_specColor = CImVector(0, 0, 0, 0);
  light->m_ambIntensity = 1.0f;
  light->m_dirIntensity = 1.0f;
  light->m_specIntensity = 0.0f;
  light->m_constantAttenuation = 0.0f;
  light->m_linearAttenuation = 0.7f;
  light->m_quadraticAttenuation = 0.03f;
  light->m_unused[0] = 0;
  light->m_unused[1] = 0;
}
