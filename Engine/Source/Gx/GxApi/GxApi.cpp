// Front end of the device life cycle, device-wide settings, scene, log and render states.
#include "Gx/GxApi/GxApi.h"

#include <cstdarg>
#include <cstring>

#include "Base/Activity.h"
#include "SStr.h"

using namespace NQuorrel;

// The one current device. CreateDevice sets it; FailCreate and GxDevDestroy clear it. Nearly all
// functions below use it without a check, so they may be called only while a device exists.
CGxDevice* g_theGxDevicePtr = nullptr;

namespace {

// Has to be set through GxDevSetFactory before a device is created; without it CreateDevice ends
// up with null and asserts.
GxDeviceFactory s_factory = nullptr;

// Alpha reference implied by each blend mode.
const int32_t s_blendAlphaRef[GxBlends_Last] = {0, 224, 1, 1, 1, 1, 1, 0, 0, 0, 0};

// Stores the new device in the global before its own create method runs, so front-end calls made
// during that step already reach it. The caller must finish the creation or call FailCreate.
CGxDevice* CreateDevice(uint32_t api) {
  BRASK_ASSERT(api < GxApis_Last);
  GX_ASSERTT(api != GxApi_D3d, "0");
  g_theGxDevicePtr = s_factory ? s_factory(api) : nullptr;
  BRASK_ASSERT(g_theGxDevicePtr);
  return g_theGxDevicePtr;
}

// Deletes the half-made device without calling DeviceDestroy, which GxDevDestroy does only for a
// device whose creation succeeded.
void FailCreate() {
  delete g_theGxDevicePtr;
  g_theGxDevicePtr = nullptr;
}

// Asserts that a state is set through the overload for its value type. The callers pass in the
// test, as each overload accepts its own group of states.
void RsKind(bool ok) { GX_ASSERTT(ok, "GxRsSet(): inappropriate render state set"); }

}  // namespace

void GxDevSetFactory(GxDeviceFactory factory) { s_factory = factory; }

CGxDevice* GxDevCreate(uint32_t api, GxEventCallback callback, const CGxFormat& format) {
  CGxDevice* device = CreateDevice(api);
  if (device->DeviceCreate(callback, format)) return device;
  FailCreate();
  return nullptr;
}

CGxDevice* GxDevCreateFromWindow(uint32_t api, void* window, const CGxFormat& format) {
  CGxDevice* device = CreateDevice(api);
  if (device->DeviceCreateFromWindow(window, format)) return device;
  FailCreate();
  return nullptr;
}

// Null is ignored, and any other pointer must be the current device. The global is cleared last,
// so it still names the device while DeviceDestroy and the destructor run.
void GxDevDestroy(CGxDevice* devicePtr) {
  if (!devicePtr) return;
  BRASK_ASSERT(devicePtr == g_theGxDevicePtr);
  devicePtr->DeviceDestroy();
  delete devicePtr;
  g_theGxDevicePtr = nullptr;
}

int32_t GxDevSetFormat(const CGxFormat& format) { return g_theGxDevicePtr->DeviceSetFormat(format); }
const CGxFormat& GxDevFormat() { return g_theGxDevicePtr->m_format; }
uint32_t GxDevApi() { return g_theGxDevicePtr->m_api; }
void* GxDevWindowHandle() { return g_theGxDevicePtr->WindowHandle(); }
void GxDevWindowRect(CGxRect* rect) { g_theGxDevicePtr->WindowRect(rect); }
void GxDevScreenRect(CGxRect* rect) { g_theGxDevicePtr->WindowScreenRect(rect); }
// Answers 0 when there is no device, so it can be asked before creation and after destruction.
int32_t GxDevWindowHasArea() { return g_theGxDevicePtr ? g_theGxDevicePtr->WindowHasArea() : 0; }
void GxDevWindowResize(uint32_t flag, const CGxIRect& rect) { g_theGxDevicePtr->WindowResize(flag, rect); }

void GxDevSetBaseMip(uint32_t baseMip) { g_theGxDevicePtr->DeviceSetBaseMip(baseMip); }
uint32_t GxDevBaseMip() { return g_theGxDevicePtr->m_baseMip; }
void GxDevSetTexForce32Bit(uint32_t force) { g_theGxDevicePtr->TexSetForce32Bit(force); }
uint32_t GxDevTexForce32Bit() { return g_theGxDevicePtr->m_texForce32Bit; }
void GxDevGammaSet(float gamma) { g_theGxDevicePtr->GammaSet(gamma); }
void GxDevGammaRampSet(const uint16_t ramp[768]) { g_theGxDevicePtr->GammaRampSet(ramp); }

