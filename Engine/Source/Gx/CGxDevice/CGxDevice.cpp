/*
 * Holds the interface-neutral half of a device: default state, the gx.log file, gamma ramps, the
 * render-target area, capture and per-frame counters. Many operations here only record a value,
 * which the deriving device then carries to the interface. Render states live twice, as the
 * application's value and as a shadow of what was sent, so that a flush can compare the two.
 * Capture requests and counters gather during a frame until ScenePresent snapshots and resets
 * them. The log is static, so devices share it, and nothing is written until LogOpen succeeds.
 * Teardown expects the deriving device to have released its interface objects first.
 */
#include "Gx/CGxDevice/CGxDevice.h"

#include <cmath>
#include <cstdarg>
#include <cstring>

#include "Gx/GxApi/GxApi.h"
#include "Os/OsFile.h"
#include "Os/OsSystem.h"
#include "SStr.h"

using namespace NQuorrel;

namespace {

HSLOG s_log = 0;
// Formatted length since the log was opened; Log compares it with kLogLimit.
uint32_t s_logBytes = 0;
constexpr uint32_t kLogLimit = 0x200000;

// Closes the log at exit when the shell left it open.
struct LogCloser {
  ~LogCloser() { CGxDevice::LogClose(); }
} s_logCloser;

const char* const s_formatNames[CGxFormat::Formats_Last] = {"Rgb565", "ArgbX888", "Argb8888", "Argb2101010",
                                                            "Ds160",  "Ds24X",    "Ds248",    "Ds320"};

// Fills three equal runs of 256 entries, one after another. With gamma 2.0, entry 51 is (51 /
// 255)^2 = 0.04, times 65535 = 2621.4, cut to 2621, and it lands at indices 51, 307 and 563.
void FillGamma(uint16_t ramp[768], float gamma) {
  for (uint32_t i = 0; i < 256; ++i) {
    uint16_t v = uint16_t(std::pow(float(i) / 255.0f, gamma) * 65535.0f);
    ramp[i] = v;
    ramp[256 + i] = v;
    ramp[512 + i] = v;
  }
}

}  // namespace

const char* CGxFormat::FormatName(uint32_t format) { return format < Formats_Last ? s_formatNames[format] : "?"; }

HSLOG CGxDevice::LogOpen() {
  // A second open keeps the first handle. If creation fails, s_log stays 0 and Log keeps returning
  // 0 without writing.
  if (s_log) return s_log;
  OsCreateDirectory("Logs", false);
  HSLOG log = 0;
  if (SLogCreate("Logs\\gx.log", 0, &log)) {
    s_log = log;
    s_logBytes = 0;
  }
  return s_log;
}

void CGxDevice::LogClose() {
  if (!s_log) return;
  SLogClose(s_log);
  s_log = 0;
}

int32_t CGxDevice::Log(const char* format, ...) {
  if (!s_log) return 0;
  char buffer[2048];
  va_list args;
  va_start(args, format);
  uint32_t length = SStrVPrintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  // The line that crosses the limit is still written; later ones are dropped.
  if (s_logBytes < kLogLimit) {
    // Goes through %s because the finished text may itself contain percent signs.
    SLogWrite(s_log, "%s", buffer);
    s_logBytes += length;
  }
  // The length is returned even when the limit kept the line out of the file.
  return int32_t(length);
}

CGxDevice::CGxDevice()
    : m_primType(GxPrims_Last),
      m_inBeginEnd(0),
      m_api(GxApis_Last),
      m_cpuFeatures(0),
      m_baseMip(0),
      m_texForce32Bit(0),
      m_clearColor(0, 0, 0, 0xFF),
      m_eventCallback(nullptr),
      m_contextReady(0),
      m_viewportDirty(1),
      m_viewport{0, 1, 0, 1, 0, 1},
      m_masterEnables(0x3FF),
      m_appliedMasterEnables(0x3FF),
      m_primVertexMask(0),
      m_primVertexDirty(0),
      m_primIndexBuf(nullptr),
      m_primIndexDirty(0),
      m_captureRequested(0),
      m_captureWidth(0),
      m_captureHeight(0) {
  memset(m_perfCountersLast, 0, sizeof(m_perfCountersLast));
  memset(m_perfCounters, 0, sizeof(m_perfCounters));
  memset(&m_caps, 0, sizeof(m_caps));
  for (uint32_t i = 0; i < GxPoolTargets_Last; ++i) {
    m_bufLocked[i] = nullptr;
    m_streamPools[i] = nullptr;
    m_streamBufs[i] = nullptr;
  }
  for (uint32_t i = 0; i < GxVAs_Last; ++i) {
    m_primVertexFormat[i] = CGxVertexAttrib{i, 0, 0, 0};
    m_primVertexBuf[i] = nullptr;
  }
  FillGamma(m_gammaRamp, 1.0f);
  FillGamma(m_systemGammaRamp, 1.0f);
  m_cpuFeatures = OsGetProcessorFeatures(nullptr);

  // Initial render states.
  m_appRenderStates.SetCount(GxRenderStates_Last);
  m_hwRenderStates.SetCount(GxRenderStates_Last);
  // Sets the application value directly, without entering the state in m_dirtyStates.
  auto init = [this](uint32_t which, const CGxStateValue& v) { m_appRenderStates[which].m_value = v; };
  init(GxRs_MatDiffuse, CGxStateValue::FromColor(CImVector(0xFF, 0xFF, 0xFF, 0xFF)));
  init(GxRs_FogEnd, CGxStateValue::FromFloat(1.0f));
  init(GxRs_FogColor, CGxStateValue::FromColor(CImVector(0x80, 0x00, 0xFF, 0xFF)));
  init(GxRs_Lighting, CGxStateValue::FromInt(1));
  init(GxRs_Fog, CGxStateValue::FromInt(1));
  init(GxRs_DepthTest, CGxStateValue::FromInt(1));
  init(GxRs_DepthWrite, CGxStateValue::FromInt(1));
  init(GxRs_ColorWrite, CGxStateValue::FromInt(1));
  init(GxRs_Culling, CGxStateValue::FromInt(1));
  // Relies on the four ColorOp states having consecutive enum values.
  for (uint32_t unit = 0; unit < 4; ++unit) init(GxRs_ColorOp0 + unit, CGxStateValue::FromInt(GxTexBlend_Modulate));
  for (uint32_t i = 0; i < GxRenderStates_Last; ++i) {
    // The shadow starts unlike every value; the concrete device forces a full flush anyway.
    for (uint32_t w = 0; w < 4; ++w) m_hwRenderStates[i].m_value.m_words[w] = ~m_appRenderStates[i].m_value.m_words[w];
  }
}

