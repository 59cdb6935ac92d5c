// The device object over SDL: life cycle, video mode, gamma, window queries, clearing and
// presentation, the off-screen render target and the device overrides.
#include "Gx/CGxDeviceOpenGL/CGxDeviceOpenGL.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstring>

#include "Gx/CGxDeviceOpenGL/GlExt.h"
#include "Gx/CGxDeviceOpenGL/GxApiOpenGl.h"
#include "Gx/CGxDeviceOpenGL/GxX11Watch.h"
#include "Gx/CGxDeviceOpenGL/SDL/SdlRenderTarget.h"
#include "Gx/GxApi/GxApi.h"
#include "Os/OsInput.h"
#include "SErrCrash.h"

using namespace NQuorrel;

namespace {

constexpr int32_t kRenderTargetSize = 1024;

// A crash in full screen restores the desktop's video mode and lets the report go on.
// A window has no mode to restore, and tearing the GL driver down inside a signal
// handler that may have interrupted it (or the allocator) can hang the report.
int32_t CrashHandler(int32_t, const char*, const char*, int32_t, const char*) {
  SDL_Surface* surface = SDL_GetVideoSurface();
  if (surface && (surface->flags & SDL_FULLSCREEN)) SDL_Quit();
  return 1;
}

bool GetWmInfo(SDL_SysWMinfo* info) {
  memset(info, 0, sizeof(*info));
  info->version.major = 1;
  info->version.minor = 3;
  info->version.patch = 0;
  return SDL_GetWMInfo(info) > 0;
}

// The window system's resize reaches the device before the event system hears of it.
void WindowResized(uint32_t flag, float top, float left, float bottom, float right) {
  if (!g_theGxDevicePtr) return;
  CGxIRect rect;
  rect.minY = int32_t(top);
  rect.minX = int32_t(left);
  rect.maxY = int32_t(bottom);
  rect.maxX = int32_t(right);
  GxDevWindowResize(flag, rect);
}

// Each fragment count kind's query target, and whether the driver can count it.
const GLenum s_fillTargets[GxFillCounts_Last] = {GL_FRAGMENT_SHADER_INVOCATIONS_ARB, GL_SAMPLES_PASSED};

bool FillCountable(uint32_t kind) {
  return kind == GxFillCount_Shaded ? g_glExt.pipelineStatistics : g_glExt.occlusionQuery;
}

}  // namespace

CGxDevice* GxDeviceOpenGlCreate(uint32_t api) { return new CGxDeviceOpenGl(); }

void GxDeviceOpenGlInstall() { GxDevSetFactory(GxDeviceOpenGlCreate); }

CGxDeviceOpenGl::CGxDeviceOpenGl() {
  for (uint32_t t = 0; t < GxPoolTargets_Last; ++t) {
    for (uint32_t u = 0; u < GxPoolUsages_Last; ++u) {
      m_useBroker[t][u] = 0;
      m_useBufferObject[t][u] = 1;
    }
  }
  DsReset();
  m_caps.m_colorFormat = 1;  // OpenGL reads colour arrays red first
  StreamsCreate();
}

CGxDeviceOpenGl::~CGxDeviceOpenGl() {
  // Normally DeviceDestroy released everything; a device dropped without it frees its records
  // (OpenGL calls are skipped once the entry points are gone).
  DestroyAllPoolsAPI();
  for (CGxTex* tex = m_texList.Head(); tex; tex = m_texList.Next(tex)) tex->m_apiSpecificData = nullptr;
}

// ---- life cycle

int32_t CGxDeviceOpenGl::DeviceCreate(GxEventCallback callback, const CGxFormat& format) {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    DeviceDestroy();
    return 0;
  }
  OsInputKeepFastKeys();
  OsInputKeepEventTimes();
  // Registered once: the handler list of the base library has no removal.
  static bool s_crashHandlerSet = false;
  if (!s_crashHandlerSet) {
    SErrRegisterHandler(CrashHandler);
    s_crashHandlerSet = true;
  }
  SDL_GL_LoadLibrary("libGL.so.1");
  if (SDL_GetGammaRamp(m_systemGammaRamp, m_systemGammaRamp + 256, m_systemGammaRamp + 512) == 0)
    memcpy(m_gammaRamp, m_systemGammaRamp, sizeof(m_gammaRamp));
  if (CGxDevice::DeviceCreate(callback, format)) {
    m_api = GxApi_OpenGl;
    OsInputSetWindowResizeHandler(WindowResized);
    return 1;
  }
  DeviceDestroy();
  return 0;
}

