// The build from a model data tree (the text form's path).
#include "Model/File/MdlFile.h"
#include "ModelTestFixture.h"

namespace {

// A tree with one material, one texture and a triangle geoset of three vertices in
// two matrix groups, given without packed bone bytes.
void Triangle(MDLDATA& tree) {
  SStrCopy(tree.fileName, "Tree.mdl", 260);
  tree.textures.SetCount(1);
  tree.materials.SetCount(1);
  tree.materials[0].layers.SetCount(1);
  tree.geosets.SetCount(1);
  MDLGEOSETSECTION& g = tree.geosets[0];
  // The triangle lies in the plane z = 0 with its normals along +z, so a line drawn along a normal
  // changes z alone.
  const C3Vector v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  for (const C3Vector& p : v) *g.vertices.New() = p;
  for (int i = 0; i < 3; ++i) *g.normals.New() = C3Vector(0, 0, 1);
  for (uint16_t i : {0, 1, 2}) *g.primitiveIndices.New() = i;
  // The batch spans the three indices, and maxVertex is the highest vertex number, 2, not the
  // count.
  MDLBATCH batch;
  batch.type = 3;
  batch.indexCount = 3;
  batch.maxVertex = 2;
  *g.primitives.New() = batch;
  // Vertex 0 belongs to group 0, vertices 1 and 2 to group 1. The group sizes cut the flat matrix
  // list in order: group 0 takes its first entry {0}, group 1 the next two {1, 0}.
  for (uint8_t group : {0, 1, 1}) *g.vertexGroups.New() = group;
  for (uint32_t size : {1, 2}) *g.matrixGroupSizes.New() = size;
  for (uint32_t m : {0, 1, 0}) *g.matrixIndices.New() = m;
  tree.bones.SetCount(2);
  for (uint32_t i = 0; i < 2; ++i) {
    tree.bones[i].obj.objectId = i;
    SStrCopy(tree.bones[i].obj.name, i ? "Arm" : "Root", 80);
  }
  // The bones carry object ids 0 and 1, so the tree has two objects to match.
  tree.objects.SetCount(2);
}

}  // namespace

TEST_F(ModelTest, TreeGeosetsTakeTheFirstMatrixOfTheirGroup) {
  MDLDATA tree;
  Triangle(tree);
  CStatus status;
  HMODEL model = Keep(ModelCreateFromData(&tree, "Tree.mdx", nullptr, &status));
  ASSERT_TRUE(model) << (status.Head() ? status.Head()->text : "");
  const CModelShared* shared = Shared(model);
  ASSERT_EQ(shared->numGeosets, 1u);
  const CModelVertex* v = GeosetVertices(shared->geosets, *shared->Geoset(0));
  EXPECT_EQ(v[0].bones[0], 0);
  EXPECT_EQ(v[1].bones[0], 1);
  // Group 1 names two matrices, yet its first one gets the full weight of 255 and the second slot
  // stays 0: the weights are not shared out.
  EXPECT_EQ(v[2].weights[0], 255);
  EXPECT_EQ(v[2].weights[1], 0);
  EXPECT_EQ(shared->numBones, 2u);
  EXPECT_FALSE(shared->indexBuf);
}

TEST_F(ModelTest, TreeNormalsBecomeLines) {
  MDLDATA tree;
  Triangle(tree);
  CStatus status;
  MODELCREATEOPTIONS options;
  options.flags = MODEL_OPT_NORMALS;
  HMODEL model = Keep(ModelCreateFromData(&tree, "Normals.mdx", &options, &status));
  ASSERT_TRUE(model);
  const CModelShared* shared = Shared(model);
  const CGeosetShared& g = *shared->Geoset(0);
  // With the normals option the three vertices are followed by three copies, moved along their
  // normals.
  ASSERT_EQ(g.numVertices, 6u);
  ASSERT_EQ(g.numBatches, 2u);
  const CGxBatch& lines = GeosetBatches(shared->geosets, g)[1];
  EXPECT_EQ(lines.m_primType, uint32_t(GxPrim_Lines));
  // The line indices follow the triangle's three, and three lines of two ends each make six.
  EXPECT_EQ(lines.m_start, 3u);
  EXPECT_EQ(lines.m_count, 6u);
  // Vertex 4 is the copy of vertex 1, which has z = 0 and a unit normal, so its z is the length of
  // the line.
  EXPECT_FLOAT_EQ(GeosetVertices(shared->geosets, g)[4].position.z, 0.12f);
  // Each vertex joins its copy: 0-3, 1-4, 2-5.
  EXPECT_EQ(GeosetIndices(shared->geosets, g)[5], 1u);
  // The whole index list is 0 1 2, then 0 3, 1 4, 2 5, so entries 5 and 6 are the two ends of the
  // second line.
  EXPECT_EQ(GeosetIndices(shared->geosets, g)[6], 4u);
}

TEST_F(ModelTest, DamagedTreesGiveNullOrTheCube) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer. Each one breaks a single
    // value of an otherwise valid tree, so a failure points at one check.
    void (*damage)(MDLDATA&);
  } cases[] = {
      {"missing material", [](MDLDATA& t) { t.geosets[0].materialId = 1; }},
      {"missing texture", [](MDLDATA& t) { t.materials[0].layers[0].textureId = 1; }},
      {"index past the vertices", [](MDLDATA& t) { t.geosets[0].primitiveIndices[1] = 3; }},
      {"batch past the indices", [](MDLDATA& t) { t.geosets[0].primitives[0].indexCount = 4; }},
      {"colour of a missing geoset", [](MDLDATA& t) { t.geosetAnims.New()->geosetId = 1; }},
      {"weighted bone past the objects", [](MDLDATA& t) { t.geosets[0].matrixIndices[0] = 7; }},
  };
  // Counts across both loops, so the builds are named BadTree0 to BadTree11 and no two share a
  // name.
  int n = 0;
  for (const Case& c : cases) {
    for (uint32_t flags : {0u, uint32_t(MODEL_OPT_FALLBACK)}) {
      MDLDATA tree;
      Triangle(tree);
      c.damage(tree);
      CStatus status;
      MODELCREATEOPTIONS options;
      options.flags = flags;
      std::string name = "BadTree" + std::to_string(n++) + ".mdx";
      HMODEL model = Keep(ModelCreateFromData(&tree, name.c_str(), &options, &status));
      // Without the fallback flag the result is null, with it a model. The status must report the
      // error in both cases.
      EXPECT_EQ(model != nullptr, flags != 0) << c.what;
      EXPECT_FALSE(status.IsOk()) << c.what;
      if (model) {
        // 36 indices are 12 triangles, two for each face of a cube, which tells the fallback from
        // the three-index triangle.
        EXPECT_EQ(Shared(model)->Geoset(0)->numPrimitiveIndices, 36u) << c.what;
      }
    }
  }
}

TEST_F(ModelTest, TextModelsAreCachedUnderTheCallersName) {
  // The file on disk ends in .mdl while the caller asks for .mdx. The second request must find the
  // shared model of the first under the name that was asked for.
  m_install.Write("Data/Sign.mdl", {'M', 'o', 'd', 'e', 'l', ' ', '"', 'S', '"', ' ', '{', '\n', '}', '\n'});
  HMODEL first = Create("Sign.mdx");
  HMODEL second = Create("Sign.mdx");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(Shared(first), Shared(second));
}
