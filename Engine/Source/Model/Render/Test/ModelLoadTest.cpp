// Model loading, the cache, copies and the deferred operations.
#include <filesystem>

#include "ModelTestFixture.h"
#include "Os/OsTime.h"

namespace {

// Joins the texts in a status from first to last; a status without messages gives an empty string.
std::string Messages(const CStatus& status) {
  std::string all;
  for (auto* e = status.Head(); e; e = status.Next(e)) all += e->text;
  return all;
}

// Only its address matters, to recognise the callback after it passed through a queue or on to a
// child.
void RecordingCallback(void*, const C3Vector&, const C3Vector&, uint32_t) {}

}  // namespace

TEST_F(ModelTest, BinaryModelsLoadAfterTheHandleIsReturned) {
  Write("Quad.mdx", TestModel());
  HMODEL model = Create("Quad.mdx");
  ASSERT_TRUE(model);
  EXPECT_FALSE(ModelIsLoaded(model, 0));
  // The handle is valid at once, but its data is still to be read.
  EXPECT_EQ(ModelFromHandle(model)->state, uint32_t(CMODEL_ASYNC_WAIT));
  ASSERT_TRUE(Load(model));
  const CModelShared* shared = Shared(model);
  ASSERT_EQ(shared->numGeosets, 1u);
  const CGeosetShared& g = *shared->Geoset(0);
  EXPECT_EQ(g.numVertices, 4u);
  // Four corners drawn as two triangles of three indices.
  EXPECT_EQ(g.numPrimitiveIndices, 6u);
  EXPECT_EQ(GeosetIndices(shared->geosets, g)[2], 2u);
  EXPECT_EQ(GeosetVertices(shared->geosets, g)[2].position.y, 1.0f);
  // Without attachments the instance is the simple kind.
  EXPECT_FALSE(Unique(model)->IsComplex());
  EXPECT_TRUE(shared->indexBuf);
}

TEST_F(ModelTest, AWaitAfterTheLoaderTookTheReadLoadsTheModel) {
  // The first read is left to the loader, which takes it off its queue meanwhile, with
  // nothing else touching the reader (the race detector then sees a wait that reads
  // the loader's link); the second waits for staging room and is read into a buffer
  // of its own. Neither verdict depends on how long the loader took.
  TestModel big;
  // Two files of 3 MiB do not fit together in the staging buffer, which is smaller than 5 MiB, so
  // the second has to wait.
  big.pad = 3 * 1024 * 1024;
  Write("Queued.mdx", big);
  Write("Held.mdx", big);
  HMODEL queued = Create("Queued.mdx");
  HMODEL held = Create("Held.mdx");
  EXPECT_FALSE(ModelAllLoaded());
  // Gives the loader time to take the first read without polling it from here.
  usleep(100000);
  // Waits directly instead of through Load; this is the call under test.
  EXPECT_TRUE(ModelWaitForLoad(queued, 0));
  EXPECT_TRUE(ModelWaitForLoad(held, 0));
  EXPECT_TRUE(ModelAllLoaded());
  EXPECT_EQ(Shared(queued)->numGeosets, 1u);
  EXPECT_EQ(Shared(held)->numGeosets, 1u);
}

TEST_F(ModelTest, TheMissingKindIsReadInstead) {
  // Text files are read at once, binary files through the loader.
  m_install.Write("Data/Text.mdl", {'M', 'o', 'd', 'e', 'l', ' ', '"', 'T', '"', ' ', '{', '\n', '}', '\n'});
  Write("Binary.mdx", TestModel());
  CStatus status;
  // The name asks for .mdx but just the .mdl exists; below it is the other way round.
  HMODEL text = Create("Text.mdx", 0, &status);
  ASSERT_TRUE(text);
  // No Load comes first: a text model is complete when Create returns.
  EXPECT_TRUE(ModelIsLoaded(text, 0));
  HMODEL binary = Create("Binary.mdl");
  ASSERT_TRUE(binary);
  EXPECT_EQ(ModelFromHandle(binary)->state, uint32_t(CMODEL_ASYNC_WAIT));
  EXPECT_TRUE(Load(binary));
}