// The order matters: stream buffers go before their pools because PoolDestroy insists on an empty
// pool, and only then can both device lists be checked for leftovers.
CGxDevice::~CGxDevice() {
  for (CGxTex* tex = m_texList.Head(); tex; tex = m_texList.Next(tex)) BRASK_ASSERT(!tex->m_apiSpecificData);
  for (uint32_t i = 0; i < GxPoolTargets_Last; ++i) {
    if (m_streamBufs[i]) {
      CGxBuf* buf = m_streamBufs[i];
      // The slot is cleared first because BufDestroy refuses a buffer that is still registered as
      // a stream buffer.
      m_streamBufs[i] = nullptr;
      BufDestroy(buf);
    }
    if (m_streamPools[i]) {
      CGxPool* pool = m_streamPools[i];
      m_streamPools[i] = nullptr;
      CGxDevice::PoolDestroy(pool);
    }
  }
  BRASK_ASSERT(m_bufList.IsEmpty());
  BRASK_ASSERT(m_poolList.IsEmpty());
  // Textures their owners left behind hold no interface data (checked above); free them.
  while (CGxTex* tex = m_texList.Head()) {
    m_texList.UnlinkNode(tex);
    delete tex;
  }
  m_pixelShaders.Clear();
  m_vertexShaders.Clear();
}

// DeviceSetFormat is virtual, so a deriving device's version runs here and its result becomes the
// result of the creation.
int32_t CGxDevice::DeviceCreate(GxEventCallback callback, const CGxFormat& format) {
  m_eventCallback = callback;
  return DeviceSetFormat(format);
}

// Records the format only; the window is not used and m_eventCallback keeps its value.
int32_t CGxDevice::DeviceCreateFromWindow(void* window, const CGxFormat& format) {
  m_format = format;
  return 1;
}

void CGxDevice::DeviceDestroy() { m_eventCallback = nullptr; }

int32_t CGxDevice::DeviceSetFormat(const CGxFormat& format) {
  m_format = format;
  return 1;
}

void CGxDevice::DeviceSetBaseMip(uint32_t baseMip) { m_baseMip = baseMip; }

void CGxDevice::GammaSet(float gamma) { FillGamma(m_gammaRamp, gamma); }

void CGxDevice::GammaRampSet(const uint16_t ramp[768]) {
  // A caller may hand back the device's own ramp, in which case there is nothing to copy.
  if (ramp != m_gammaRamp) memmove(m_gammaRamp, ramp, sizeof(m_gammaRamp));
}

void CGxDevice::TexSetForce32Bit(uint32_t force) { m_texForce32Bit = force; }

// The flag lasts until the base ScenePresent clears it, so a deriving device has to serve the
// request before calling that.
void CGxDevice::CaptureRequest() { m_captureRequested = 1; }

// The pixels stay owned by the device, and the pointer refers to the buffer that the next
// CaptureScene fills again. It is null while nothing has been captured.
void CGxDevice::CaptureGet(uint32_t* width, uint32_t* height, const CImVector** pixels) {
  *width = m_captureWidth;
  *height = m_captureHeight;
  *pixels = m_captureBuffer.Count() ? m_captureBuffer.Ptr() : nullptr;
}

// Takes the maxima as width and height, which fits an area starting at 0, 0. The rectangle lists y
// before x: an area 1024 wide and 768 high is read as {0, 0, 768, 1024}.
void CGxDevice::CaptureScene() {
  m_captureWidth = uint32_t(int32_t(m_curWindowRect.maxX));
  m_captureHeight = uint32_t(int32_t(m_curWindowRect.maxY));
  CGxIRect rect{0, 0, int32_t(m_captureHeight), int32_t(m_captureWidth)};
  SceneReadRect(rect, m_captureBuffer);
}

