// CPU skinning and the layer colour.
#include <gtest/gtest.h>

#include <vector>

#include "Model/Render/ModelDrawSkin.h"
#include "Model/Render/ModelTypes.h"

namespace {

using NQuorrel::C44Matrix;
using NQuorrel::CImVector;

// Checks CPU skinning and the colour of a drawn layer by calling the functions directly, without a
// device or a model file. Vertex and Translation build the input: weights and bones not given stay
// 0, and a translation sits in the matrix's d row. Skinned vertices come out as a flat float array
// with position at 0 to 2, normal at 3 to 5 and then up to two texture pairs. Weights are bytes
// where 255 means 1.
CModelVertex Vertex(float x, float y, float z, std::vector<uint8_t> weights, std::vector<uint8_t> bones) {
  CModelVertex v{};
  v.position = NQuorrel::C3Vector(x, y, z);
  v.normal = NQuorrel::C3Vector(0, 0, 1);
  v.texCoord0[0] = 0.25f, v.texCoord0[1] = 0.5f;
  v.texCoord1[0] = 0.75f, v.texCoord1[1] = 1.0f;
  for (size_t i = 0; i < weights.size(); ++i) v.weights[i] = weights[i];
  for (size_t i = 0; i < bones.size(); ++i) v.bones[i] = bones[i];
  return v;
}

C44Matrix Translation(float x, float y, float z) {
  // Relies on a default matrix being the identity, so that setting the d row alone gives a pure
  // move.
  C44Matrix m;
  m.d0 = x, m.d1 = y, m.d2 = z;
  return m;
}

TEST(ModelSkinTest, InfluencesStopAtTheFirstZeroWeightAfterTheFirst) {
  C44Matrix bones[4] = {Translation(10, 0, 0), Translation(0, 10, 0), Translation(0, 0, 10), Translation(5, 5, 5)};
  struct Case {
    CModelVertex v;
    // The expected position. With weight 255 on bone 1, (1, 2, 3) moves by 10 in y to (1, 12, 3).
    // Three weights of 85 are a third each, so each axis gets 10 / 3. Weights are not normalised,
    // which is why a lone weight of 0 collapses the point to the origin.
    float x, y, z;
  } cases[] = {
      {Vertex(1, 2, 3, {255}, {1}), 1, 12, 3},
      {Vertex(1, 2, 3, {0}, {1}), 0, 0, 0},                   // the first influence even at weight 0
      {Vertex(0, 0, 0, {51, 204}, {0, 2}), 2, 0, 8},          // 0.2 of bone 0, 0.8 of bone 2
      {Vertex(0, 0, 0, {255, 0, 255}, {1, 2, 3}), 0, 10, 0},  // stops at weight 0
      {Vertex(0, 0, 0, {85, 85, 85, 0}, {0, 1, 2, 3}), 10.0f / 3, 10.0f / 3, 10.0f / 3},
  };
  for (const Case& c : cases) {
    // Room for position and normal only, which is what a vertex takes with no texture pairs.
    float out[6];
    ModelSkinVertices(&c.v, 1, bones, 0, out);
    EXPECT_NEAR(out[0], c.x, 1e-4f);
    EXPECT_NEAR(out[1], c.y, 1e-4f);
    EXPECT_NEAR(out[2], c.z, 1e-4f);
  }
}

TEST(ModelSkinTest, LayoutsCarryNormalsAndTexturePairs) {
  C44Matrix quarter;  // a quarter turn about z, scaled by 2
  // The a row is where the x axis goes and the b row where y goes: (1, 0, 0) becomes (0, 2, 0) and
  // (0, 1, 0) becomes (-2, 0, 0).
  quarter.a0 = 0, quarter.a1 = 2, quarter.b0 = -2, quarter.b1 = 0, quarter.c2 = 2;
  CModelVertex v[2] = {Vertex(1, 0, 0, {255}, {0}), Vertex(0, 1, 0, {255}, {0})};
  v[1].normal = NQuorrel::C3Vector(1, 0, 0);
  for (uint32_t pairs = 0; pairs <= 2; ++pairs) {
    // The size is in bytes, so dividing by 4 gives floats; the fill of -1 makes an element left
    // unwritten stand out.
    std::vector<float> out(2 * ModelSkinVertexSize(pairs) / 4, -1.0f);
    ModelSkinVertices(v, 2, &quarter, pairs, out.data());
    const uint32_t stride = ModelSkinVertexSize(pairs) / 4;
    EXPECT_FLOAT_EQ(out[1], 2.0f);
    EXPECT_FLOAT_EQ(out[5], 2.0f);  // normals: the 3x3 part, not renormalised
    EXPECT_FLOAT_EQ(out[stride + 0], -2.0f);
    EXPECT_FLOAT_EQ(out[stride + 4], 2.0f);
    if (pairs >= 1) {
      EXPECT_EQ(out[stride + 6], 0.25f);
    }
    if (pairs == 2) {
      EXPECT_EQ(out[stride + 9], 1.0f);
    }
  }
  EXPECT_EQ(ModelSkinVertexFormat(0), 1u);
  EXPECT_EQ(ModelSkinVertexFormat(1), 3u);
  EXPECT_EQ(ModelSkinVertexFormat(2), 5u);
}

TEST(ModelEntryColorTest, AlphaScalesByTheGeosetAndChannelsByTheTint) {
  struct Case {
    uint8_t layerAlpha, geosetAlpha, channel;
    uint32_t tint;
    // Alphas multiply: 128 * 128 / 255 gives 64. The tint's own alpha of 0x80 does not lower that
    // further, and a layer alpha of 0 leaves the channels at 255.
    uint8_t a, c;
  } cases[] = {
      {255, 128, 255, 0xFFFFFFFF, 128, 255}, {255, 128, 128, 0xFFFFFFFF, 128, 128}, {255, 255, 0, 0xFFFFFFFF, 255, 0},
      {128, 128, 255, 0x80808080, 64, 128},  {0, 255, 255, 0xFFFFFFFF, 0, 255},
  };
  for (const Case& k : cases) {
    CGeosetColor g;
    g.alpha = k.geosetAlpha;
    g.color[0] = g.color[1] = g.color[2] = k.channel;
    g.tint = k.tint;
    CImVector out = ModelEntryColor(g, k.layerAlpha);
    EXPECT_EQ(out.a, k.a);
    EXPECT_EQ(out.r, k.c);
    EXPECT_EQ(out.g, k.c);
    EXPECT_EQ(out.b, k.c);
  }
}

}  // namespace