int32_t CGxDeviceOpenGl::DeviceCreateFromWindow(void* window, const CGxFormat& format) {
  SErrSetFatalLocation(__FILE__, __LINE__);
  SErrFatal("Not yet implemented");
}

void CGxDeviceOpenGl::DeviceDestroy() {
  OsInputSetWindowResizeHandler(nullptr);
  CGxDevice::DeviceDestroy();
  if (GxX11DisplayLost()) {
    // The driver's objects and the window die with the process.
    g_glExt = GlExt();
    return;
  }
  ReleaseContextObjects();
  SDL_Quit();
  g_glExt = GlExt();
}

void CGxDeviceOpenGl::ReleaseContextObjects() {
  if (m_renderTargetHandle) {
    SDL_GL_FreeRenderTarget(m_renderTargetHandle);
    m_renderTargetHandle = 0;
  }
  m_activeTargets[0] = nullptr;
  m_activeTargets[1] = nullptr;
  TexRecreateAll();
  DestroyAllPrograms();
  // Buffer objects die with the context too: the pools get new storage on their next use
  // and their buffers report invalid until their owners fill them again.
  DestroyAllPoolsAPI();
  // The queries die with the context; new ones start at the first present after.
  for (uint32_t kind = 0; kind < GxFillCounts_Last; ++kind) {
    if (!m_fillQuery[kind]) continue;
    g_glExt.glEndQuery(s_fillTargets[kind]);
    g_glExt.glDeleteQueries(1, &m_fillQuery[kind]);
    m_fillQuery[kind] = 0;
  }
  GlExtReset();
  m_contextReady = 0;
}

int32_t CGxDeviceOpenGl::DeviceSetFormat(const CGxFormat& format) {
  ReleaseContextObjects();
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  int bpp = info && info->vfmt ? info->vfmt->BitsPerPixel : 32;
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, bpp <= 16 ? 16 : 24);
  int32_t width = format.m_size.x;
  int32_t height = format.m_size.y;
  uint32_t flags = format.m_window ? (SDL_OPENGL | SDL_RESIZABLE) : (SDL_FULLSCREEN | SDL_OPENGL);
  SDL_Surface* screen = SDL_SetVideoMode(width, height, 0, flags);
  if (!screen) {
    SErrSetFatalLocation(__FILE__, __LINE__);
    SErrFatal("Couldn't set %dx%d %s video mode: %s", width, height, format.m_window ? "windowed" : "fullscreen",
              SDL_GetError());
  }
  GxX11WatchWindow();
  m_defWindowRect = CGxRect{0.0f, 0.0f, float(height), float(width)};
  m_curWindowRect = m_defWindowRect;

  GlExtInitialize(m_caps);
  CapsLog();
  m_renderTargetHandle = SDL_GL_CreateRenderTarget(kRenderTargetSize, kRenderTargetSize, 0);
  m_caps.m_rttFormat[GxTex_Argb8888] = 0;
  m_caps.m_rttFormat[GxTex_Rgb565] = 0;
  m_caps.m_rttFormat[screen->format->BytesPerPixel > 2 ? GxTex_Argb8888 : GxTex_Rgb565] = 1;
  InitGlState();
  // Ready before the full flush, so that bound textures are filled by it.
  m_contextReady = 1;
  LoadProjection();
  m_viewportDirty = 1;
  RsApplyDirty(1);
  ClearWindow(3);
  GammaRampSet(m_gammaRamp);
  return CGxDevice::DeviceSetFormat(format);
}

// ---- gamma

void CGxDeviceOpenGl::GammaSet(float gamma) {
  float g = 1.0f / gamma;
  if (SDL_SetGamma(g, g, g) == 0) CGxDevice::GammaSet(gamma);
}

void CGxDeviceOpenGl::GammaRampSet(const uint16_t ramp[768]) {
  // SDL takes non-const pointers but only reads them.
  uint16_t copy[768];
  memcpy(copy, ramp, sizeof(copy));
  if (SDL_SetGammaRamp(copy, copy + 256, copy + 512) == 0) CGxDevice::GammaRampSet(copy);
}

// ---- window

void* CGxDeviceOpenGl::WindowHandle() {
  SDL_SysWMinfo info;
  if (!GetWmInfo(&info)) return nullptr;
  return reinterpret_cast<void*>(uintptr_t(info.info.x11.window));
}

