/*
 * Builds the two texture matrices that project a decal onto a ground box, and keeps one shared
 * fade texture. The height matrix yields the coordinate at which that fade is looked up, so a
 * decal is strongest at one height and fades above and below. The texture is created on first
 * request and kept until released; a later request builds it again.
 */
#include "WorldShadowCalls.h"

#include <cmath>
#include <cstdint>

#include "Gx/CGxDevice/CGxTex.h"
#include "Gx/GxApi/GxApi.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

constexpr uint32_t kFadeWidth = 64;
constexpr uint32_t kFadeHeight = 8;

CGxTex* s_fadeTexture = nullptr;
uint32_t s_fadeTexels[kFadeWidth * kFadeHeight];

void FillFade(EGxTexCommand command, uint32_t width, uint32_t, uint32_t, uint32_t, void*, uint32_t& pitch,
              const void*& pixels) {
  if (command != GxTex_Latch) return;
  // The texels are static, so the pointer handed out stays valid after this callback returns. The
  // pitch is in bytes: 64 texels of 4 bytes make 256.
  pixels = s_fadeTexels;
  pitch = width * 4;
}

C44Matrix Translation(const C3Vector& v) {
  C44Matrix m;
  m.d0 = v.x;
  m.d1 = v.y;
  m.d2 = v.z;
  return m;
}

}  // namespace

void ShadowComputeTexMatrices(C44Matrix* texMatrix, C44Matrix* heightMatrix, const NQuorrel::CAaBox& box,
                              const C44Matrix& extra, float scale, int32_t centred) {
  float sx = box.max.x - box.min.x;
  float sy = box.max.y - box.min.y;
  float sz = box.max.z - box.min.z;
  // The negated comparisons also catch NaN extents. Callers must initialise both matrices, since
  // this return writes neither.
  if (!(sx >= 0.001f) || !(sy >= 0.001f) || !centred) return;
  C3Vector centre((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, (box.min.z + box.max.z) * 0.5f);
  C44Matrix size;
  size.a0 = 1.0f / sx;
  size.b1 = 1.0f / sy;
  C44Matrix turn = C44Matrix::Rotation(-1.5707964f, C3Vector(0, 0, 1), true);
  *texMatrix = Translation(C3Vector(-centre.x, -centre.y, -centre.z)) * size * turn * extra *
               Translation(C3Vector(0.5f, 0.5f, 0.0f));
  // u = v = (z - centre) / height + scale.
  C44Matrix height;
  // For z from 2 to 6 and scale 0.5, k is 0.25 and the coordinate runs from 0 through 0.5 at the
  // centre to 1. A flat box gets k = 0, so every height maps to scale.
  float k = sz > 0.0f ? 1.0f / sz : 0.0f;
  height.a0 = height.b1 = 0.0f;
  height.c0 = height.c1 = k;
  height.c2 = 1.0f;
  height.d0 = height.d1 = scale - centre.z * k;
  *heightMatrix = height;
}

CGxTex* ShadowGetFadeTexture() {
  if (s_fadeTexture) return s_fadeTexture;
  for (uint32_t c = 0; c < kFadeWidth; ++c) {
    // Sampled at texel centres, so the ramp is symmetric: alpha is 4 in columns 0 and 63 and 251
    // in columns 31 and 32.
    float t = (float(c) + 0.5f) / float(kFadeWidth);
    uint32_t alpha = uint32_t(std::lround(255.0f * (1.0f - std::fabs(2.0f * t - 1.0f))));
    for (uint32_t r = 0; r < kFadeHeight; ++r) s_fadeTexels[r * kFadeWidth + c] = alpha << 24 | 0x00FFFFFFu;
  }
  CGxTexFlags flags(GxTex_Linear, 0, 0, 0, 0, 0, 1);
  GxTexCreate(kFadeWidth, kFadeHeight, GxTex_Argb8888, flags, nullptr, FillFade, &s_fadeTexture);
  return s_fadeTexture;
}

void ShadowReleaseFadeTexture() {
  if (s_fadeTexture) GxTexDestroy(s_fadeTexture);
  s_fadeTexture = nullptr;
}
