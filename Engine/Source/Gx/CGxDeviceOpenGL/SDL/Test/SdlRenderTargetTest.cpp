// Runs under a private X server with Mesa's software renderer (see the CMakeLists).
#include "Gx/CGxDeviceOpenGL/SDL/SdlRenderTarget.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr int kWindow = 64;
constexpr int kTarget = 1024;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb ReadPixel(int x, int y) {
  uint8_t p[4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

GLint FramebufferBinding() {
  GLint fb = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &fb);
  return fb;
}

// Pixel coordinates over a width x height surface, depth -1 (near) to 1 (far).
void PixelProjection(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, 1, -1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void Quad(float x0, float y0, float x1, float y1, float z) {
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex3f(x0, y0, z);
  glTexCoord2f(1, 0);
  glVertex3f(x1, y0, z);
  glTexCoord2f(1, 1);
  glVertex3f(x1, y1, z);
  glTexCoord2f(0, 1);
  glVertex3f(x0, y1, z);
  glEnd();
}

void Clear(float r, float g, float b) {
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

TEST(SdlRenderTargetNoWindow, CreateNeedsAnOpenGlVideoMode) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_EQ(SDL_GL_CreateRenderTarget(kTarget, kTarget, 0), 0u);
  EXPECT_EQ(SDL_GL_LockRenderTarget(1), -1);
  SDL_Quit();
}

class SdlRenderTargetTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    ASSERT_NE(SDL_SetVideoMode(kWindow, kWindow, 0, SDL_OPENGL), nullptr) << SDL_GetError();
  }
  // No SDL_Quit: the window stays open until exit, because shutting SDL down unloads Mesa's
  // driver, and the sanitizer's leak report could then no longer tell its blocks from ours.

  void SetUp() override {
    ASSERT_NE(SDL_GetVideoSurface(), nullptr);
    m_target = SDL_GL_CreateRenderTarget(kTarget, kTarget, 0);
    ASSERT_NE(m_target, 0u) << SDL_GetError();
  }
  void TearDown() override {
    SDL_GL_FreeRenderTarget(m_target);
    EXPECT_EQ(FramebufferBinding(), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }

  uint32_t m_target = 0;
};

// Drawing while locked lands in the target, not the window; a copy made before unlocking
// reads the target, and the texture then draws into the window.
TEST_F(SdlRenderTargetTest, DrawingWhileLockedReachesTheWindowOnlyThroughATexture) {
  EXPECT_EQ(FramebufferBinding(), 0);
  PixelProjection(kWindow, kWindow);
  Clear(0, 0, 1);  // window: blue

  ASSERT_EQ(SDL_GL_LockRenderTarget(m_target), 0) << SDL_GetError();
  EXPECT_NE(FramebufferBinding(), 0);
  PixelProjection(kTarget, kTarget);
  Clear(0, 0, 0);
  // The depth buffer works: the near green quad hides the far red one drawn after it.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glColor3f(0, 1, 0);
  Quad(0, 0, 16, 16, -0.5f);
  glColor3f(1, 0, 0);
  Quad(0, 0, 32, 32, 0.5f);
  glDisable(GL_DEPTH_TEST);
  // A pixel beyond the window's size exists in the 1,024 x 1,024 target.
  glColor3f(1, 1, 0);
  Quad(1000, 1000, 1024, 1024, 0);
  EXPECT_EQ(ReadPixel(1010, 1010), (Rgb{255, 255, 0}));

  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, kWindow, kWindow, 0);
  ASSERT_EQ(SDL_GL_UnlockRenderTarget(m_target), 0) << SDL_GetError();
  EXPECT_EQ(FramebufferBinding(), 0);

  // The window was not drawn into.
  PixelProjection(kWindow, kWindow);
  EXPECT_EQ(ReadPixel(5, 5), (Rgb{0, 0, 255}));
  EXPECT_EQ(ReadPixel(40, 40), (Rgb{0, 0, 255}));

  glEnable(GL_TEXTURE_2D);
  glColor3f(1, 1, 1);
  Quad(0, 0, kWindow, kWindow, 0);
  glDisable(GL_TEXTURE_2D);
  const struct {
    int x, y;
    Rgb expected;
  } probes[] = {
      {2, 2, {0, 255, 0}}, {15, 15, {0, 255, 0}}, {20, 5, {255, 0, 0}}, {31, 31, {255, 0, 0}},
      {32, 2, {0, 0, 0}},  {2, 40, {0, 0, 0}},    {63, 63, {0, 0, 0}},
  };
  for (const auto& p : probes) EXPECT_EQ(ReadPixel(p.x, p.y), p.expected) << "at " << p.x << ", " << p.y;
  glDeleteTextures(1, &texture);
}

