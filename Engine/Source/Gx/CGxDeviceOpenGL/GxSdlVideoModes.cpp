// The video modes SDL offers for full-screen OpenGL.
#include "Gx/CGxDeviceOpenGL/GxApiOpenGl.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {

// The list of modes, or null when SDL gives none or says that any size goes.
SDL_Rect** ListModes(SDL_PixelFormat* format) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_Init(SDL_INIT_VIDEO) < 0) return nullptr;
  SDL_Rect** modes = SDL_ListModes(format, SDL_FULLSCREEN | SDL_OPENGL);
  // SDL 1.2 returns -1 instead of an array when any size is allowed. The callers walk the result
  // up to its null entry, so that value must not reach them.
  if (modes == reinterpret_cast<SDL_Rect**>(-1)) return nullptr;
  return modes;
}

}  // namespace

TSGrowableArray<CGxFormat>* GxFormatListGet(uint32_t api) {
  BRASK_ASSERT(api < GxApis_Last);
  static TSGrowableArray<CGxFormat> s_formats;
  // The array outlives the call, so it is emptied first or modes would pile up. A pointer from an
  // earlier call sees the new contents.
  s_formats.SetCount(0);
  GX_ASSERTT(api != GxApi_D3d, "0");
  if (SDL_Rect** modes = ListModes(nullptr)) {
    for (uint32_t i = 0; modes[i]; ++i) {
      CGxFormat* format = s_formats.New();
      memset(static_cast<void*>(format), 0, sizeof(*format));
      format->m_size = NQuorrel::C2iVector(modes[i]->w, modes[i]->h);
    }
  }
  return s_formats.Count() ? &s_formats : nullptr;
}

int32_t GxMonitorModesGet(TSGrowableArray<CGxMonitorMode>& out) {
  // Emptied ahead of the early returns, so a result of 0 comes with an empty list.
  out.SetCount(0);
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_Init(SDL_INIT_VIDEO) < 0) return 0;
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (!info || !info->vfmt) return 0;
  SDL_Rect** modes = ListModes(info->vfmt);
  if (!modes) return 0;
  for (uint32_t i = 0; modes[i]; ++i) {
    CGxMonitorMode* mode = out.New();
    mode->m_size = NQuorrel::C2iVector(modes[i]->w, modes[i]->h);
    mode->m_bpp = info->vfmt->BitsPerPixel;
    // SDL's rectangles carry no refresh rate.
    mode->m_refreshRate = 0;
  }
  // Widened to 64 bits before multiplying, so large sizes cannot overflow. 1024x768 (786,432)
  // sorts before 1280x720 (921,600); modes of equal area may come in either order.
  std::sort(out.Ptr(), out.Ptr() + out.Count(), [](const CGxMonitorMode& a, const CGxMonitorMode& b) {
    return int64_t(a.m_size.x) * a.m_size.y < int64_t(b.m_size.x) * b.m_size.y;
  });
  return out.Count() != 0;
}

int32_t GxDesktopModeGet(CGxMonitorMode* mode) { return 0; }