void GxDevGammaRampGet(uint16_t ramp[768]) {
  // The ramp holds 768 entries of 2 bytes, 1536 bytes in all. The size is written out because an
  // array parameter is really a pointer and sizeof would give the pointer's size. The comparison
  // skips copying the ramp onto itself, which memcpy does not allow.
  if (ramp != g_theGxDevicePtr->m_gammaRamp) memcpy(ramp, g_theGxDevicePtr->m_gammaRamp, 1536);
}

void GxDevSystemGammaRampGet(uint16_t ramp[768]) {
  if (ramp != g_theGxDevicePtr->m_systemGammaRamp) memcpy(ramp, g_theGxDevicePtr->m_systemGammaRamp, 1536);
}

void GxDevOverride(uint32_t id, uint32_t value) {
  GX_ASSERTT(id <= GxOverrides_Last, "override <= GxOverrides_Last");
  g_theGxDevicePtr->DeviceOverride(id, value);
}

void GxMasterEnableSet(uint32_t state, uint32_t enable) {
  BRASK_ASSERT(state < GxMasterEnables_Last);
  // Only 0 and 1 pass: a value of 2 keeps its bit under the mask and asserts.
  BRASK_ASSERT((enable & ~1) == 0);
  g_theGxDevicePtr->MasterEnableSet(state, enable);
}

uint32_t GxMasterEnableGet(uint32_t state) {
  BRASK_ASSERT(state < GxMasterEnables_Last);
  // The switches are packed one bit each, with the state as bit number. If the mask is 5, states 0
  // and 2 read as 1 and state 1 as 0.
  return (g_theGxDevicePtr->m_masterEnables >> state) & 1;
}

uint32_t GxPerfCounterGet(uint32_t counter) {
  BRASK_ASSERT(counter < GxPerfCounters_Last);
  return g_theGxDevicePtr->m_perfCountersLast[counter];
}

bool GxFillCountEnable(uint32_t enable) { return g_theGxDevicePtr->FillCountEnable(enable); }
void GxFillCountWorld(uint32_t inside) { g_theGxDevicePtr->FillCountWorld(inside); }
void GxFillCountGet(EGxFillCount kind, uint32_t* frame, uint32_t* world) {
  g_theGxDevicePtr->FillCountGet(kind, frame, world);
}

const CGxCaps& GxCaps() { return g_theGxDevicePtr->m_caps; }

void GxSceneSetClearColor(CImVector color) { g_theGxDevicePtr->SceneSetClearColor(color); }
CImVector GxSceneGetClearColor() { return g_theGxDevicePtr->m_clearColor; }

void GxScenePresent() {
  // Push and pop must stay paired around the device call; a return added between them would leave
  // the activity open.
  ActivityPush(ACTIVITY_RENDER);
  g_theGxDevicePtr->ScenePresent();
  ActivityPop(ACTIVITY_RENDER);
}

void GxSceneClear(uint32_t mask) {
  ActivityPush(ACTIVITY_RENDER);
  g_theGxDevicePtr->SceneClear(mask);
  ActivityPop(ACTIVITY_RENDER);
}

void GxSceneReadRect(const CGxIRect& rect, TSGrowableArray<CImVector>& pixels) {
  // An empty rectangle is allowed; one with its edges swapped is not.
  BRASK_ASSERT(rect.Width() >= 0 && rect.Height() >= 0);
  g_theGxDevicePtr->SceneReadRect(rect, pixels);
}

void GxSceneRead(const CGxIRect& rect, TSGrowableArray<float>& depths) {
  BRASK_ASSERT(rect.Width() >= 0 && rect.Height() >= 0);
  g_theGxDevicePtr->SceneRead(rect, depths);
}

void GxCaptureRequest() { g_theGxDevicePtr->CaptureRequest(); }

void GxCaptureGet(uint32_t* width, uint32_t* height, const CImVector** pixels) {
  g_theGxDevicePtr->CaptureGet(width, height, pixels);
}

// Resets the size together with the pixels, so that no width and height remain for an image that
// is gone.
void GxCaptureRelease() {
  g_theGxDevicePtr->m_captureWidth = 0;
  g_theGxDevicePtr->m_captureHeight = 0;
  g_theGxDevicePtr->m_captureBuffer.Clear();
}

HSLOG GxLogOpen() { return CGxDevice::LogOpen(); }
void GxLogClose() { CGxDevice::LogClose(); }

int32_t GxLog(const char* format, ...) {
  char buffer[2048];
  va_list args;
  va_start(args, format);
  SStrVPrintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  // The finished text goes through "%s" because it may contain percent signs. A format of "50%%"
  // has become "50%" by now and must not be read as a format a second time.
  return CGxDevice::Log("%s", buffer);
}

// ---- render states

