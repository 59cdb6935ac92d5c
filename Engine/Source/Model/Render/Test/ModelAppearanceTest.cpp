// Copy on write of materials, the instance's colours, alpha, tint, hidden groups,
// merged geosets and custom geosets.
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "ModelTestFixture.h"

namespace {

// Small generated models are written, created and loaded, one instance is changed through the
// public calls, and the result is read straight from that instance's arrays. Two instances of one
// file name start with the same material handles, so a second instance tells a change private to
// one instance from a change made in the shared material. Array entries are read again after a
// change, because copy on write can put another handle in the slot. Further cases use an instance
// that is still loading, where ids and layouts are not yet known.
class ModelAppearanceTest : public ModelTest {
protected:
  // A failed load is only recorded, since a fatal assertion cannot be used in a function that
  // returns a value; the handle is returned either way.
  HMODEL Loaded(const char* name, const TestModel& m) {
    Write(name, m);
    HMODEL model = Create(name);
    EXPECT_TRUE(Load(model));
    return model;
  }
  static MODELARRAYS Arrays(HMODEL model) { return ModelUniqueArrays(Unique(model)); }
  // Ask again after any call that may clone: the slot can then hold a different material, and an
  // older pointer would still show the former one.
  static CMaterial* Material(HMODEL model, uint32_t i) { return MaterialFromHandle(Arrays(model).materials[i]); }
  // The cast is unchecked, so pass only models with the complex layout, such as those built by
  // WithGeosets.
  static CModelComplex* Complex(HMODEL model) { return static_cast<CModelComplex*>(Unique(model)); }
  // A complex model (one attachment point) of the given geosets.
  static TestModel WithGeosets(std::vector<TestGeoset> geosets, uint32_t materials = 1) {
    TestModel m;
    m.attachments = {{0, ""}};
    m.materials.assign(materials, TestMaterial());
    m.geosets = std::move(geosets);
    return m;
  }
  // The material is an index into the list WithGeosets fills, so it must be below that function's
  // material count.
  static TestGeoset Quad(uint32_t material, uint32_t group = 0) {
    TestGeoset g;
    g.materialId = material;
    g.selectionGroup = group;
    return g;
  }
};

TEST_F(ModelAppearanceTest, TheInstanceColourClonesSharedMaterialsOnce) {
  HMODEL a = Loaded("Shared.mdx", TestModel());
  HMODEL b = Create("Shared.mdx");
  ASSERT_TRUE(Load(b));
  HMATERIAL shared = Arrays(a).materials[0];
  ASSERT_EQ(Arrays(b).materials[0], shared);
  const uint32_t red = 0xFFFF0000;
  ModelSetInstanceColor(a, &red, 0);
  HMATERIAL mine = Arrays(a).materials[0];
  EXPECT_NE(mine, shared);
  // One reference means the clone belongs to this instance alone.
  EXPECT_EQ(Refs(mine), 1);
  EXPECT_EQ(Material(a, 0)->emissive, red);
  EXPECT_EQ(Arrays(b).materials[0], shared);
  EXPECT_EQ(Material(b, 0)->emissive, 0u);
  // The material is already private, so a second override writes in place and the handle stays the
  // same.
  ModelSetInstanceColor(a, &red, 0);
  EXPECT_EQ(Arrays(a).materials[0], mine);
  // A copy shares the overridden material until it changes it in turn.
  HMODEL copy = Keep(ModelCopy(a, 0));
  EXPECT_EQ(Arrays(copy).materials[0], mine);
  EXPECT_EQ(Refs(mine), 2);
  // With two holders the material counts as shared again, so even clearing the colour has to clone
  // first, and the source instance stays red.
  const uint32_t none = 0;
  ModelSetInstanceColor(copy, &none, 0);
  EXPECT_NE(Arrays(copy).materials[0], mine);
  EXPECT_EQ(Material(a, 0)->emissive, red);
}

TEST_F(ModelAppearanceTest, FullAlphaAndLayerFlagsChangeTheSharedMaterials) {
  TestModel m;
  m.materials[0].layers = {TestLayer{2}, TestLayer{0}};  // blended, opaque
  HMODEL a = Loaded("Alpha.mdx", m);
  HMODEL b = Create("Alpha.mdx");
  ASSERT_TRUE(Load(b));
  // Changed through one instance and read through the other, which shows that no clone is made:
  // the blended layer drops from mode 2 to 1 and the opaque one stays 0.
  ModelSetFullAlpha(a, 0);
  EXPECT_EQ(Material(b, 0)->layers[0].blendMode, 1u);
  EXPECT_EQ(Material(b, 0)->layers[1].blendMode, 0u);
  ModelSetFullAlpha(b, 1);
  EXPECT_EQ(Material(a, 0)->layers[0].blendMode, 2u);
  // Clear wins over set; the file bits map onto the run-time layer bits.
  ModelSetEmitterFlags(a, 0x80 | 0x20 | 0x1, 0x80, 0);
  // Set 0xA1 less the cleared 0x80 leaves 0x21, which gives these two run-time bits.
  EXPECT_EQ(Material(b, 0)->layers[1].flags, TEXLAYER_UNFOGGED | TEXLAYER_UNLIT);
  // Flags carry over between calls, so the clear mask 0x21 has to take away the two bits left by
  // the previous call, while 0x50 adds two others.
  ModelSetEmitterFlags(a, 0x40 | 0x10, 0x21, 0);
  EXPECT_EQ(Material(b, 0)->layers[1].flags, TEXLAYER_NO_DEPTH_TEST | TEXLAYER_TWO_SIDED);
  // Hiding a layer sets its alpha to 0 in the shared material, so the other instance loses the
  // layer too.
  EXPECT_EQ(ModelSetLayerShown(a, 0, 1, 0), 1);
  EXPECT_EQ(Material(b, 0)->layers[1].alpha, 0);
  // The material has two layers, so index 2 is the first one out of range.
  EXPECT_DEATH(ModelSetLayerShown(a, 0, 2, 1), "layerIndex < uniqueMtl->layers.Count");
}

TEST_F(ModelAppearanceTest, BlendModesAreOverriddenAndReset) {
  TestModel m;
  m.materials[0].layers = {TestLayer{0}, TestLayer{3}};
  HMODEL a = Loaded("Blend.mdx", m);
  // The override reaches both layers, whatever blend mode they were loaded with.
  ModelSetLayerBlendMode(a, 4, 0);
  EXPECT_EQ(Material(a, 0)->layers[0].blendMode, 4u);
  EXPECT_EQ(Material(a, 0)->layers[1].blendMode, 4u);
  ModelResetLayerBlendModes(a, 0);
  EXPECT_EQ(Material(a, 0)->layers[0].blendMode, 0u);
  // The file's filter number is not itself the run-time blend mode, so the expected value goes
  // through the same mapping as the load.
  EXPECT_EQ(Material(a, 0)->layers[1].blendMode, MaterialBlendFromFilter(3));
}

TEST_F(ModelAppearanceTest, ReplaceableTexturesReplaceEverySlotOfTheirId) {
  TestModel m;
  m.textures = {TestTexture{2, "", 0}, TestTexture{0, "", 0}, TestTexture{2, "", 0}};
  HMODEL model = Loaded("Skin.mdx", m);
  HTEXTURE texture = TextureCreateSolid(NQuorrel::CImVector(1, 2, 3, 4));
  // References are compared with this starting count, because creating the texture may already
  // hold some.
  int32_t refs = Refs(texture);
  // No slot has id 5, so a loaded model answers 0 and takes no reference.
  EXPECT_EQ(ModelSetReplaceableTexture(model, 5, texture, 1), 0);
  EXPECT_EQ(ModelSetReplaceableTexture(model, 2, texture, 1), 1);
  // Slots 0 and 2 carry id 2 and take one reference apiece; slot 1 has id 0 and is left alone.
  EXPECT_EQ(Refs(texture), refs + 2);
  EXPECT_EQ(Arrays(model).textures[0].texture, texture);
  EXPECT_EQ(Arrays(model).textures[2].texture, texture);
  EXPECT_NE(Arrays(model).textures[1].texture, texture);
  EXPECT_EQ(ModelSetReplaceableTexture(model, 2, texture, 1), 1);  // the same again
  EXPECT_EQ(Refs(texture), refs + 2);
  EXPECT_EQ(ModelGetNumTextures(model), 3u);
  EXPECT_EQ(ModelGetTextureReplaceableId(model, 2), 2u);
  Write("Waits.mdx", m);
  // While the model loads its ids are unknown, so the request is accepted with 1 even for id 5,
  // which the loaded model refused.
  EXPECT_EQ(ModelSetReplaceableTexture(Create("Waits.mdx"), 5, texture, 1), 1);
  HandleRelease(texture);
}

TEST_F(ModelAppearanceTest, AlphaSwitchesOpaqueLayersAndRestoresThem) {
  TestModel m;
  m.materials[0].layers = {TestLayer{0}, TestLayer{3}};
  HMODEL model = Loaded("Fade.mdx", m);
  // Alpha below 255 needs blending, so opaque layer 0 takes the given mode 4, while layer 1
  // already blends and keeps its own mode.
  ModelSetAlpha(model, 128, 4, 0);
  EXPECT_EQ(ModelGetAlpha(model), 128);
  EXPECT_EQ(Arrays(model).geosetColors[0].alpha, 128);
  EXPECT_EQ(Material(model, 0)->layers[0].blendMode, 4u);
  uint32_t additive = MaterialBlendFromFilter(3);
  EXPECT_EQ(Material(model, 0)->layers[1].blendMode, additive);
  // The same alpha again changes nothing, not even a blend mode changed meanwhile.
  Material(model, 0)->layers[0].blendMode = 7;
  // Mode 7 was written by hand as a marker. It survives, although this call names mode 2, because
  // an unchanged alpha returns before the layers are touched.
  ModelSetAlpha(model, 128, 2, 0);
  EXPECT_EQ(Material(model, 0)->layers[0].blendMode, 7u);
  // At 255 the given mode is not used: layer 0 goes from the marker 7 back to its loaded mode 0.
  ModelSetAlpha(model, 255, 2, 0);
  EXPECT_EQ(Material(model, 0)->layers[0].blendMode, 0u);
  EXPECT_EQ(Material(model, 0)->layers[1].blendMode, additive);
  Write("Loading.mdx", m);
  // The blend mode is checked at the call and not when the load finishes, so mode 1 dies even on a
  // loading model.
  EXPECT_DEATH(ModelSetAlpha(Create("Loading.mdx"), 128, 1, 0), "newBlendMode >= GxBlend_Alpha");
  TestModel bare = WithGeosets({});
  // Without geosets there is no colour entry to read an alpha from, and the answer is fully
  // opaque.
  EXPECT_EQ(ModelGetAlpha(Loaded("Bare.mdx", bare)), 255);
}

TEST_F(ModelAppearanceTest, TintMarksBelongToEachInstance) {
  TestGeoset tintable = Quad(0);
  // This file flag lets ModelTintGeosets colour the geoset; the second geoset lacks it and stays
  // white.
  tintable.flags = 0x1;
  HMODEL a = Loaded("Tint.mdx", WithGeosets({tintable, Quad(0)}));
  HMODEL b = Create("Tint.mdx");
  ASSERT_TRUE(Load(b));
  ModelTintGeosets(a, 0x10, 0x20, 0x30);
  // The bytes are packed as alpha, red, green, blue with alpha full: 0x10, 0x20, 0x30 become
  // 0xFF102030.
  EXPECT_EQ(Arrays(a).geosetColors[0].tint, 0xFF102030u);
  EXPECT_EQ(Arrays(a).geosetColors[1].tint, 0xFFFFFFFFu);
  EXPECT_TRUE(ModelIsGeosetTinted(a));
  EXPECT_FALSE(ModelIsGeosetTinted(b));
  ModelTintGeosets(b, 1, 2, 3);
  EXPECT_EQ(Arrays(b).geosetColors[0].tint, 0xFF010203u);
  // A marked geoset keeps its first tint.
  ModelTintGeosets(a, 9, 9, 9);
  EXPECT_EQ(Arrays(a).geosetColors[0].tint, 0xFF102030u);
  // Clearing resets both the colour and the mark, and only for this instance.
  ModelClearGeosetTint(a);
  EXPECT_EQ(Arrays(a).geosetColors[0].tint, 0xFFFFFFFFu);
  EXPECT_FALSE(ModelIsGeosetTinted(a));
  EXPECT_TRUE(ModelIsGeosetTinted(b));
  // Unlike ModelTintGeosets, this also colours the geoset without the file flag, as entry 1 shows
  // below.
  ModelSetGeosetTint(a, 4, 5, 6, 0);
  uint8_t r, g, bl;
  ModelGetGeosetTint(a, &r, &g, &bl);
  EXPECT_EQ((std::vector<int>{r, g, bl}), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(Arrays(a).geosetColors[1].tint, 0xFF040506u);
}

TEST_F(ModelAppearanceTest, GroupsHideByValueAndRange) {
  HMODEL model = Loaded("Groups.mdx", WithGeosets({Quad(0, 1), Quad(0, 5), Quad(0, 9)}));
  // Ranges include both ends, so 1 to 5 hides groups 1 and 5. A reversed range such as 9 to 1
  // hides nothing.
  const struct {
    uint32_t first, last;
    std::vector<uint32_t> hidden;
  } cases[] = {{5, 5, {0, 1, 0}}, {1, 5, {1, 1, 0}}, {9, 1, {0, 0, 0}}, {0, 0xFFFFFFFF, {1, 1, 1}}};
  for (const auto& c : cases) {
    // Showing the full range first keeps one case's hidden groups from leaking into the next.
    ModelSetGeosetGroupRangeHidden(model, 0, 0xFFFFFFFF, 0);
    if (c.first == c.last)
      ModelSetGeosetGroupHidden(model, c.first, 1);
    else
      ModelSetGeosetGroupRangeHidden(model, c.first, c.last, 1);
    std::vector<uint32_t> hidden;
    for (uint32_t i = 0; i < 3; ++i) hidden.push_back(Arrays(model).geosetColors[i].hidden);
    EXPECT_EQ(hidden, c.hidden) << c.first << ".." << c.last;
  }
  EXPECT_TRUE(ModelHasGeosetGroup(model, 9));
  EXPECT_FALSE(ModelHasGeosetGroup(model, 2));
}

TEST_F(ModelAppearanceTest, MergingJoinsTheShownGeosetsOfOneMaterial) {
  TestGeoset second = Quad(0);
  // The height 2 marks this geoset's vertices so that they can be recognised in the merged block.
  for (TestVertex& v : second.vertices) v.z = 2;
  // Geosets 0 and 2 are the ones to merge: 1 uses another material, and 3 is hidden through its
  // group before the merge.
  HMODEL model = Loaded("Merge.mdx", WithGeosets({Quad(0), Quad(1), second, Quad(0, 3)}, 2));
  ModelSetGeosetGroupHidden(model, 3, 1);
  EXPECT_EQ(ModelMergeGeosets(model), 1);
  CModelComplex* c = Complex(model);
  ASSERT_EQ(c->addedGeosets.Count(), 1u);
  ASSERT_EQ(c->geosetColors.Count(), 5u);
  const CAddedGeoset& merged = c->addedGeosets[0];
  // The merged geoset takes the id after the four loaded ones, and its colour entry is appended at
  // the same index, making five.
  EXPECT_EQ(merged.header.geosetId, 4u);
  EXPECT_EQ(merged.header.numVertices, 8u);
  EXPECT_EQ(merged.header.numPrimitiveIndices, 12u);
  const uint16_t* indices = GeosetIndices(merged.block, merged.header);
  // The second quad's indices are shifted by the four vertices before it, so 0, 1, 2 become 4, 5,
  // 6.
  EXPECT_EQ(std::vector<uint16_t>(indices, indices + 12), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
  EXPECT_EQ(GeosetVertices(merged.block, merged.header)[4].position.z, 2.0f);
  const CGxBatch& batch = *GeosetBatches(merged.block, merged.header);
  EXPECT_EQ(batch.m_count, 12u);
  EXPECT_EQ(batch.m_maxIndex, 7u);
  std::vector<uint32_t> hidden;
  for (uint32_t i = 0; i < 5; ++i) hidden.push_back(c->geosetColors[i].hidden);
  // Sources 0 and 2 are hidden so that they are not drawn twice, 3 was hidden already, and 1 and
  // the merged geoset stay visible.
  EXPECT_EQ(hidden, (std::vector<uint32_t>{1, 0, 1, 1, 0}));
  // Each material alone: nothing merges, nothing more is hidden.
  HMODEL apart = Loaded("Apart.mdx", WithGeosets({Quad(0), Quad(1)}, 2));
  // A result of 1 does not mean that something was merged; a simple model, below, answers 0.
  EXPECT_EQ(ModelMergeGeosets(apart), 1);
  EXPECT_EQ(Complex(apart)->addedGeosets.Count(), 0u);
  EXPECT_EQ(Arrays(apart).geosetColors[0].hidden, 0u);
  EXPECT_EQ(ModelMergeGeosets(Loaded("Simple.mdx", TestModel())), 0);
}

TEST_F(ModelAppearanceTest, SourcesThatAreNotOneTriangleBatchStayUnmerged) {
  TestGeoset two = Quad(0), strip = Quad(0);
  // Two batches rule out the first geoset, and a different primitive type rules out the strip,
  // though its index count would fit.
  two.batches = {{3, 0, 3, 0, 2}, {3, 3, 3, 0, 3}};
  strip.batches = {{4, 0, 6, 0, 3}};
  TestGeoset big = Quad(0);
  // With the plain quad's 4 vertices this makes the limit less 2; another 4 would pass the limit
  // by 2, so the last quad stays separate.
  big.vertices.assign(Gx_MaxVertices - 6, TestVertex{0, 0, 0});
  big.batches = {{3, 0, 6, 0, 3}};
  HMODEL model = Loaded("Odd.mdx", WithGeosets({two, Quad(0), strip, big, Quad(0)}));
  ModelMergeGeosets(model);
  CModelComplex* c = Complex(model);
  ASSERT_EQ(c->addedGeosets.Count(), 1u);
  // The last source would take the merge past the device's vertex limit.
  EXPECT_EQ(c->addedGeosets[0].header.numVertices, Gx_MaxVertices - 2u);
  std::vector<uint32_t> hidden;
  for (uint32_t i = 0; i < 5; ++i) hidden.push_back(c->geosetColors[i].hidden);
  EXPECT_EQ(hidden, (std::vector<uint32_t>{0, 1, 0, 1, 0}));
}

TEST_F(ModelAppearanceTest, CustomGeosetIdsStayWithTheirHolders) {
  HMODEL model = Loaded("Custom.mdx", WithGeosets({Quad(0)}));
  auto draw = [](HMODEL, const C44Matrix*, void*) {};
  const C3Vector p(1, 2, 3), q(4, 5, 6);
  // The ids start at 9 so that an id the call failed to write would show.
  uint32_t first = 9, second = 9, third = 9;
  ModelAddCustomGeoset(model, &p, draw, nullptr, &first);
  ModelAddCustomGeoset(model, &q, draw, nullptr, &second);
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(second, 1u);
  ModelRemoveCustomGeoset(model, first);
  // Removal frees the slot without moving later entries, so the second holder's id still finds its
  // own position.
  EXPECT_EQ(Complex(model)->m_custGeosets[second].position.x, 4.0f);
  ModelAddCustomGeoset(model, &q, draw, nullptr, &third);
  EXPECT_EQ(third, 0u);  // the freed slot
  ModelSetCustomGeosetPosition(model, second, &p);
  EXPECT_EQ(Complex(model)->m_custGeosets[second].position.x, 1.0f);
  // Two slots exist, with ids 0 and 1, so 2 is the first invalid id.
  EXPECT_DEATH(ModelRemoveCustomGeoset(model, 2), "custGeosetId < unique->m_custGeosets.Count");
  // A simple instance holds one; a loading one takes none.
  HMODEL simple = Loaded("OneOnly.mdx", TestModel());
  ModelAddCustomGeoset(simple, &p, draw, nullptr, &first);
  EXPECT_EQ(first, 0u);
  // The empty pattern accepts any message; only the death itself is checked.
  EXPECT_DEATH(ModelAddCustomGeoset(simple, &p, draw, nullptr, &second), "");
  Write("Loading.mdx", TestModel());
  HMODEL loading = Create("Loading.mdx");
  // The id is preset to 7 and must come back unwritten.
  ModelAddCustomGeoset(loading, &p, draw, nullptr, &(third = 7));
  EXPECT_EQ(third, 7u);
  // On a loading model an id that was never handed out is ignored, where the loaded model above
  // dies.
  ModelRemoveCustomGeoset(loading, 5);
}

TEST_F(ModelAppearanceTest, CustomGeosetsDrawInTheTransparentPassAtTheirPoint) {
  m_device->m_perfCountersLast[GxPerfCounter_FrameNumber] = 1;
  HMODEL model = Loaded("Drawn.mdx", TestModel());
  ModelSetPosition(model, C3Vector(10, 20, 0), 0.0f, C3Vector(0, 0, 1), 1.0f, C3Vector(0, 0, 0), C3Vector(0, 1, 0), -1);
  struct CALL {
    // The callback is a plain function pointer and cannot capture, so its results travel through
    // the user pointer into this record.
    HMODEL model = nullptr;
    C3Vector at;
    int calls = 0;
  } call;
  const C3Vector p(1, 2, 3);
  uint32_t id;
  ModelAddCustomGeoset(
      model, &p,
      [](HMODEL m, const C44Matrix* world, void* user) {
        CALL* c = static_cast<CALL*>(user);
        c->model = m;
        // The last matrix row holds the translation, which is where the geoset is drawn.
        c->at = C3Vector(world->d0, world->d1, world->d2);
        ++c->calls;
      },
      &call, &id);
  // Hidden own geosets leave it drawn.
  ModelSetGeosetGroupHidden(model, 0, 1);
  ModelSceneBegin(C3Vector(0, 0, 0), C3Vector(0, 1, 0));
  ModelAddToScene(model, 0);
  ModelSceneFlush(nullptr);
  EXPECT_EQ(call.calls, 1);
  EXPECT_EQ(call.model, model);
  // Model position (10, 20, 0) plus the point (1, 2, 3), with no rotation and scale 1.
  EXPECT_EQ(call.at, C3Vector(11, 22, 3));
  // A removed one is not queued again.
  ModelRemoveCustomGeoset(model, id);
  ModelSceneBegin(C3Vector(0, 0, 0), C3Vector(0, 1, 0));
  ModelAddToScene(model, 0);
  ModelSceneFlush(nullptr);
  EXPECT_EQ(call.calls, 1);
}

}  // namespace
