// Damaged model files: each fails its load with one message and becomes a loaded
// model with nothing to draw (the fallback cube when asked for), whose queued
// operations still replay; files at the edges of what is valid still load.
#include <filesystem>

#include "ModelTestFixture.h"

namespace {

// Does nothing when called; the test below only compares its address with what ModelGetCallback
// returns after the load.
void Callback(void*, const C3Vector&, const C3Vector&, uint32_t) {}

// One changed test model and the words that name it in a failure. The valid cases further down use
// the same pair, and the text must outlive the list, which string literals do.
struct Fault {
  const char* what;
  TestModel model;
};

// Builds the list by giving each change a fresh default TestModel, so one entry holds one kind of
// damage and no fault can hide behind another.
std::vector<Fault> Faults() {
  std::vector<Fault> f;
  auto add = [&](const char* what, auto change) {
    TestModel m;
    change(m);
    f.push_back({what, m});
  };
  add("geoset id not its place", [](TestModel& m) { m.geosets[0].geosetId = 3; });
  // The default geoset has four vertices, so a claim of 5 runs beyond the section and the claim of
  // 3 below leaves data over.
  add("geoset sizes beyond the section", [](TestModel& m) { m.geosets[0].claimVertices = 5; });
  add("geoset sizes short of the section", [](TestModel& m) { m.geosets[0].claimVertices = 3; });
  // Moves the batch's start and leaves its count alone, so its end slides past the geoset's six
  // indices.
  add("batch past the indices", [](TestModel& m) { m.geosets[0].batches[0].first = 2; });
  // Four vertices allow the indices 0 to 3.
  add("index past the vertices", [](TestModel& m) { m.geosets[0].indices[2] = 7; });
  add("weighted bone past the objects", [](TestModel& m) {
    m.bones = 1;
    // Slot 0 carries weight, so the bad bone number matters here; the valid cases below put one in
    // the unweighted slot 3 and still load.
    m.geosets[0].vertices[1].bones[0] = 2;
  });
  add("material past the materials", [](TestModel& m) { m.geosets[0].materialId = 1; });
  add("layer texture past the textures", [](TestModel& m) { m.materials[0].layers[0].textureId = 2; });
  add("more materials than counted", [](TestModel& m) {
    // Six materials stand against a stated count of one.
    m.materials.assign(6, TestMaterial());
    m.materialCount = 1;
  });
  // One above 0xFFFF, the id that the valid cases still accept.
  add("attachment id too large", [](TestModel& m) { m.attachments = {{0x10000, ""}}; });
  add("attachment id above the largest", [](TestModel& m) {
    m.attachments = {{2, ""}};
    m.largestAttachmentId = 1;
  });
  add("more attachments than counted", [](TestModel& m) {
    m.attachments = {{0, ""}, {1, ""}};
    m.attachmentCount = 1;
  });
  // One vertex more than the 0x8000 that still load below; the two cases pin the limit from both
  // sides.
  add("geoset too large to draw", [](TestModel& m) { m.geosets[0].vertices.assign(0x8001, TestVertex{0, 0, 0}); });
  // Five bytes are too few for another pivot, so the section does not divide evenly.
  add("pivots not whole", [](TestModel& m) { m.extraPivotBytes = 5; });
  add("colour of a missing geoset", [](TestModel& m) { m.geosetAnims = {TestGeosetAnim{3, 1.0f, {1, 1, 1}}}; });
  add("no model section", [](TestModel& m) { m.modlFlags = 0xFF; });  // marked, removed below
  return f;
}

// The MODL section's tag, renamed so that the file has none.
void DropModelSection(std::vector<uint8_t>& bytes) {
  // Starts behind the four bytes of the file's magic. The bound is written as i + 4 so that the
  // compare stays inside the buffer, also when that is shorter than a tag.
  for (size_t i = 4; i + 4 <= bytes.size(); ++i)
    if (!memcmp(&bytes[i], "MODL", 4)) {
      // The new tag is as long as the old, so the sizes and offsets in the rest of the file stay
      // as they were.
      memcpy(&bytes[i], "XXXX", 4);
      return;
    }
}

}  // namespace

// Loads each fault twice, without and with the fallback cube, and expects the same single message
// and the same replayed callback both times.
TEST_F(ModelTest, DamagedFilesBecomeEmptyModelsAndReplayTheirQueues) {
  int n = 0;
  for (const Fault& fault : Faults()) {
    for (uint32_t flags : {0u, uint32_t(MODEL_OPT_FALLBACK)}) {
      std::vector<uint8_t> bytes = TestModelImage(fault.model);
      if (fault.model.modlFlags == 0xFF) DropModelSection(bytes);
      // The running number gives each pass its own file, two per fault, so no pass can be answered
      // from the cache entry of an earlier one.
      std::string name = "Damaged" + std::to_string(n++) + ".mdx";
      Write(name, bytes);
      s_messages.clear();
      HMODEL model = Create(name.c_str(), flags);
      ASSERT_TRUE(model) << fault.what;
      // Set before Load, so the call is queued; finding it again at the end of the pass proves
      // that the failed load still replayed the queue.
      ModelSetCallback(model, Callback, &n, 0);
      ASSERT_TRUE(Load(model)) << fault.what;
      EXPECT_EQ(s_messages.size(), 1u) << fault.what;
      // The expectation above does not stop the test, so an empty list must be caught before its
      // first entry is read.
      EXPECT_NE((s_messages.empty() ? std::string() : s_messages[0]).find(name), std::string::npos);
      const CModelShared* shared = Shared(model);
      // Geoset 0 is looked at only when there is one; an empty model counts as 0 indices.
      uint32_t indices = shared->numGeosets == 1 ? shared->Geoset(0)->numPrimitiveIndices : 0u;
      EXPECT_EQ(shared->numGeosets, flags ? 1u : 0u) << fault.what;
      // The cube has 6 faces of 2 triangles with 3 indices each, which makes 36.
      EXPECT_EQ(indices, flags ? 36u : 0u) << fault.what;
      MODELENVCALLBACK cb = nullptr;
      void* user = nullptr;
      EXPECT_TRUE(ModelGetCallback(model, &cb, &user));
      EXPECT_EQ(cb, Callback) << fault.what;
    }
  }
}