void GxRsSet(EGxRenderState which, CImVector value) {
  BRASK_ASSERT(which < GxRenderStates_Last);
  RsKind(which == GxRs_MatDiffuse || which == GxRs_MatEmissive || which == GxRs_MatSpecular ||
         which == GxRs_SceneAmbient || which == GxRs_FogColor);
  g_theGxDevicePtr->RsSetValue(which, CGxStateValue::FromColor(value), false);
}

// Checks the value by state: offset and specular exponent must lie in their ranges, and fog values
// are taken as they come. What remains must be a texture bias, which is clamped to the device's
// limit instead of asserted: with a limit of 2, a value of 5 becomes 2 and -5 becomes -2.
void GxRsSet(EGxRenderState which, float value) {
  BRASK_ASSERT(which < GxRenderStates_Last);
  switch (which) {
    case GxRs_PolygonOffset: BRASK_ASSERT(value >= 0.0f && value <= 16.0f); break;
    case GxRs_MatSpecularExp: BRASK_ASSERT(value >= 0.0f && value <= 128.0f); break;
    case GxRs_FogStart:
    case GxRs_FogEnd:
    case GxRs_FogDensity: break;
    default: {
      RsKind(which >= GxRs_TexLodBias0 && which <= GxRs_TexLodBias7);
      float limit = g_theGxDevicePtr->m_caps.m_maxTexLodBias;
      if (value > limit) value = limit;
      if (value < -limit) value = -limit;
      break;
    }
  }
  g_theGxDevicePtr->RsSetValue(which, CGxStateValue::FromFloat(value), true);
}

// Serves the integer states and passes on those kept in another form: textures and shaders go to
// the pointer overload, texture biases to the float one. Each of these returns at once, so the
// integer store at the end never sees them. The other states are checked against the range of
// their enumeration.
void GxRsSet(EGxRenderState which, int32_t value) {
  BRASK_ASSERT(which < GxRenderStates_Last);
  if (which >= GxRs_Texture0 && which <= GxRs_Texture7) {
    // Only 0 names a pointer here: the texture is unbound.
    GxRsSet(which, reinterpret_cast<void*>(intptr_t(value)));
    return;
  }
  // Shaders take the same way as textures, so a plain 0 can unbind them too.
  if (which == GxRs_PixelShader || which == GxRs_VertexShader) {
    GxRsSet(which, reinterpret_cast<void*>(intptr_t(value)));
    return;
  }
  if (which == GxRs_BlendingMode) {
    BRASK_ASSERT(value >= GxBlend_Opaque && value < GxBlends_Last);
  } else if (which == GxRs_AlphaRef) {
    BRASK_ASSERT(value >= 0 && value <= 255);
  } else if (which == GxRs_FogMode) {
    BRASK_ASSERT(value >= GxFog_Linear && value < GxFogStyles_Last);
  } else if (which == GxRs_DepthFunc) {
    BRASK_ASSERT(value >= GxCmp_LEqual && value < GxCmps_Last);
  } else if (which >= GxRs_ColorOp0 && which <= GxRs_ColorOp7) {
    BRASK_ASSERT(value >= GxTexBlend_Opaque && value < GxTexBlends_Last);
  } else if (which >= GxRs_TexLodBias0 && which <= GxRs_TexLodBias7) {
    // The bias is kept as a float; integer bits there would reach the interface as garbage.
    GxRsSet(which, float(value));
    return;
  } else if (which >= GxRs_TexGen0 && which <= GxRs_TexGen7) {
    BRASK_ASSERT(value >= GxTexGen_Disable && value < GxTexGens_Last);
  } else if (which >= GxRs_TexTransform0 && which <= GxRs_TexTransform7) {
    BRASK_ASSERT(value >= GxTS_PassThru && value <= GxTS_Proj);
  } else {
    // Reached by the states without a range check of their own. The test relies on the order of
    // the enumeration: whatever is placed between Lighting and Culling is accepted as an integer.
    RsKind(which == GxRs_NormalizeNormals || (which >= GxRs_Lighting && which <= GxRs_Culling));
  }
  CGxDevice* device = g_theGxDevicePtr;
  // Has to be read before the new value is stored, or the comparison would find no change.
  bool changed = device->RsValue(which).Int() != value;
  device->RsSetValue(which, CGxStateValue::FromInt(value), false);
  // A new blend mode brings its alpha reference along, taken from the table by mode number. This
  // happens only on a real change: after mode 1 has set 224, a caller may choose 100, and setting
  // mode 1 again leaves the 100 alone.
  if (which == GxRs_BlendingMode && changed) GxRsSet(GxRs_AlphaRef, s_blendAlphaRef[value]);
}

