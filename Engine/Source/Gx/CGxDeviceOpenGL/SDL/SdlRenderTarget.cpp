/*
 * Keeps up to four off-screen OpenGL framebuffers in a fixed table and hands out integer handles
 * to them. Creation loads the framebuffer entry points, builds the buffers in a local record and
 * copies it into a free slot only on success. Locking binds a target's framebuffer and remembers
 * the target in one shared pointer; unlocking binds framebuffer 0, the window, and clears that
 * pointer. Each call that takes a handle resolves it through the same lookup, which rejects stale
 * ones. The table and pointer have no locking of their own.
 */
#include "Gx/CGxDeviceOpenGL/SDL/SdlRenderTarget.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstring>

namespace {

// Framebuffer-object entry points, from OpenGL 3.0 / ARB_framebuffer_object or, failing
// those, EXT_framebuffer_object (same enumerant values).
struct FboApi {
  void (*genFramebuffers)(GLsizei, GLuint*);
  void (*deleteFramebuffers)(GLsizei, const GLuint*);
  void (*bindFramebuffer)(GLenum, GLuint);
  GLenum (*checkFramebufferStatus)(GLenum);
  void (*framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint);
  void (*genRenderbuffers)(GLsizei, GLuint*);
  void (*deleteRenderbuffers)(GLsizei, const GLuint*);
  void (*bindRenderbuffer)(GLenum, GLuint);
  void (*renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei);
};

// Each target carries its own copy of the entry points, so it can be bound and released without
// loading them again.
struct RenderTarget {
  uint32_t handle;  // 0: slot free
  GLuint framebuffer;
  GLuint color;
  GLuint depth;
  FboApi api;
};

constexpr uint32_t kMaxTargets = 4;
// The low 4 bits of a handle hold the slot number plus one, which leaves 28 bits for the
// generation. They must be able to hold kMaxTargets.
constexpr uint32_t kSlotBits = 4;

RenderTarget s_targets[kMaxTargets];
uint32_t s_generation;
// Points into s_targets, or is null while the window is the drawing surface.
RenderTarget* s_locked;

template <typename T>
bool Fetch(T& fn, const char* name, const char* suffix) {
  char full[64];
  SDL_snprintf(full, sizeof(full), "%s%s", name, suffix);
  fn = reinterpret_cast<T>(SDL_GL_GetProcAddress(full));
  return fn != nullptr;
}

// Stops at the first entry point that is missing, so on false the table may be partly filled and
// must not be used.
bool FetchApi(FboApi& api, const char* suffix) {
  return Fetch(api.genFramebuffers, "glGenFramebuffers", suffix) &&
         Fetch(api.deleteFramebuffers, "glDeleteFramebuffers", suffix) &&
         Fetch(api.bindFramebuffer, "glBindFramebuffer", suffix) &&
         Fetch(api.checkFramebufferStatus, "glCheckFramebufferStatus", suffix) &&
         Fetch(api.framebufferRenderbuffer, "glFramebufferRenderbuffer", suffix) &&
         Fetch(api.genRenderbuffers, "glGenRenderbuffers", suffix) &&
         Fetch(api.deleteRenderbuffers, "glDeleteRenderbuffers", suffix) &&
         Fetch(api.bindRenderbuffer, "glBindRenderbuffer", suffix) &&
         Fetch(api.renderbufferStorage, "glRenderbufferStorage", suffix);
}

bool HasExtension(const char* name) {
  const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  size_t len = std::strlen(name);
  // A hit inside a longer name is skipped by moving on by len, and the search goes on, since the
  // whole name may still follow. A null list ends the loop at once.
  for (const char* p = list; p && (p = std::strstr(p, name)) != nullptr; p += len) {
    // Whole names only: GL_EXT_framebuffer_object must not match GL_EXT_framebuffer_object_x.
    if ((p == list || p[-1] == ' ') && (p[len] == ' ' || p[len] == '\0')) return true;
  }
  return false;
}

// Lookup of the entry points alone proves nothing under GLX, which hands out addresses for
// any name; the version or the extension string says whether the driver implements them.
bool LoadApi(FboApi& api) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  bool core = (version && version[0] >= '3' && version[0] <= '9' && version[1] == '.') ||
              HasExtension("GL_ARB_framebuffer_object");
  // If the core names cannot all be fetched, the EXT ones are tried and overwrite whatever was
  // filled in.
  if (core && FetchApi(api, "")) return true;
  return HasExtension("GL_EXT_framebuffer_object") && FetchApi(api, "EXT");
}

RenderTarget* Find(uint32_t handle) {
  if (handle == 0) return nullptr;
  // Handle 0x23 has low bits 3, so slot 2. Low bits of 0 wrap round to a huge unsigned slot, which
  // the range check rejects; the full comparison then catches handles of an earlier generation.
  uint32_t slot = (handle & ((1u << kSlotBits) - 1)) - 1;
  if (slot >= kMaxTargets || s_targets[slot].handle != handle) return nullptr;
  return &s_targets[slot];
}

// Also works on a half-built target, as names still 0 are skipped. The final reset sets the handle
// to 0, which frees the slot, and clears the entry points too.
void Release(RenderTarget& t) {
  if (t.framebuffer) t.api.deleteFramebuffers(1, &t.framebuffer);
  if (t.color) t.api.deleteRenderbuffers(1, &t.color);
  if (t.depth) t.api.deleteRenderbuffers(1, &t.depth);
  t = RenderTarget{};
}

GLuint MakeRenderbuffer(const FboApi& api, GLenum format, int width, int height) {
  GLuint rb = 0;
  api.genRenderbuffers(1, &rb);
  api.bindRenderbuffer(GL_RENDERBUFFER_EXT, rb);
  api.renderbufferStorage(GL_RENDERBUFFER_EXT, format, width, height);
  api.bindRenderbuffer(GL_RENDERBUFFER_EXT, 0);
  return rb;
}