// Creates two names per case and tells from the shared data whether they fell on one cache entry:
// case and extension make no difference, separators and folder names do.
TEST_F(ModelTest, CacheKeys) {
  struct Case {
    const char* first;
    const char* second;
    bool oneEntry;
  } cases[] = {
      {"Units\\Orc.mdx", "UNITS\\orc.mdx", true},
      {"Units\\Orc2.mdx", "Units\\Orc2.mdl", true},
      {"Units\\Orc3.mdx", "Units/Orc3.mdx", false},  // separators hash alike but differ
      {"Set.v1\\A.mdx", "Set.v1\\B.mdx", false},     // a folder's dot is no extension
  };
  for (const Case& c : cases) {
    // Only the first name is written. The second may have no file of its own, as with
    // Set.v1\B.mdx, and the fallback option still gives it a handle to compare.
    Write(c.first, TestModel());
    HMODEL a = Create(c.first, MODEL_OPT_FALLBACK);
    HMODEL b = Create(c.second, MODEL_OPT_FALLBACK);
    ASSERT_TRUE(a && b) << c.first;
    EXPECT_EQ(Shared(a) == Shared(b), c.oneEntry) << c.first << " / " << c.second;
  }
}

TEST_F(ModelTest, TwoCreatesBeforeTheReadShareOneRead) {
  Write("Twice.mdx", TestModel());
  HMODEL a = Create("Twice.mdx");
  HMODEL b = Create("Twice.mdx");
  // The second handle does not start a read; it waits as a copy of the first.
  EXPECT_EQ(ModelFromHandle(b)->state, uint32_t(CMODEL_COPY_WAIT_FRESH));
  EXPECT_EQ(Shared(a), Shared(b));
  ASSERT_TRUE(Load(a));
  // Loading a was enough for b too, which shares the data but has an instance of its own.
  EXPECT_TRUE(ModelIsLoaded(b, 0));
  EXPECT_NE(Unique(a), Unique(b));
}

TEST_F(ModelTest, IdleCacheEntriesGoFourAtATime) {
  // Five entries are one more than a flush drops, so a second flush has exactly one left to do.
  for (int i = 0; i < 5; ++i) {
    Write("Idle" + std::to_string(i) + ".mdx", TestModel());
    // Created without the fixture's Create, so after the release below the cache alone holds the
    // model.
    HMODEL m = ModelCreate(("Idle" + std::to_string(i) + ".mdx").c_str(), nullptr, nullptr);
    ASSERT_TRUE(Load(m));
    HandleRelease(m);
  }
  Write("Used.mdx", TestModel());
  HMODEL used = Create("Used.mdx");
  ASSERT_TRUE(Load(used));
  // The flush takes its time as an argument, so the test passes a later one instead of sleeping.
  uint32_t later = OsGetTickCount() + 30001;
  CStatus first, second, third;
  ModelCacheFlushIdle(later, &first);
  ModelCacheFlushIdle(later, &second);
  // Moves on by the same span again, since the earlier flushes restarted the idle time of the
  // entry in use. With nothing to drop, the flush stays silent.
  ModelCacheFlushIdle(later + 30001, &third);
  ASSERT_TRUE(first.Head() && second.Head());
  EXPECT_STREQ(first.Head()->text, "4 model(s) flushed from model cache\n");
  EXPECT_STREQ(second.Head()->text, "1 model(s) flushed from model cache\n");
  // The entry in use was re-armed each time and stays.
  EXPECT_TRUE(third.IsOk());
  HMODEL again = Create("Used.mdx");
  EXPECT_EQ(Shared(again), Shared(used));
}

