// Shared helpers of the OpenGL device tests: a windowed device made through the front end,
// pixel-space projection, quads drawn through the front end and pixel reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "Gx/CGxDeviceOpenGL/CGxDeviceOpenGL.h"
#include "Gx/CGxDeviceOpenGL/GxApiOpenGl.h"
#include "Gx/GxApi/GxApi.h"

namespace gltest {

struct Rgb {
  int r, g, b;
};

inline CGxFormat WindowFormat(int width, int height) {
  return CGxFormat(true, NQuorrel::C2iVector(width, height), CGxFormat::Fmt_Argb8888, CGxFormat::Fmt_Ds24X, 0, false,
                   false, false);
}

inline CGxDeviceOpenGl* Device() { return static_cast<CGxDeviceOpenGl*>(g_theGxDevicePtr); }

// Creates the device and sets the states the tests assume (no fog, lighting, culling).
inline CGxDevice* CreateDevice(int width, int height) {
  GxDeviceOpenGlInstall();
  CGxDevice* device = GxDevCreate(GxApi_OpenGl, nullptr, WindowFormat(width, height));
  if (device) {
    GxRsSet(GxRs_Fog, 0);
    GxRsSet(GxRs_Lighting, 0);
    GxRsSet(GxRs_Culling, 0);
  }
  return device;
}

// Engine projection onto pixels: x right, y up from the window's bottom, z kept.
inline void PixelProjection(float width, float height) {
  NQuorrel::C44Matrix p(2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, 0, 0, 0.5f, 0, -1.0f, -1.0f, 0, 1.0f);
  GxXformSetProjection(p);
  GxXformSetView(NQuorrel::C44Matrix());
  GxXformSetIdentity(GxXform_World);
}

// Two triangles over four corners, through the front end's locked vertex pointers.
inline void DrawQuad(const NQuorrel::C3Vector* pos, const NQuorrel::C3Vector* normals,
                     const NQuorrel::CImVector* colors, const NQuorrel::C2Vector* uv) {
  GxPrimLockVertexPtrs(4, pos, 12, normals, 12, colors, 4, nullptr, 0, uv, 8, nullptr, 0);
  static const uint16_t s_indices[6] = {0, 1, 2, 0, 2, 3};
  GxPrimDrawElements(GxPrim_Triangles, 6, s_indices);
  GxPrimUnlockVertexPtrs();
}

// A quad of pixel corners (x0, y0) - (x1, y1); texture v runs 0 at y0 to 1 at y1.
inline void Quad(float x0, float y0, float x1, float y1, NQuorrel::CImVector color, bool textured = false,
                 const NQuorrel::C3Vector& normal = NQuorrel::C3Vector(0, 0, 1)) {
  NQuorrel::C3Vector pos[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  NQuorrel::C3Vector normals[4] = {normal, normal, normal, normal};
  NQuorrel::CImVector colors[4] = {color, color, color, color};
  NQuorrel::C2Vector uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  DrawQuad(pos, normals, colors, textured ? uv : nullptr);
}

// The pixel at x, y counted from the bottom of the current drawing area.
inline Rgb Pixel(int x, int y) {
  CGxRect window;
  GxDevWindowRect(&window);
  int row = int(window.maxY) - 1 - y;
  TSGrowableArray<NQuorrel::CImVector> pixels;
  GxSceneReadRect(CGxIRect{row, x, row + 1, x + 1}, pixels);
  if (pixels.Count() != 1) return {-1, -1, -1};
  return {pixels[0].r, pixels[0].g, pixels[0].b};
}

inline ::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 2) {
  auto d = [](int a, int b) { return a > b ? a - b : b - a; };
  if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

}  // namespace gltest
