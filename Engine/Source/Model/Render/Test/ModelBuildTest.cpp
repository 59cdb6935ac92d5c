// What the builds make of a model file: layouts, geosets, colours, textures and the
// run-time materials.
#include <cmath>

#include "ModelTestFixture.h"
#include "TestTgaWriter.h"

namespace {

// Test models are written to disk, built synchronously and then inspected through the instance's
// arrays and the shared model data. Most tests run a table of cases, giving every case its own
// file name so that no earlier build is reused. The others compare two builds of one file under
// different options, with a cache flush between them, or two instances that start with one
// material. The helpers here size a model and reach the first layer of a material, on the instance
// side or the shared side.
TestModel WithGeosets(uint32_t geosets, uint32_t materials, uint32_t textures) {
  TestModel m;
  m.geosets.assign(geosets, TestGeoset());
  m.materials.assign(materials, TestMaterial());
  m.textures.assign(textures, TestTexture());
  return m;
}

const CTexLayer& Layer(HMODEL model, uint32_t material = 0) {
  return MaterialFromHandle(ModelUniqueArrays(ModelFromHandle(model)->Unique()).materials[material])->layers[0];
}
// The texture transform mode is kept in the material's shared part, not in the layer that Layer
// returns.
const CTexLayerShared& SharedLayer(HMODEL model, uint32_t material = 0) {
  return MaterialFromHandle(ModelUniqueArrays(ModelFromHandle(model)->Unique()).materials[material])
      ->Shared()
      ->layers[0];
}

}  // namespace

TEST_F(ModelTest, TheSimpleLayoutTakesUpToItsCapacities) {
  // Five geosets, four materials and four textures still fit the simple layout. Going one over in
  // any single count makes the model complex, and a model with none of them is simple.
  struct Case {
    uint32_t geosets, materials, textures;
    bool simple;
  } cases[] = {{5, 4, 4, true}, {6, 4, 4, false}, {5, 5, 4, false}, {5, 4, 5, false}, {0, 0, 0, true}};
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "Layout" + std::to_string(n++) + ".mdx";
    Write(name, WithGeosets(c.geosets, c.materials, c.textures));
    // The synchronous option finishes the load inside Create, so the instance can be read at once.
    HMODEL model = Create(name.c_str(), MODEL_OPT_SYNC);
    ASSERT_TRUE(model) << name;
    EXPECT_EQ(!Unique(model)->IsComplex(), c.simple) << name;
    MODELARRAYS a = ModelUniqueArrays(Unique(model));
    EXPECT_EQ(a.numGeosetColors, c.geosets);
    EXPECT_EQ(a.numMaterials, c.materials);
    EXPECT_EQ(a.numTextures, c.textures);
    EXPECT_EQ(Shared(model)->numGeosets, c.geosets);
  }
}