// Queues a callback, a child, a texture and an alpha on a loading model, then checks each on the
// finished instance along with the reference counts.
TEST_F(ModelTest, OperationsQueuedWhileLoadingReplayInOrderAndReleaseTheirReferences) {
  TestModel parent;
  parent.textures = {TestTexture{7, "", 0}};
  parent.attachments = {{3, ""}};
  Write("Parent.mdx", parent);
  HMODEL child = ModelCreateFromGeometry("", 0, nullptr, nullptr, nullptr, 3, nullptr, 0, nullptr, 0, 0, nullptr, 0);
  HTEXTURE texture = TextureCreateSolid(NQuorrel::CImVector(1, 2, 3, 4));
  HMODEL model = Create("Parent.mdx");
  // Taken before anything is queued, so the later differences count the queue's references and
  // then the instance's.
  int32_t childRefs = Refs(child), textureRefs = Refs(texture);
  ModelSetCallback(model, RecordingCallback, &parent, 0);
  ModelAttach(model, 3, child, 1.0f);
  // Whether the model has a texture with id 7 is unknown until it loads, so a queued call answers
  // 1.
  EXPECT_EQ(ModelSetReplaceableTexture(model, 7, texture, 0), 1);
  ModelSetAlpha(model, 128, 2, 0);
  EXPECT_EQ(Refs(child), childRefs + 1);
  EXPECT_EQ(Refs(texture), textureRefs + 1);
  ASSERT_TRUE(Load(model));
  CModelComplex* c = static_cast<CModelComplex*>(Unique(model));
  ASSERT_TRUE(c->IsComplex());
  // The attachment has id 3 but is the first and only one, so it sits in slot 0.
  ASSERT_EQ(c->attachments.Count(), 1u);
  ASSERT_TRUE(c->attachments[0].Head());
  EXPECT_EQ(c->attachments[0].Head()->child, child);
  // The attach ran after the callback was set: the child took the parent's callback.
  MODELENVCALLBACK cb = nullptr;
  void* user = nullptr;
  ASSERT_TRUE(ModelGetCallback(child, &cb, &user));
  EXPECT_EQ(cb, RecordingCallback);
  EXPECT_EQ(user, &parent);
  EXPECT_EQ(c->m_textures[0].texture, texture);
  EXPECT_EQ(c->geosetColors[0].alpha, 128);
  // The queue's references went; the instance holds one each.
  EXPECT_EQ(Refs(child), childRefs + 1);
  EXPECT_EQ(Refs(texture), textureRefs + 1);
  EXPECT_TRUE(ModelFromHandle(model)->modList.IsEmpty());
  HandleRelease(child);
  HandleRelease(texture);
}

TEST_F(ModelTest, AModelDroppedWhileLoadingReleasesItsQueue) {
  Write("Gone.mdx", TestModel());
  HMODEL child = ModelCreateFromGeometry("", 0, nullptr, nullptr, nullptr, 3, nullptr, 0, nullptr, 0, 0, nullptr, 0);
  HTEXTURE texture = TextureCreateSolid(NQuorrel::CImVector(1, 2, 3, 4));
  int32_t textureRefs = Refs(texture);
  // Not made through the fixture's Create, so that the release below gives up the test's only
  // handle.
  HMODEL model = ModelCreate("Gone.mdx", nullptr, nullptr);
  ModelAttach(model, 0, child, 1.0f);
  ModelSetReplaceableTexture(model, 1, texture, 0);
  // The cache's copy waits for the read; once it completes, nothing holds either.
  ModelCacheRemove("Gone.mdx");
  HandleRelease(model);
  // Polls for about two seconds at most and stops early once the queue has let go of the child; a
  // leak fails the checks below instead of hanging.
  for (int i = 0; i < 2000 && Refs(child) > 1; ++i) {
    AsyncFileReadPoll();
    usleep(1000);
  }
  // The one left is the test's own reference.
  EXPECT_EQ(Refs(child), 1);
  EXPECT_EQ(Refs(texture), textureRefs);
  HandleRelease(child);
  HandleRelease(texture);
}

TEST_F(ModelTest, ACopyKeepsItsLoadingSourceAlive) {
  Write("Source.mdx", TestModel());
  HMODEL source = ModelCreate("Source.mdx", nullptr, nullptr);
  HMODEL copy = Keep(ModelCopy(source, 0));
  EXPECT_EQ(ModelFromHandle(copy)->state, uint32_t(CMODEL_COPY_WAIT_FRESH));
  // With the cache entry and the source's handle both gone, the waiting copy alone must keep the
  // read going.
  ModelCacheRemove("Source.mdx");
  HandleRelease(source);
  ASSERT_TRUE(Load(copy));
  EXPECT_EQ(Shared(copy)->numGeosets, 1u);
  EXPECT_EQ(ModelCopy(nullptr, 0), nullptr);
}

TEST_F(ModelTest, IsLoadedWithAttachedChildren) {
  Write("Slow.mdx", TestModel());
  TestModel parent;
  parent.attachments = {{0, "Slow.mdx"}};
  // The image is kept because the size of the blocking file is worked out from it.
  std::vector<uint8_t> image = TestModelImage(parent);
  Write("Holder.mdx", image);
  HMODEL holder = Create("Holder.mdx");
  // A large read after the holder's keeps the staging room taken, so the child's
  // read waits for a later pass.
  Write("Block.mdx", Filler(uint32_t(image.size() + 16)));
  HMODEL blocker = Create("Block.mdx");
  ASSERT_TRUE(Load(holder));
  // The child's read starts when the holder is built.
  EXPECT_FALSE(ModelIsLoaded(holder, 1));
  // The child was created by the holder's load, so it can be reached only through the attachment.
  ASSERT_TRUE(Load(static_cast<CModelComplex*>(Unique(holder))->attachments[0].Head()->child));
  EXPECT_TRUE(ModelIsLoaded(holder, 1));
  EXPECT_TRUE(ModelIsLoaded(blocker, 0));
  HMODEL simple = Create("Slow.mdx", MODEL_OPT_SYNC);
  // Nothing is attached here, so both forms of the question have the same answer.
  EXPECT_EQ(ModelIsLoaded(simple, 0), ModelIsLoaded(simple, 1));
}