TEST_F(ModelTest, FilesThatAreNoModelsOrReadShortBecomeEmptyModels) {
  std::vector<uint8_t> image = TestModelImage(TestModel());
  std::vector<uint8_t> wrongMagic = image;
  wrongMagic[0] = 'X';
  Write("Magic.mdx", wrongMagic);
  Write("Empty.mdx", std::vector<uint8_t>());
  HMODEL magic = Create("Magic.mdx");
  HMODEL empty = Create("Empty.mdx");
  ASSERT_TRUE(Load(magic));
  ASSERT_TRUE(Load(empty));
  EXPECT_EQ(Shared(magic)->numGeosets, 0u);
  EXPECT_EQ(Shared(empty)->numGeosets, 0u);
  // A read that delivers less than the file's size: the file shrinks while its read
  // waits for staging room behind a large one.
  Write("Large.mdx", Filler(0));
  // Keeps the path that Write returns, since the file is cut on disk later.
  std::string path = Write("Shrinks.mdx", image);
  HMODEL large = Create("Large.mdx");
  HMODEL shrinks = Create("Shrinks.mdx");
  // Something must still be waiting here, or the cut below would come too late to shorten a read.
  ASSERT_FALSE(ModelAllLoaded());
  // Must follow Create and precede the loads: ten bytes remain of the whole image that was there
  // when the model was created.
  std::filesystem::resize_file(path, 10);
  s_messages.clear();
  ASSERT_TRUE(Load(large));
  ASSERT_TRUE(Load(shrinks));
  EXPECT_EQ(Shared(shrinks)->numGeosets, 0u);
  // The list was cleared before both loads, so this is the count for the two together.
  EXPECT_EQ(s_messages.size(), 1u);
}

// Counterparts to the faults above: each model must load without a message and keep the number of
// geosets it was written with.
TEST_F(ModelTest, FilesAtTheEdgesOfTheValidStillLoad) {
  std::vector<Fault> valid;
  auto add = [&](const char* what, auto change) {
    TestModel m;
    change(m);
    valid.push_back({what, m});
  };
  add("largest drawable geoset", [](TestModel& m) {
    m.geosets[0].vertices.assign(0x8000, TestVertex{0, 0, 0});
    // The last of 0x8000 vertices is 0x7FFF, so the batch's range has to grow with the geoset.
    m.geosets[0].batches[0].maxVertex = 0x7FFF;
  });
  add("unweighted bone slot past the objects", [](TestModel& m) {
    m.bones = 1;
    m.geosets[0].vertices[1].bones[3] = 9;
  });
  // The name must match this entry's place in the list: as the third case it is written as
  // Edge2.mdx, and .mdl and .mdx share a cache entry. Inserting a case before it breaks this, and
  // the checks after the loop.
  add("attached to itself", [](TestModel& m) { m.attachments = {{0, "Edge2.mdl"}}; });
  add("largest attachment id", [](TestModel& m) { m.attachments = {{0xFFFF, ""}}; });
  add("no geosets", [](TestModel& m) { m.geosets.clear(); });
  // Lights left out under MODEL_OPT_NO_LIGHTS drop their pivots; the animation's map
  // may then name entries beyond the pivots the file gives.
  add("fewer pivots than objects", [](TestModel& m) {
    // Two bones and a light make three objects for two pivots.
    m.bones = 2;
    m.lights = 1;
    m.pivots = 2;
  });
  add("more pivots than objects", [](TestModel& m) {
    m.lights = 1;
    m.bones = 1;
    // One light and one bone make two objects, so two pivots are left over.
    m.pivots = 4;
  });
  int n = 0;
  for (const Fault& v : valid) {
    std::string name = "Edge" + std::to_string(n++) + ".mdx";
    Write(name, v.model);
    s_messages.clear();
    // The cases with a light load without their lights, which is what makes the pivot counts
    // interesting.
    HMODEL model = Create(name.c_str(), v.model.lights ? uint32_t(MODEL_OPT_NO_LIGHTS) : 0u);
    ASSERT_TRUE(Load(model)) << v.what;
    EXPECT_TRUE(s_messages.empty()) << v.what << ": " << (s_messages.empty() ? "" : s_messages[0]);
    EXPECT_EQ(Shared(model)->numGeosets, uint32_t(v.model.geosets.size())) << v.what;
  }
  // The unweighted slot now names bone 0; the model attached to itself has no child.
  HMODEL bone = Create("Edge1.mdx");
  // The file held 9 in this slot. No Load is needed, as the loop has already loaded the file into
  // the cache.
  EXPECT_EQ(GeosetVertices(Shared(bone)->geosets, *Shared(bone)->Geoset(0))[1].bones[3], 0);
  CModelComplex* self = static_cast<CModelComplex*>(Unique(Create("Edge2.mdx")));
  ASSERT_TRUE(self->IsComplex());
  EXPECT_TRUE(self->attachments[0].IsEmpty());
}