// Builds the buffers of t; false leaves the names in t for Release.
bool Build(RenderTarget& t, GLenum colorFormat, GLenum depthFormat, int width, int height) {
  t.api.genFramebuffers(1, &t.framebuffer);
  t.api.bindFramebuffer(GL_FRAMEBUFFER_EXT, t.framebuffer);
  t.color = MakeRenderbuffer(t.api, colorFormat, width, height);
  t.api.framebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, t.color);
  if (depthFormat) {
    t.depth = MakeRenderbuffer(t.api, depthFormat, width, height);
    t.api.framebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, t.depth);
  }
  // Storage calls are not checked one by one; a format the driver cannot render into shows up here
  // as an incomplete framebuffer.
  bool complete = t.api.checkFramebufferStatus(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
  t.api.bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
  return complete;
}

// Rounds the window's depth up to a renderbuffer format: 24 bits gives GL_DEPTH_COMPONENT24. A
// window without depth gives 0, and Build then attaches no depth buffer.
GLenum DepthFormatOfWindow() {
  GLint bits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &bits);
  if (bits <= 0) return 0;
  if (bits <= 16) return GL_DEPTH_COMPONENT16;
  if (bits <= 24) return GL_DEPTH_COMPONENT24;
  return GL_DEPTH_COMPONENT32;
}

}  // namespace

uint32_t SDL_GL_CreateRenderTarget(int width, int height, uint32_t flags) {
  // Checked before anything else because the GL calls below need a current context.
  SDL_Surface* screen = SDL_GetVideoSurface();
  if (!screen || !(screen->flags & SDL_OPENGL)) {
    SDL_SetError("Render target: no OpenGL video mode is set");
    return 0;
  }
  RenderTarget* slot = nullptr;
  for (RenderTarget& t : s_targets) {
    if (!t.handle) {
      slot = &t;
      break;
    }
  }
  if (!slot) {
    SDL_SetError("Render target: too many targets");
    return 0;
  }
  FboApi api;
  if (!LoadApi(api)) {
    SDL_SetError("Render target: OpenGL framebuffer objects are not supported");
    return 0;
  }
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_EXT, &maxSize);
  // maxSize starts at 0, so if the query yields nothing every size is refused.
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    SDL_SetError("Render target: unsupported size %dx%d", width, height);
    return 0;
  }
  GLenum depthFormat = DepthFormatOfWindow();
  // 16-bit screens: 5-6-5 where the driver can render into it, else 5-5-5.
  const GLenum colorFormats16[] = {GL_RGB565, GL_RGB5};
  const GLenum colorFormats32[] = {GL_RGBA8};
  // Screens of 15 and 16 bits use 2 bytes per pixel and take the 16-bit formats; 24 and 32 bits
  // count as wide.
  bool wide = screen->format->BytesPerPixel > 2;
  const GLenum* formats = wide ? colorFormats32 : colorFormats16;
  size_t formatCount = wide ? 1 : 2;
  RenderTarget t{};
  t.api = api;
  bool built = false;
  for (size_t i = 0; i < formatCount && !built; ++i) {
    built = Build(t, formats[i], depthFormat, width, height);
    if (!built) {
      Release(t);
      // Release wiped the entry points along with the names, and the next format's Build needs
      // them.
      t.api = api;
    }
  }
  // Building leaves the window bound; a target locked meanwhile gets its binding back.
  if (s_locked) api.bindFramebuffer(GL_FRAMEBUFFER_EXT, s_locked->framebuffer);
  if (!built) {
    SDL_SetError("Render target: the driver cannot render into a %dx%d target", width, height);
    return 0;
  }
  // A handle is the slot number plus one with a generation count above it, so that a freed
  // handle does not name a later target in the same slot.
  s_generation = (s_generation + 1) & ((1u << (32 - kSlotBits)) - 1);
  // Generation 0 is skipped when the 28-bit count wraps.
  if (!s_generation) s_generation = 1;
  // Generation 1 in slot 0 gives 0x11; generation 2 in slot 2 gives 0x23. The slot part is at
  // least 1, so a handle is never 0.
  t.handle = s_generation << kSlotBits | static_cast<uint32_t>(slot - s_targets + 1);
  *slot = t;
  return t.handle;
}

int SDL_GL_LockRenderTarget(uint32_t handle) {
  RenderTarget* t = Find(handle);
  if (!t) {
    SDL_SetError("Render target: unknown target %u", handle);
    return -1;
  }
  // Locks do not nest: unlocking goes straight back to the window, not to an earlier target.
  if (s_locked) {
    SDL_SetError("Render target: a target is already locked");
    return -1;
  }
  t->api.bindFramebuffer(GL_FRAMEBUFFER_EXT, t->framebuffer);
  s_locked = t;
  return 0;
}

int SDL_GL_UnlockRenderTarget(uint32_t handle) {
  RenderTarget* t = Find(handle);
  // The null test is needed on its own: with nothing locked, s_locked is null too and would equal
  // a failed lookup.
  if (!t || t != s_locked) {
    SDL_SetError("Render target: target %u is not locked", handle);
    return -1;
  }
  t->api.bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
  s_locked = nullptr;
  return 0;
}

void SDL_GL_FreeRenderTarget(uint32_t handle) {
  RenderTarget* t = Find(handle);
  if (!t) return;
  // Unlocking must come before the release, while the slot still holds its handle and entry
  // points; otherwise s_locked would go on pointing at an emptied slot.
  if (t == s_locked) SDL_GL_UnlockRenderTarget(handle);
  Release(*t);
}
