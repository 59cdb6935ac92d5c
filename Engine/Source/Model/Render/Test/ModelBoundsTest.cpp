// Model bounds and the box mesh.
#include "Model/Render/ModelBounds.h"
#include "ModelRenderTestFixture.h"

namespace {

// The box mesh is checked as pure geometry, and a model's box and sphere are read before and after
// its load.
TEST(ModelBoxMeshTest, FacesAreWoundOutwardOnTheCorners) {
  const C3Vector lo(-1, -2, -3), hi(4, 5, 6);
  C3Vector p[MODEL_BOX_VERTICES], n[MODEL_BOX_VERTICES];
  float uv[2 * MODEL_BOX_VERTICES];
  uint16_t index[MODEL_BOX_INDICES];
  ModelBoxMesh(lo, hi, p, n, uv, index);
  for (uint32_t i = 0; i < MODEL_BOX_VERTICES; ++i) {
    // Each coordinate must be taken unchanged from one of the two corners.
    for (uint32_t k = 0; k < 3; ++k) EXPECT_TRUE(p[i][k] == lo[k] || p[i][k] == hi[k]) << i;
    EXPECT_FLOAT_EQ(n[i].Mag(), 1.0f);
    EXPECT_TRUE(uv[2 * i] == 0.0f || uv[2 * i] == 1.0f);
  }
  for (uint32_t t = 0; t < MODEL_BOX_INDICES; t += 3) {
    const C3Vector& a = p[index[t]];
    C3Vector face = NQuorrel::Cross(p[index[t + 1]] - a, p[index[t + 2]] - a);
    // The cross product follows the index order, so a triangle wound the wrong way gives a
    // negative value against its normal.
    EXPECT_GT(NQuorrel::Dot(face, n[index[t]]), 0.0f) << t;
    const C3Vector centre = (lo + hi) * 0.5f;
    EXPECT_GT(NQuorrel::Dot(a - centre, n[index[t]]), 0.0f) << t;  // the normal points away from the centre
  }
}

class ModelBoundsTest : public ModelSceneTest {};

TEST_F(ModelBoundsTest, TheBoxAndSphereOfALoadedModel) {
  WriteTexture("quad.tga", kQuadrants);
  TESTMODEL m;
  m.textures = {"quad.tga"};
  m.materials = {TESTMATERIAL{0, {TESTLAYER{}}}};
  m.geosets = {TestQuad(0, -1, -1, 1, 1)};
  m.bones = {TESTBONE{}};
  HMODEL model = Create("bounds.mdx", m);
  // The sevens lie outside the model, so an untouched box can be told from a filled one.
  NQuorrel::CAaBox box(C3Vector(7, 7, 7), C3Vector(7, 7, 7));
  C3Vector centre;
  float radius = 0;
  EXPECT_FALSE(ModelGetBoundingBox(model, &box));
  EXPECT_EQ(box.min.x, 7.0f);  // unchanged while loading
  // Until the load is done both queries return false.
  EXPECT_FALSE(ModelGetCurrentBounds(model, &centre, &radius));
  WaitLoaded(model);
  ASSERT_TRUE(ModelGetBoundingBox(model, &box));
  EXPECT_EQ(box.min, C3Vector(-1, -1, -1));
  EXPECT_EQ(box.max, C3Vector(1, 1, 1));
  ASSERT_TRUE(ModelGetCurrentBounds(model, &centre, &radius));
  EXPECT_EQ(centre, C3Vector(0, 0, 0));
  // The radius is not the half diagonal of this box, which would be about 1.73.
  EXPECT_EQ(radius, 2.0f);
  HandleRelease(model);
}

}  // namespace