// The texture set last decides the current area, even if the other slot holds one of another size.
// Clearing a slot falls back to the remaining texture, and to the window area once both are empty.
void CGxDevice::RenderTargetSet(uint32_t index, CGxTex* texture, uint32_t value) {
  BRASK_ASSERT(index < 2);
  m_renderTargets[index].m_texture = texture;
  m_renderTargets[index].m_value = value;
  if (texture) {
    m_curWindowRect = CGxRect{0.0f, 0.0f, float(texture->m_height), float(texture->m_width)};
  } else if (m_renderTargets[0].m_texture || m_renderTargets[1].m_texture) {
    // The other target still draws into a texture: its area stays current.
    CGxTex* other = m_renderTargets[0].m_texture ? m_renderTargets[0].m_texture : m_renderTargets[1].m_texture;
    m_curWindowRect = CGxRect{0.0f, 0.0f, float(other->m_height), float(other->m_width)};
  } else {
    m_curWindowRect = m_defWindowRect;
  }
}

void CGxDevice::DeviceOverride(uint32_t id, uint32_t value) {
  Log("CGxDevice::DeviceOverride(): %d set to %d", int32_t(id), int32_t(value));
}

void CGxDevice::SceneSetClearColor(CImVector color) { m_clearColor = color; }

// Closes the frame's statistics: the finished counters move to m_perfCountersLast, where they stay
// readable during the next frame while the live ones count from 0.
void CGxDevice::ScenePresent() {
  ++m_perfCounters[GxPerfCounter_FrameNumber];
  // Sampled before the loop so that the snapshot includes it.
  m_perfCounters[GxPerfCounter_FrameRate] = FrameRateSample();
  m_captureRequested = 0;
  for (uint32_t id = 0; id < GxPerfCounters_Last; ++id) {
    m_perfCountersLast[id] = m_perfCounters[id];
    // The two texture counters are not reset and carry their values on from frame to frame.
    if (id != GxPerfCounter_Textures && id != GxPerfCounter_TextureBytes) m_perfCounters[id] = 0;
  }
  // The loop zeroed the frame number too, so it is restored from the snapshot: 41 becomes 42, is
  // saved, cleared, and set to 42 again.
  m_perfCounters[GxPerfCounter_FrameNumber] = m_perfCountersLast[GxPerfCounter_FrameNumber];
}

void CGxDevice::SceneClear(uint32_t mask) {}

// Each id is one bit of m_masterEnables, so it must be below 32. Ids 0 to 5 also gate a render
// state, listed in s_states in id order.
void CGxDevice::MasterEnableSet(uint32_t id, uint32_t enable) {
  if (enable) {
    m_masterEnables |= 1u << id;
  } else {
    m_masterEnables &= ~(1u << id);
  }
  static const EGxRenderState s_states[6] = {GxRs_Lighting,   GxRs_Fog,        GxRs_DepthTest,
                                             GxRs_DepthWrite, GxRs_ColorWrite, GxRs_Culling};
  // The state's own value has not changed, so a plain comparison with the shadow would skip it;
  // forcing it dirty makes the next flush send it under the new mask.
  if (id < 6) RsForceDirty(s_states[id]);
}

void CGxDevice::CapsLog() {
  Log("Caps:");
  Log("\tnumTmus: %d", int32_t(m_caps.m_numTmus));
  Log("\tnumTexCombiners: %d", int32_t(m_caps.m_numTexCombiners));
  Log("\ttexFmtDxt: %d", int32_t(m_caps.m_texFmtDxt));
  Log("\tgenerateMipMaps: %d", int32_t(m_caps.m_generateMipMaps));
  Log("\ttexFilterAnisotropic: %d, %d", int32_t(m_caps.m_texFilterAnisotropic), int32_t(m_caps.m_maxTexAnisotropy));
  Log("\trttFormat: %d, %d", int32_t(m_caps.m_rttFormat[GxTex_Argb8888]), int32_t(m_caps.m_rttFormat[GxTex_Rgb565]));
  Log("\tpixelShaderTarget: %d", m_caps.m_pixelShaderTarget);
  Log("\tvertexShaderTarget: %d", m_caps.m_vertexShaderTarget);
  Log("\tnumStreams: %d", int32_t(m_caps.m_numStreams));
}

void CGxDevice::FormatLog(const CGxFormat& format) {
  // A windowed format logs neither refresh rate nor colour format, only its size and depth format.
  if (format.m_window) {
    Log("\tFormat: %d x %d Window, %s", format.m_size.x, format.m_size.y, CGxFormat::FormatName(format.m_depthFormat));
  } else {
    Log("\tFormat %d x %d @ %d Fullscreen, %s, %s", format.m_size.x, format.m_size.y, int32_t(format.m_refreshRate),
        CGxFormat::FormatName(format.m_colorFormat), CGxFormat::FormatName(format.m_depthFormat));
  }
}
