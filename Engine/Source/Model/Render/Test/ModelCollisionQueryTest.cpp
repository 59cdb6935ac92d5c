// A model's collision mesh through its handle: the queries, the display and the
// geoset switch, on models with, without and with a damaged mesh.
#include <cfloat>

#include "MdlxTestWriter.h"
#include "Model/Render/ModelCollision.h"
#include "ModelTestFixture.h"
#include "TestEffectsImage.h"

using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;
using NQuorrel::CFacet;

// Loads models with a collision mesh, asks ray, box and bounds queries of them through the handle,
// and inspects the geometry that displays the mesh. The query test uses a wall at x = 4 and then
// repeats the queries on models that have no usable mesh, where outputs must be reset or left as
// they were. The display tests look inside the instance: showing the mesh creates a second model
// whose first added geoset holds the triangles and whose second, where checked, holds the normals
// as lines. Show and hide calls may be repeated, and may come before the model is loaded.
TEST_F(ModelTest, CollisionQueriesAnswerFromTheModelsMesh) {
  Write("Wall.mdx", WallImage());
  HMODEL wall = Create("Wall.mdx", MODEL_OPT_SYNC);
  ASSERT_TRUE(wall);
  struct Case {
    C3Vector start, end;
    bool hit;
    // The hit's place along the segment, where 1 is its end. The wall at x = 4 gives 4 / 10 = 0.4
    // for the long segment and 4 / 2 = 2.0 for the short one, which is reported although it is no
    // hit. FLT_MAX means that nothing was met, or that the segment has no length.
    float fraction;
  } const cases[] = {
      {{0, 0, 0}, {10, 0, 0}, true, 0.4f},
      {{0, 0, 0}, {2, 0, 0}, false, 2.0f},  // hit past the end
      {{0, 0, 0}, {0, 0, 0}, false, FLT_MAX},
      {{0, 5, 0}, {10, 5, 0}, false, FLT_MAX},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a query that wrote nothing on a miss would be noticed.
    float fraction = 0;
    EXPECT_EQ(ModelIntersectCollision(wall, C44Matrix(), c.start, c.end, &fraction), c.hit) << c.end.x;
    EXPECT_FLOAT_EQ(fraction, c.fraction) << c.end.x;
  }
  TSGrowableArray<CFacet> facets;
  // The result says whether facets were found, not how many: it is 1 although two are added. The
  // box spans x from 3 to 5 and so encloses the wall's plane.
  EXPECT_EQ(ModelGetCollisionFacets(wall, C44Matrix(), 1.0f, CAaBox(C3Vector(3, -2, -2), C3Vector(5, 2, 2)), &facets),
            1);
  ASSERT_EQ(facets.Count(), 2u);
  EXPECT_FLOAT_EQ(facets[0].plane.distance, 4.0f);
  CAaBox box;
  EXPECT_TRUE(ModelGetCollisionBounds(wall, &box));
  EXPECT_EQ(box.min.x, 4.0f);
  EXPECT_EQ(box.max.z, 1.0f);

  // Without a mesh (none, or a damaged one) and before loading: nothing.
  Write("Plain.mdx", TestModel());
  Write("Damaged.mdx", WallImage(1));
  CStatus status;
  HMODEL damaged = Create("Damaged.mdx", MODEL_OPT_SYNC, &status);
  ASSERT_TRUE(damaged);
  // Created before its file is written and not loaded afterwards, so the queries meet a model that
  // has no data yet.
  HMODEL pending = Keep(ModelCreate("Wall2.mdx", nullptr, nullptr));
  Write("Wall2.mdx", WallImage());
  for (HMODEL model : {Create("Plain.mdx", MODEL_OPT_SYNC), damaged, pending}) {
    float fraction = 0;
    EXPECT_FALSE(ModelIntersectCollision(model, C44Matrix(), C3Vector(0, 0, 0), C3Vector(10, 0, 0), &fraction));
    EXPECT_EQ(fraction, FLT_MAX);
    EXPECT_EQ(
        ModelGetCollisionFacets(model, C44Matrix(), 1.0f, CAaBox(C3Vector(3, -2, -2), C3Vector(5, 2, 2)), &facets), 0);
    EXPECT_FALSE(ModelGetCollisionBounds(model, &box));
    // The box still held the wall's bounds, with x at 4 or more, so 0 shows that a failed query
    // resets it.
    EXPECT_EQ(box.max.x, 0.0f);
  }
  // The three failed queries neither added to the array nor cleared it.
  EXPECT_EQ(facets.Count(), 2u);
}