// The target keeps its image while unlocked; a copy made after unlocking reads the window.
TEST_F(SdlRenderTargetTest, UnlockedCopiesReadTheWindowAndTheTargetKeepsItsImage) {
  ASSERT_EQ(SDL_GL_LockRenderTarget(m_target), 0);
  PixelProjection(kTarget, kTarget);
  Clear(1, 0, 0);
  ASSERT_EQ(SDL_GL_UnlockRenderTarget(m_target), 0);

  PixelProjection(kWindow, kWindow);
  Clear(0, 1, 0);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, 4, 4, 0);
  uint8_t texel[4 * 4 * 4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  EXPECT_EQ((Rgb{texel[0], texel[1], texel[2]}), (Rgb{0, 255, 0}));
  glDeleteTextures(1, &texture);

  ASSERT_EQ(SDL_GL_LockRenderTarget(m_target), 0);
  EXPECT_EQ(ReadPixel(500, 500), (Rgb{255, 0, 0}));
  ASSERT_EQ(SDL_GL_UnlockRenderTarget(m_target), 0);
}

TEST_F(SdlRenderTargetTest, LockAndUnlockMustPair) {
  const uint32_t stale = m_target;
  uint32_t other = SDL_GL_CreateRenderTarget(256, 256, 0);
  ASSERT_NE(other, 0u) << SDL_GetError();
  ASSERT_NE(other, m_target);

  struct Step {
    const char* what;
    int (*call)(uint32_t);
    uint32_t handle;
    int expected;
  };
  const Step steps[] = {
      {"unlock before any lock", SDL_GL_UnlockRenderTarget, m_target, -1},
      {"lock of handle 0", SDL_GL_LockRenderTarget, 0, -1},
      {"lock of an unknown handle", SDL_GL_LockRenderTarget, 0xDEAD0003u, -1},
      {"lock", SDL_GL_LockRenderTarget, m_target, 0},
      {"second lock of the same target", SDL_GL_LockRenderTarget, m_target, -1},
      {"lock of another target while locked", SDL_GL_LockRenderTarget, other, -1},
      {"unlock of the target that is not locked", SDL_GL_UnlockRenderTarget, other, -1},
      {"unlock", SDL_GL_UnlockRenderTarget, m_target, 0},
      {"second unlock", SDL_GL_UnlockRenderTarget, m_target, -1},
      {"lock of the other target", SDL_GL_LockRenderTarget, other, 0},
      {"unlock of the other target", SDL_GL_UnlockRenderTarget, other, 0},
  };
  for (const Step& s : steps) {
    GLint before = FramebufferBinding();
    int result = s.call(s.handle);
    EXPECT_EQ(result, s.expected) << s.what;
    if (result != 0) {
      EXPECT_EQ(FramebufferBinding(), before) << s.what << " changed the drawing surface";
    }
  }

  // Freeing a locked target returns drawing to the window; its handle stays dead even when a
  // new target takes the same slot.
  ASSERT_EQ(SDL_GL_LockRenderTarget(other), 0);
  SDL_GL_FreeRenderTarget(other);
  EXPECT_EQ(FramebufferBinding(), 0);
  EXPECT_EQ(SDL_GL_UnlockRenderTarget(other), -1);
  EXPECT_EQ(SDL_GL_LockRenderTarget(other), -1);
  SDL_GL_FreeRenderTarget(other);  // a second free is ignored
  SDL_GL_FreeRenderTarget(0);

  SDL_GL_FreeRenderTarget(m_target);
  m_target = SDL_GL_CreateRenderTarget(kTarget, kTarget, 0);
  ASSERT_NE(m_target, 0u);
  EXPECT_NE(m_target, stale);
  EXPECT_EQ(SDL_GL_LockRenderTarget(stale), -1);
  EXPECT_EQ(SDL_GL_LockRenderTarget(m_target), 0);
  EXPECT_EQ(SDL_GL_UnlockRenderTarget(m_target), 0);
}

TEST_F(SdlRenderTargetTest, BadSizesAreRefused) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_EXT, &maxSize);
  const struct {
    int width, height;
  } sizes[] = {{0, 16}, {16, 0}, {-1, 16}, {16, -5}, {maxSize + 1, 16}, {16, maxSize + 1}};
  for (const auto& s : sizes) {
    EXPECT_EQ(SDL_GL_CreateRenderTarget(s.width, s.height, 0), 0u) << s.width << "x" << s.height;
  }
}

}  // namespace
