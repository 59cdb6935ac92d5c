// CPU skinning and the layer colour.
#include "Model/Render/ModelDrawSkin.h"

#include <cstring>

#include "Model/Render/ModelTypes.h"

using NQuorrel::C44Matrix;
using NQuorrel::CImVector;

namespace {

// The affine part of a blended matrix: rows a, b, c and the translation d.
struct BLEND {
  // Three floats a row, starting at 0, 3, 6 and 9; the fourth column is left out because it does
  // not change in an affine matrix.
  float m[12];
};

inline void Accumulate(BLEND& out, const C44Matrix& bone, float w) {
  out.m[0] += w * bone.a0, out.m[1] += w * bone.a1, out.m[2] += w * bone.a2;
  out.m[3] += w * bone.b0, out.m[4] += w * bone.b1, out.m[5] += w * bone.b2;
  out.m[6] += w * bone.c0, out.m[7] += w * bone.c1, out.m[8] += w * bone.c2;
  out.m[9] += w * bone.d0, out.m[10] += w * bone.d1, out.m[11] += w * bone.d2;
}

inline void Blend(const CModelVertex& v, const C44Matrix* bones, BLEND& out) {
  const float kByte = 1.0f / 255.0f;
  std::memset(&out, 0, sizeof(out));
  Accumulate(out, bones[v.bones[0]], v.weights[0] * kByte);
  // Stops at the first zero weight, so a vertex's weights must be packed to the front: 200, 0, 55
  // would lose the 55. The sum is not rescaled, so the bytes should add up to 255.
  for (uint32_t j = 1; j < 4 && v.weights[j]; ++j) Accumulate(out, bones[v.bones[j]], v.weights[j] * kByte);
}

// The words are only compared for equality, so byte order does not matter.
inline uint32_t Word(const uint8_t bytes[4]) {
  uint32_t w;
  std::memcpy(&w, bytes, 4);
  return w;
}

}  // namespace

// Six floats of position and normal, then two per pair: 40 bytes with two pairs.
uint32_t ModelSkinVertexSize(uint32_t texPairs) { return 24 + 8 * texPairs; }

uint32_t ModelSkinVertexFormat(uint32_t texPairs) { return 1 + 2 * texPairs; }

void ModelSkinVertices(const CModelVertex* src, uint32_t count, const C44Matrix* bones, uint32_t texPairs, void* out) {
  float* dst = static_cast<float*>(out);
  BLEND blend{};
  uint32_t lastWeights = 0, lastBones = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const CModelVertex& v = src[i];
    uint32_t weights = Word(v.weights), boneIds = Word(v.bones);
    // Neighbouring vertices often share bones and weights, so the last blend is kept. The first
    // vertex is tested apart, as it could match the zero starting words.
    if (i == 0 || weights != lastWeights || boneIds != lastBones) {
      Blend(v, bones, blend);
      lastWeights = weights;
      lastBones = boneIds;
    }
    const float* m = blend.m;
    const NQuorrel::C3Vector& p = v.position;
    const NQuorrel::C3Vector& n = v.normal;
    dst[0] = p.x * m[0] + p.y * m[3] + p.z * m[6] + m[9];
    dst[1] = p.x * m[1] + p.y * m[4] + p.z * m[7] + m[10];
    dst[2] = p.x * m[2] + p.y * m[5] + p.z * m[8] + m[11];
    // Normals take no translation and keep any scale in the bones.
    dst[3] = n.x * m[0] + n.y * m[3] + n.z * m[6];
    dst[4] = n.x * m[1] + n.y * m[4] + n.z * m[7];
    dst[5] = n.x * m[2] + n.y * m[5] + n.z * m[8];
    dst += 6;
    for (uint32_t t = 0; t < texPairs; ++t) {
      const float* uv = t ? v.texCoord1 : v.texCoord0;
      dst[0] = uv[0];
      dst[1] = uv[1];
      dst += 2;
    }
  }
}

CImVector ModelEntryColor(const CGeosetColor& color, uint8_t layerAlpha) {
  // The tint word holds blue, green, red, alpha from its low byte up.
  const uint32_t tint = color.tint;
  CImVector out;
  out.a = uint8_t((uint32_t(layerAlpha) * color.alpha) / 255);
  // Adding 255 before the shift keeps the ends exact: 255 * 255 gives 255, and 0 gives 0.
  out.b = uint8_t(((tint & 0xFF) * color.color[0] + 255) >> 8);
  out.g = uint8_t((((tint >> 8) & 0xFF) * color.color[1] + 255) >> 8);
  out.r = uint8_t((((tint >> 16) & 0xFF) * color.color[2] + 255) >> 8);
  return out;
}