TEST_F(ModelTest, TheCollisionDisplayShowsTheMeshAndItsNormalsOnce) {
  Write("Wall.mdx", WallImage());
  HMODEL wall = Keep(ModelCreate("Wall.mdx", nullptr, nullptr));
  // Both requests arrive before the load, so they must be remembered and take effect once the data
  // is there.
  ModelShowCollision(wall, 1);
  ModelSetGeosetsVisible(wall, 0, 0);
  ASSERT_TRUE(Load(wall));
  CModelUnique* unique = Unique(wall);
  EXPECT_TRUE(unique->m_flags & MODELUNIQUE_GEOSETS_HIDDEN);
  HMODEL display = unique->collisionDisplay;
  ASSERT_TRUE(display);
  ModelShowCollision(wall, 1);
  EXPECT_EQ(unique->collisionDisplay, display);
  CModelComplex* shown = static_cast<CModelComplex*>(Unique(display));
  ASSERT_EQ(shown->addedGeosets.Count(), 2u);
  const CGeosetShared& mesh = shown->addedGeosets[0].header;
  const CGeosetShared& lines = shown->addedGeosets[1].header;
  // The display shares no vertices between triangles: 2 triangles of 3 corners give 6, and 2
  // normals of 2 line ends give 4.
  EXPECT_EQ(mesh.numVertices, 6u);
  EXPECT_EQ(lines.numVertices, 4u);
  EXPECT_EQ(GeosetBatches(shown->addedGeosets[1].block, lines)[0].m_primType, uint32_t(GxPrim_Lines));
  // The first normal's line: from the first triangle's centre one unit (the wall is flat) along -x.
  const CModelVertex* v = GeosetVertices(shown->addedGeosets[1].block, lines);
  EXPECT_FLOAT_EQ(v[0].position.x, 4.0f);
  EXPECT_FLOAT_EQ(v[0].position.y, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(v[1].position.x, 3.0f);
  ModelShowCollision(wall, 0);
  EXPECT_EQ(unique->collisionDisplay, nullptr);
  // The box: one custom geoset however often shown, none after hiding.
  ModelShowCollisionGeoset(wall, 1);
  int32_t box = unique->collisionGeoset;
  // Any value from 0 up is a geoset's index; -1 stands for none.
  EXPECT_GE(box, 0);
  ModelShowCollisionGeoset(wall, 1);
  EXPECT_EQ(unique->collisionGeoset, box);
  ModelShowCollisionGeoset(wall, 0);
  EXPECT_EQ(unique->collisionGeoset, -1);
  ModelSetGeosetsVisible(wall, 1, 1);
  EXPECT_FALSE(unique->m_flags & MODELUNIQUE_GEOSETS_HIDDEN);
}

TEST_F(ModelTest, ALargeMeshShowsAsManyTrianglesAsOneDrawTakes) {
  const uint32_t triangles = 12000;  // 36,000 display vertices: more than one draw takes
  std::vector<uint8_t> bytes = TestModelImage(TestModel());
  MdlxTestWriter w;
  w.BeginSection("CLID");
  w.Tag("VRTX");
  w.U32(3);
  w.Vec(0, 0, 0);
  w.Vec(1, 0, 0);
  w.Vec(0, 1, 0);
  w.Tag("TRI ");
  // The count is of indices, not triangles: 3 * 12000 = 36,000, and they all refer to the same
  // three vertices.
  w.U32(3 * triangles);
  for (uint32_t i = 0; i < 3 * triangles; ++i) w.U16(uint16_t(i % 3));
  w.Tag("NRMS");
  w.U32(triangles);
  for (uint32_t i = 0; i < triangles; ++i) w.Vec(0, 0, 1);
  w.EndSection();
  // The writer's output begins with four bytes of file magic, which the image already has, so only
  // the section after them is appended.
  bytes.insert(bytes.end(), w.Bytes().begin() + 4, w.Bytes().end());
  Write("Large.mdx", bytes);
  HMODEL model = Create("Large.mdx", MODEL_OPT_SYNC);
  ASSERT_TRUE(model);
  ModelShowCollision(model, 1);
  ASSERT_TRUE(Unique(model)->collisionDisplay);
  CModelComplex* shown = static_cast<CModelComplex*>(Unique(Unique(model)->collisionDisplay));
  EXPECT_LE(shown->addedGeosets[0].header.numVertices, uint32_t(Gx_MaxVertices));
  // The cut must fall between triangles; a remainder would leave the last one without some of its
  // corners.
  EXPECT_EQ(shown->addedGeosets[0].header.numVertices % 3, 0u);
}