TEST_F(ModelTest, GeometryModelsAreLoadedAndNotCached) {
  const C3Vector p[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  const uint16_t i[3] = {0, 1, 2};
  // Alpha 0x80 in the top byte, then full red. The instance keeps the colour with blue first, so
  // red is found at index 2 below.
  const uint32_t color = 0x80FF0000;
  HMODEL model = Keep(ModelCreateFromGeometry("Tri", 3, p, nullptr, nullptr, 3, i, 3, nullptr, 2, 0, &color, 0));
  ASSERT_TRUE(ModelIsLoaded(model, 0));
  // The test holds the one reference; a cache entry would show up as more.
  EXPECT_EQ(Refs(model), 1);
  const CModelShared* shared = Shared(model);
  EXPECT_EQ(shared->bounds.max.x, 2.0f);
  // The triangle reaches from 0 to 2 in y, so the centre lies at 1.
  EXPECT_EQ(shared->bounds.centre.y, 1.0f);
  CModelSimple* s = static_cast<CModelSimple*>(Unique(model));
  EXPECT_EQ(s->geosetColors[0].alpha, 0x80);
  EXPECT_EQ(s->geosetColors[0].color[2], 0xFF);
  EXPECT_EQ(s->geosetColors[0].tint, 0xFFFFFFFFu);
  // A blended geometry layer keeps writing depth.
  EXPECT_EQ(MaterialFromHandle(s->materials[0])->layers[0].flags & TEXLAYER_NO_DEPTH_WRITE, 0);
}

TEST_F(ModelTest, MissingFilesGiveNullOrTheCachedCube) {
  // Without the fallback option a missing file, like an empty name, gives no handle.
  EXPECT_EQ(ModelCreate("Nowhere.mdx", nullptr, nullptr), nullptr);
  EXPECT_EQ(ModelCreate("", nullptr, nullptr), nullptr);
  CStatus first, second;
  HMODEL cube = Create("Nowhere2.mdx", MODEL_OPT_FALLBACK, &first);
  ASSERT_TRUE(cube);
  EXPECT_TRUE(ModelIsLoaded(cube, 0));
  EXPECT_EQ(Shared(cube)->Geoset(0)->numPrimitiveIndices, 36u);
  EXPECT_TRUE(Shared(cube)->collision);
  EXPECT_NE(Messages(first).find("Warning, model Nowhere2.mdx failed to load\n"), std::string::npos);
  HMODEL again = Create("Nowhere2.mdx", MODEL_OPT_FALLBACK, &second);
  EXPECT_EQ(Shared(again), Shared(cube));
  // The cube is cached under the missing name, so the second request neither searches nor warns
  // again.
  EXPECT_TRUE(second.IsOk());
}

TEST_F(ModelTest, FilesBeyondTheStagingRoomWait) {
  TestModel big;
  big.pad = 3 * 1024 * 1024;
  Write("Big.mdx", big);
  Write("Next.mdx", big);
  HMODEL a = Create("Big.mdx");
  HMODEL b = Create("Next.mdx");
  // At least one of the two reads is still outstanding.
  EXPECT_FALSE(ModelAllLoaded());
  ASSERT_TRUE(Load(a));
  ASSERT_TRUE(Load(b));
  EXPECT_TRUE(ModelAllLoaded());
  // A file larger than the whole staging buffer reads into its own.
  TestModel huge;
  huge.pad = 5 * 1024 * 1024;
  Write("Huge.mdx", huge);
  HMODEL c = Create("Huge.mdx");
  ASSERT_TRUE(Load(c));
  EXPECT_EQ(Shared(c)->numGeosets, 1u);
  Write("Wait.mdx", TestModel());
  HMODEL d = Create("Wait.mdx");
  // Waits for a small file after the large ones, this time with the second argument set.
  EXPECT_TRUE(ModelWaitForLoad(d, 1));
}