void CGxDeviceOpenGl::WindowResize(uint32_t flag, const CGxIRect& rect) {
  SDL_Surface* surface = SDL_GetVideoSurface();
  if (flag != 0 || !surface) return;
  if (!SDL_SetVideoMode(rect.maxX - rect.minX, rect.maxY - rect.minY, 0, surface->flags)) return;
  GxX11WatchWindow();
  m_defWindowRect = CGxRect{float(rect.minY), float(rect.minX), float(rect.maxY), float(rect.maxX)};
  m_curWindowRect = m_defWindowRect;
}

void CGxDeviceOpenGl::WindowRect(CGxRect* rect) { *rect = m_curWindowRect; }

int32_t CGxDeviceOpenGl::WindowHasArea() { return m_curWindowRect.maxX * m_curWindowRect.maxY > 1.0f; }

void CGxDeviceOpenGl::WindowScreenRect(CGxRect* rect) {
  const CGxRect& w = m_curWindowRect;
  GX_ASSERTT(w.maxX * w.maxY > 1.0f, "windowRect.Width() * windowRect.Height() > 1.0f");
  *rect = CGxRect{0.0f, 0.0f, w.maxY, w.maxX};
  SDL_SysWMinfo info;
  if (!GetWmInfo(&info) || info.subsystem != SDL_SYSWM_X11) return;
  XWindowAttributes attrs;
  info.info.x11.lock_func();
  Status ok = XGetWindowAttributes(info.info.x11.display, info.info.x11.wmwindow, &attrs);
  info.info.x11.unlock_func();
  if (!ok) return;
  rect->minX += float(attrs.x);
  rect->maxX += float(attrs.x);
  rect->minY += float(attrs.y);
  rect->maxY += float(attrs.y);
}

// ---- scene

void CGxDeviceOpenGl::SceneClear(uint32_t mask) {
  CGxDevice::SceneClear(mask);
  CImVector c = (m_masterEnables & (1u << GxMasterEnable_NormalView)) ? m_clearColor : CImVector(0, 0, 0xFF, 0xFF);
  glClearColor(float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f, float(c.a) / 255.0f);
  uint32_t depthMask = DsGet(Ds_DepthMask);
  DsSet(Ds_DepthMask, 1);
  ApplyViewport();
  GLbitfield bits = 0;
  if (mask & 1) bits |= GL_COLOR_BUFFER_BIT;
  if (mask & 2) bits |= GL_DEPTH_BUFFER_BIT;
  if (bits) glClear(bits);
  DsSet(Ds_DepthMask, depthMask);
}

void CGxDeviceOpenGl::ClearWindow(uint32_t mask) {
  float saved[6];
  memcpy(saved, m_viewport, sizeof(saved));
  static const float s_whole[6] = {0, 1, 0, 1, 0, 1};
  memcpy(m_viewport, s_whole, sizeof(m_viewport));
  SceneClear(mask);
  memcpy(m_viewport, saved, sizeof(m_viewport));
  m_viewportDirty = 1;
}

void CGxDeviceOpenGl::ScenePresent() {
  // The finished frame is read before the swap: the back buffer is undefined after it.
  if (m_captureRequested) CaptureScene();
  FillCountFlush();
  memcpy(m_fillLast, m_fill, sizeof(m_fill));
  memset(m_fill, 0, sizeof(m_fill));
  CGxDevice::ScenePresent();
  SDL_GL_SwapBuffers();
  ClearWindow(3);
  FillCountRestart();
}

// ---- fragment counting

bool CGxDeviceOpenGl::FillCountEnable(uint32_t enable) {
  if (!FillCountable(GxFillCount_Shaded) && !FillCountable(GxFillCount_Passed)) return false;
  m_fillWanted = enable ? 1 : 0;
  return true;
}

void CGxDeviceOpenGl::FillCountWorld(uint32_t inside) {
  if ((!m_fillQuery[0] && !m_fillQuery[1]) || m_fillInWorld == (inside ? 1u : 0u)) return;
  // The counts so far go to the part they were drawn in; the queries start again.
  FillCountFlush();
  m_fillInWorld = inside ? 1 : 0;
  FillCountBegin();
}

void CGxDeviceOpenGl::FillCountBegin() {
  for (uint32_t kind = 0; kind < GxFillCounts_Last; ++kind)
    if (m_fillQuery[kind]) g_glExt.glBeginQuery(s_fillTargets[kind], m_fillQuery[kind]);
}