TEST_F(ModelTest, LayersFromTheFile) {
  struct Case {
    const char* what;
    TestLayer layer;
    uint32_t options;
    // From here on the fields are expected run-time values, while the layer above holds the file's
    // values.
    uint32_t blend;
    uint8_t flags;
    uint32_t transform, coordMode;
    uint8_t alpha;
  } cases[] = {
      {"add alpha", {4, 0, 0, -1, 0, 1.0f}, 0, 3, TEXLAYER_NO_DEPTH_WRITE, 0, 3, 255},
      {"animated", {0, 0, 0, 0, 0, 1.0f}, 0, 0, 0, 1, 3, 255},
      {"static", {0, 0, 0, 0, 0, 1.0f}, MODEL_OPT_STATIC, 0, 0, 0, 3, 255},
      {"no such animation", {0, 0, 0, 3, 0, 1.0f}, 0, 0, 0, 0, 3, 255},
      {"sphere map", {0, 0x2, 0, -1, -1, 1.0f}, 0, 0, 0, 0, 1, 255},
      {"blend, no full alpha", {2, 0, 0, -1, 0, 0.5f}, MODEL_OPT_NO_FULL_ALPHA, 1, TEXLAYER_NO_DEPTH_WRITE, 0, 3, 127},
      {"blend kept", {2, 0x100, 0, -1, 0, 1.0f}, MODEL_OPT_NO_FULL_ALPHA, 2, 0x8 | TEXLAYER_KEEP_BLEND, 0, 3, 255},
      {"shading flags",
       {0, 0x1 | 0x10 | 0x20 | 0x40 | 0x80, 0, -1, 0, 1.0f},
       0,
       0,
       0x1 | 0x10 | 0x2 | 0x4 | 0x8,
       0,
       3,
       255},
      {"alpha beyond one", {0, 0, 0, -1, 0, 2.0f}, 0, 0, 0, 0, 3, 255},
      {"alpha NaN", {0, 0, 0, -1, 0, std::nanf("")}, 0, 0, 0, 0, 3, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    TestModel m;
    m.materials[0].layers = {c.layer};
    // One texture animation exists, so index 0 is valid, 3 is out of range and -1 names none.
    m.textureAnims = 1;
    std::string name = "Layer" + std::to_string(n++) + ".mdx";
    Write(name, m);
    HMODEL model = Create(name.c_str(), MODEL_OPT_SYNC | c.options);
    ASSERT_TRUE(model) << c.what;
    const CTexLayer& l = Layer(model);
    // Without full alpha, filter 2 becomes blend mode 1, unless the layer's 0x100 flag keeps it at
    // 2.
    EXPECT_EQ(l.blendMode, c.blend) << c.what;
    // File bits are remapped and not copied: 0xF1 in the shading case becomes 0x1F.
    EXPECT_EQ(l.flags, c.flags) << c.what;
    // The mode is 1 only for a valid animation index in a model that is not built static; an index
    // out of range counts as no animation.
    EXPECT_EQ(SharedLayer(model).stage[0].transformMode, c.transform) << c.what;
    EXPECT_EQ(l.coordMode, c.coordMode) << c.what;
    // Alpha is clamped and then cut to a byte: 0.5 gives 127, 2.0 gives 255 and NaN gives 0.
    EXPECT_EQ(l.alpha, c.alpha) << c.what;
  }
}

TEST_F(ModelTest, GeosetColoursComeFromGeosetAnimationsAfterTheGeosets) {
  struct Case {
    bool first;
    float alpha, r, g, b;
    // Colours are stored blue first, so red 1, green 0.5, blue 0 becomes 0, 127, 255. Values
    // outside 0 to 1 are clamped and NaN becomes 0.
    uint8_t bytes[4];  // colour 0-2, alpha
  } cases[] = {
      {false, 1.0f, 1.0f, 0.5f, 0.0f, {0, 127, 255, 255}},
      {false, 0.5f, 1.0f, 1.0f, 1.0f, {255, 255, 255, 127}},
      {true, 0.5f, 0.0f, 0.0f, 0.0f, {255, 255, 255, 255}},  // before GEOS: not read
      {false, -1.0f, 2.0f, std::nanf(""), 1.5f, {255, 0, 255, 0}},
  };
  int n = 0;
  for (const Case& c : cases) {
    TestModel m;
    m.geosetAnims = {TestGeosetAnim{0, c.alpha, {c.r, c.g, c.b}}};
    // Animations placed ahead of the geosets have no effect, which leaves the default of opaque
    // white.
    m.geosetAnimsFirst = c.first;
    std::string name = "Colour" + std::to_string(n++) + ".mdx";
    Write(name, m);
    HMODEL model = Create(name.c_str(), MODEL_OPT_SYNC);
    ASSERT_TRUE(model);
    const CGeosetColor& color = ModelUniqueArrays(Unique(model)).geosetColors[0];
    EXPECT_EQ(color.color[0], c.bytes[0]) << n;
    EXPECT_EQ(color.color[1], c.bytes[1]) << n;
    EXPECT_EQ(color.color[2], c.bytes[2]) << n;
    EXPECT_EQ(color.alpha, c.bytes[3]) << n;
    EXPECT_EQ(color.tint, 0xFFFFFFFFu);
  }
}

TEST_F(ModelTest, StaticModelsBindEveryVertexToTheFirstObject) {
  TestModel m;
  m.bones = 2;
  for (TestVertex& v : m.geosets[0].vertices) {
    // The vertex leans on bone 1 with 128 and on bone 0 with 127, adding up to 255, so a rebinding
    // shows in both the indices and the weights.
    v.bones[0] = 1;
    v.bones[1] = 0;
    v.weights[0] = 128;
    v.weights[1] = 127;
  }
  Write("Bound.mdx", m);
  HMODEL plain = Create("Bound.mdx", MODEL_OPT_SYNC);
  const CModelVertex& v = GeosetVertices(Shared(plain)->geosets, *Shared(plain)->Geoset(0))[0];
  EXPECT_EQ(v.bones[0], 1);
  EXPECT_EQ(v.weights[1], 127);
  EXPECT_EQ(Shared(plain)->numBones, 2u);
  // Without the flush the next Create could be answered from the build cached under this name, and
  // the static option would go untested.
  ModelCacheFlush();
  HMODEL still = Create("Bound.mdx", MODEL_OPT_SYNC | MODEL_OPT_STATIC);
  const CModelVertex& s = GeosetVertices(Shared(still)->geosets, *Shared(still)->Geoset(0))[0];
  EXPECT_EQ(s.bones[0], 0);
  // The whole weight moves to object 0, and a single bone is kept for it.
  EXPECT_EQ(s.weights[0], 255);
  EXPECT_EQ(s.weights[1], 0);
  EXPECT_EQ(Shared(still)->numBones, 1u);
  // A model that must always animate ignores the static option.
  m.modlFlags = 4;
  // A new name gives a new build, so no flush is needed here.
  Write("Always.mdx", m);
  HMODEL always = Create("Always.mdx", MODEL_OPT_SYNC | MODEL_OPT_STATIC);
  EXPECT_EQ(GeosetVertices(Shared(always)->geosets, *Shared(always)->Geoset(0))[0].bones[0], 1);
  EXPECT_EQ(Shared(always)->numBones, 2u);
}

TEST_F(ModelTest, ReplaceableTexturesStartAsThePlaceholder) {
  TestModel m;
  m.textures = {TestTexture{11, "Textures\\Skin.tga", 0}, TestTexture{0, "", 0}};
  Write("Skin.mdx", m);
  TgaSpec tga;
  tga.width = tga.height = 8;
  tga.data = TgaPattern(8, 8, 3);
  // The texture file must really exist, because the build without the solid option loads it by the
  // name stored in the model.
  m_install.Write("Data/Textures/Skin.tga", TgaBytes(tga));
  HMODEL plain = Create("Skin.mdx", MODEL_OPT_SYNC);
  MODELARRAYS a = ModelUniqueArrays(Unique(plain));
  // A replaceable slot that names a file shows that file's texture until it is replaced.
  EXPECT_TRUE(TextureIsFile(a.textures[0].texture, "Textures\\Skin.tga"));
  EXPECT_STREQ(TextureGetName(a.textures[1].texture), "Solid Texture");
  EXPECT_EQ(a.textures[0].replaceableId, 11u);
  ModelCacheFlush();
  HMODEL solid = Create("Skin.mdx", MODEL_OPT_SYNC | MODEL_OPT_REPLACEABLE_SOLID);
  // With this option the same slot starts solid and its file name is not used.
  EXPECT_STREQ(TextureGetName(ModelUniqueArrays(Unique(solid)).textures[0].texture), "Solid Texture");
  // The slot takes a replaceable texture, the fixed one stays.
  HTEXTURE skin = TextureCreateSolid(NQuorrel::CImVector(9, 9, 9, 9));
  EXPECT_EQ(ModelSetReplaceableTexture(solid, 11, skin, 0), 1);
  // No slot has id 12, so nothing is replaced and the answer is 0.
  EXPECT_EQ(ModelSetReplaceableTexture(solid, 12, skin, 0), 0);
  EXPECT_EQ(ModelUniqueArrays(Unique(solid)).textures[0].texture, skin);
  HandleRelease(skin);
}

TEST_F(ModelTest, AlphaMakesTheMaterialUniqueAndBlends) {
  Write("Fade.mdx", TestModel());
  HMODEL a = Create("Fade.mdx", MODEL_OPT_SYNC);
  HMODEL b = Create("Fade.mdx", MODEL_OPT_SYNC);
  HMATERIAL shared = ModelUniqueArrays(Unique(a)).materials[0];
  // Both instances must start with one material, or the difference checked below would prove
  // nothing.
  ASSERT_EQ(shared, ModelUniqueArrays(Unique(b)).materials[0]);
  ModelSetAlpha(a, 128, 2, 0);
  HMATERIAL own = ModelUniqueArrays(Unique(a)).materials[0];
  EXPECT_NE(own, shared);
  // The opaque layer takes mode 2 in the private clone, while the shared material keeps 0 for the
  // other instance.
  EXPECT_EQ(MaterialFromHandle(own)->layers[0].blendMode, 2u);
  EXPECT_EQ(MaterialFromHandle(shared)->layers[0].blendMode, 0u);
  EXPECT_EQ(ModelUniqueArrays(Unique(a)).geosetColors[0].alpha, 128);
  // Back to full alpha: the loaded blend mode.
  ModelSetAlpha(a, 255, 2, 0);
  // The material is fetched again through the instance and not through the earlier handle, so the
  // check holds whichever material the slot now has.
  EXPECT_EQ(MaterialFromHandle(ModelUniqueArrays(Unique(a)).materials[0])->layers[0].blendMode, 0u);
}