// For a texture slot the pointer must be a CGxTex or null, since it is cast back and its flags are
// read. Shader pointers are stored without being looked into.
void GxRsSet(EGxRenderState which, void* value) {
  BRASK_ASSERT(which < GxRenderStates_Last);
  bool texture = which >= GxRs_Texture0 && which <= GxRs_Texture7;
  RsKind(texture || which == GxRs_PixelShader || which == GxRs_VertexShader);
  g_theGxDevicePtr->RsSetValue(which, CGxStateValue::FromPtr(value), false);
  // A render target sampled while its image is pending is brought up to date first.
  CGxTex* tex = texture ? static_cast<CGxTex*>(value) : nullptr;
  // Runs after the state is stored, so the texture is already bound in the device's state when it
  // is flushed.
  if (tex && tex->m_flags.m_renderTarget && tex->m_needsUpdate) g_theGxDevicePtr->TexFlush(tex);
}

// The getters check only that the state exists, not that it holds the requested type. The caller
// has to pick the overload that matches the way the state was set.
void GxRsGet(EGxRenderState which, CImVector* value) {
  BRASK_ASSERT(which < GxRenderStates_Last);
  *value = g_theGxDevicePtr->RsValue(which).Color();
}

void GxRsGet(EGxRenderState which, float* value) {
  BRASK_ASSERT(which < GxRenderStates_Last);
  *value = g_theGxDevicePtr->RsValue(which).Float();
}

void GxRsGet(EGxRenderState which, int32_t* value) {
  BRASK_ASSERT(which < GxRenderStates_Last);
  *value = g_theGxDevicePtr->RsValue(which).Int();
}

void GxRsGet(EGxRenderState which, void** value) {
  BRASK_ASSERT(which < GxRenderStates_Last);
  *value = g_theGxDevicePtr->RsValue(which).Ptr();
}

// Reads the state as three floats and builds the vector from them.
void GxRsGet(EGxRenderState which, C3Vector* value) {
  BRASK_ASSERT(which < GxRenderStates_Last);
  float v[3];
  g_theGxDevicePtr->RsValue(which).Floats(v);
  *value = C3Vector(v[0], v[1], v[2]);
}

void GxRsPush() { g_theGxDevicePtr->RsPush(); }
void GxRsPop() { g_theGxDevicePtr->RsPop(); }
uint32_t GxRsStackOffset() { return g_theGxDevicePtr->RsStackOffset(); }

// Goes through the checked setters above, so the type of each argument decides which overload
// runs. The float suffixes matter: a plain 0 would choose the integer overload, which converts
// only texture biases to float.
void GxRsSetDefaults() {
  GxRsSet(GxRs_PolygonOffset, 0.0f);
  GxRsSet(GxRs_MatDiffuse, CImVector(0xFF, 0xFF, 0xFF, 0xFF));
  GxRsSet(GxRs_MatEmissive, CImVector(0, 0, 0, 0));
  GxRsSet(GxRs_MatSpecular, CImVector(0, 0, 0, 0));
  GxRsSet(GxRs_NormalizeNormals, 0);
  GxRsSet(GxRs_SceneAmbient, CImVector(0, 0, 0, 0));
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Opaque));
  GxRsSet(GxRs_FogMode, int32_t(GxFog_Linear));
  GxRsSet(GxRs_FogStart, 0.0f);
  GxRsSet(GxRs_FogEnd, 1.0f);
  GxRsSet(GxRs_FogDensity, 0.0f);
  // In CImVector's order of blue, green, red, alpha this is opaque red.
  GxRsSet(GxRs_FogColor, CImVector(0x00, 0x00, 0xFF, 0xFF));
  GxRsSet(GxRs_Lighting, 1);
  GxRsSet(GxRs_Fog, 1);
  GxRsSet(GxRs_DepthTest, 1);
  GxRsSet(GxRs_DepthFunc, int32_t(GxCmp_LEqual));
  GxRsSet(GxRs_Culling, 1);
  // Adding the unit to the first state of a group relies on the states of each group being
  // numbered in a row, one per unit.
  for (uint32_t unit = 0; unit < Gx_MaxTmus; ++unit) {
    GxRsSet(EGxRenderState(GxRs_Texture0 + unit), static_cast<void*>(nullptr));
    GxRsSet(EGxRenderState(GxRs_ColorOp0 + unit), int32_t(GxTexBlend_Modulate));
    GxRsSet(EGxRenderState(GxRs_TexLodBias0 + unit), 0.0f);
    GxRsSet(EGxRenderState(GxRs_TexGen0 + unit), int32_t(GxTexGen_Disable));
    GxRsSet(EGxRenderState(GxRs_TexTransform0 + unit), int32_t(GxTS_PassThru));
  }
  GxRsSet(GxRs_PixelShader, static_cast<void*>(nullptr));
  GxRsSet(GxRs_VertexShader, static_cast<void*>(nullptr));
}