void CGxDeviceOpenGl::FillCountFlush() {
  for (uint32_t kind = 0; kind < GxFillCounts_Last; ++kind) {
    if (!m_fillQuery[kind]) continue;
    g_glExt.glEndQuery(s_fillTargets[kind]);
    GLuint fragments = 0;
    g_glExt.glGetQueryObjectuiv(m_fillQuery[kind], GL_QUERY_RESULT, &fragments);
    m_fill[kind][0] += fragments;
    if (m_fillInWorld) m_fill[kind][1] += fragments;
  }
}

void CGxDeviceOpenGl::FillCountGet(EGxFillCount kind, uint32_t* frame, uint32_t* world) const {
  const bool known = uint32_t(kind) < GxFillCounts_Last;
  *frame = known ? m_fillLast[kind][0] : 0;
  *world = known ? m_fillLast[kind][1] : 0;
}

void CGxDeviceOpenGl::FillCountRestart() {
  for (uint32_t kind = 0; kind < GxFillCounts_Last; ++kind) {
    uint32_t& query = m_fillQuery[kind];
    const bool wanted = m_fillWanted && FillCountable(kind);
    if (wanted && !query) g_glExt.glGenQueries(1, &query);
    if (!wanted && query) {
      g_glExt.glDeleteQueries(1, &query);
      query = 0;
    }
  }
  m_fillInWorld = 0;
  FillCountBegin();
}

// ---- render target

void CGxDeviceOpenGl::RenderTargetSet(uint32_t index, CGxTex* texture, uint32_t value) {
  BRASK_ASSERT(index < 2);
  CGxRenderTarget& record = m_renderTargets[index];
  if (record.m_texture == texture && record.m_value == value) return;
  CGxDevice::RenderTargetSet(index, texture, value);
  if (m_renderTargets[0].m_texture || m_renderTargets[1].m_texture)
    m_curWindowRect = CGxRect{0.0f, 0.0f, float(kRenderTargetSize), float(kRenderTargetSize)};
  if (CGxTex* drawn = m_activeTargets[index]) {
    // Copied while the target is still locked: the image lives in the off-screen surface.
    TexCopyFromFrame(drawn);
    SDL_GL_UnlockRenderTarget(m_renderTargetHandle);
  }
  m_activeTargets[index] = texture;
  if (m_activeTargets[0] || m_activeTargets[1]) SDL_GL_LockRenderTarget(m_renderTargetHandle);
  m_viewportDirty = 1;
  ApplyViewport();
  LoadProjection();
}

// ---- overrides and small operations

void CGxDeviceOpenGl::DeviceOverride(uint32_t id, uint32_t value) {
  CGxDevice::DeviceOverride(id, value);
  switch (id) {
    case GxOverride_PixelShaderTarget:
      GX_ASSERTT(value >= uint32_t(CGxPixelShader::Target_nvrc) && value <= uint32_t(CGxPixelShader::Target_arbfp1),
                 "value >= CGxPixelShader::Target_nvrc && value <= CGxPixelShader::Target_arbfp1");
      m_caps.m_pixelShaderTarget = int32_t(value);
      break;
    case GxOverride_BufferObjects: m_bufferObjectsOff = value == 0; break;
    case GxOverride_VertexStreamBufferObjects:
      m_useBufferObject[GxPoolTarget_Vertex][GxPoolUsage_Stream] = value != 0;
      break;
    case GxOverride_IndexStreamBufferObjects:
      m_useBufferObject[GxPoolTarget_Index][GxPoolUsage_Stream] = value != 0;
      break;
    case GxOverride_VertexStreamBroker: m_useBroker[GxPoolTarget_Vertex][GxPoolUsage_Stream] = value != 0; break;
    case GxOverride_IndexStreamBroker: m_useBroker[GxPoolTarget_Index][GxPoolUsage_Stream] = value != 0; break;
    default: break;
  }
}

void CGxDeviceOpenGl::MasterEnableSet(uint32_t id, uint32_t enable) {
  CGxDevice::MasterEnableSet(id, enable);
  if (id == GxMasterEnable_NormalView && m_contextReady) LoadProjection();
}

void CGxDeviceOpenGl::PrimPointSize(float size) {
  CGxDevice::PrimPointSize(size);
  glPointSize(size);
}

void CGxDeviceOpenGl::PrimLineWidth(float width) {
  CGxDevice::PrimLineWidth(width);
  glLineWidth(width);
}
