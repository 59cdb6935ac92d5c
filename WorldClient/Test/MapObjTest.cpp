// Map objects shared by name, their root and group files read at once and queued,
// missing and refused files, release and purge, and the accessors.
#include "MapObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <unordered_map>

#include "MapObjFixture.h"
#include "MapTestSupport.h"
#include "SStr.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "WorldLog.h"

namespace {

// The name as callers ask for it, with backslashes and no data directory; kRootFile below is where
// the fixture must write the file so that this name finds it.
const char kRoot[] = "World\\wmo\\Test\\Hall.wmo";
const char kRootFile[] = "Data/World/wmo/Test/Hall.wmo";

class MapObjTest : public MapTest {
protected:
  // The base set-up comes first and the reader starts after it. Tests write their files
  // afterwards, so m_root can still be changed before it is saved.
  void SetUp() override {
    MapTest::SetUp();
    AsyncFileReadStart();
    m_root = MapObjFixtureRoot();
  }
  void TearDown() override {
    // Reads still under way are finished before the base class takes down what they may use, and
    // the reader itself stops last. The load switch is static and would otherwise carry over into
    // the next test.
    AsyncFileReadWaitAll();
    CMap::s_bSyncLoad = 0;
    MapTest::TearDown();
    AsyncFileReadStop();
  }
  // Saves m_root as it stands at the call, so a test that changes the root must do so before
  // calling this. The two group files are built from the same root and match its group count.
  void WriteAll() {
    m_install.Write(kRootFile, MapWriteWmoRoot(m_root));
    for (int g = 0; g < 2; ++g) {
      m_install.Write(MapWmoGroupFileName(kRootFile, g), MapWriteWmoGroup(MapObjFixtureGroup(m_root, g)));
    }
  }
  // Releases the object and frees it at once.
  static void Drop(CMapObj* mapObj) {
    // The purge frees the object only if this was its last reference. Without the purge an
    // unreferenced object would stay counted until its 30 seconds ran out in Update.
    mapObj->Release();
    CMapObj::PurgeUnused();
  }

  WmoRootRec m_root;
};

}  // namespace

TEST_F(MapObjTest, GroupFileNamesReplaceTheExtension) {
  char name[64];
  MapObjGroupFileName("World\\Bar.wmo", 0, name, sizeof(name));
  EXPECT_STREQ(name, "World\\Bar_000.wmo");
  // The name is cut at its dot even when the dot belongs to a directory, so "\Bar" is lost here
  // and "World" gets "_012.wmo". A name without a dot, as in the next case, gets the suffix
  // appended whole.
  MapObjGroupFileName("World.x\\Bar", 12, name, sizeof(name));
  EXPECT_STREQ(name, "World_012.wmo");
  MapObjGroupFileName("Bar", 7, name, sizeof(name));
  EXPECT_STREQ(name, "Bar_007.wmo");
}

TEST_F(MapObjTest, NamesEqualWithoutCaseAndSlashShareOneObject) {
  WriteAll();
  // With the switch on, Create returns with the root already read, so m_loaded and m_groupCount
  // can be checked without waiting.
  CMap::s_bSyncLoad = 1;
  CMapObj* a = CMapObj::Create(kRoot);
  CMapObj* b = CMapObj::Create("world/WMO/test/hall.WMO");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->m_refCount, 2);
  EXPECT_EQ(CMapObj::Count(), 1u);
  EXPECT_TRUE(a->m_loaded);
  EXPECT_EQ(a->m_groupCount, 2u);
  // Two Create calls took two references; this leaves one, and the Drop of the same object through
  // b gives back the last.
  a->Release();
  Drop(b);
  EXPECT_EQ(CMapObj::Count(), 0u);
}

// Two names with one hash stay two objects: the table compares the names.
TEST_F(MapObjTest, NamesSharingAHashStayApart) {
  // The first two generated names that share a hash (found within a few hundred thousand).
  std::unordered_map<uint32_t, std::string> seen;
  std::string first;
  std::string second;
  char probe[16];
  for (uint32_t i = 0; i < 1000000 && second.empty(); ++i) {
    SStrPrintf(probe, sizeof(probe), "%08x.wmo", i);
    // Every probe is a different name, so a failed insertion means an equal hash and not a
    // repeated name. emplace leaves the earlier entry in place, and at->second is then the other
    // name of the pair.
    auto [at, added] = seen.emplace(SStrHash(probe), probe);
    if (!added) {
      first = at->second;
      second = probe;
    }
  }
  ASSERT_FALSE(second.empty());
  CMap::s_bSyncLoad = 1;
  // Neither name has a file. The objects are still created and counted, which is all this test
  // needs.
  CMapObj* a = CMapObj::Create(first.c_str());
  CMapObj* b = CMapObj::Create(second.c_str());
  EXPECT_NE(a, b);
  EXPECT_EQ(CMapObj::Count(), 2u);
  Drop(a);
  Drop(b);
}

TEST_F(MapObjTest, ReleasedObjectLingersThirtySecondsAndRevives) {
  WriteAll();
  CMap::s_bSyncLoad = 1;
  CMapObj* a = CMapObj::Create(kRoot);
  a->Release();
  CMapObj::Update(29.0f);
  EXPECT_EQ(CMapObj::Count(), 1u);
  // Coming back before the timer runs out reads nothing: the same object returns.
  uint8_t* image = a->m_image;
  // The reference count goes from 0 back to 1 on the same object. The unchanged image pointer
  // shows that the file was not read again.
  CMapObj* b = CMapObj::Create(kRoot);
  EXPECT_EQ(a, b);
  EXPECT_EQ(b->m_image, image);
  EXPECT_EQ(b->m_refCount, 1);
  // Time does not count against an object that is referenced, so even 60 seconds leave it alone.
  CMapObj::Update(60.0f);
  EXPECT_EQ(CMapObj::Count(), 1u);
  b->Release();
  // The second release starts a full 30 seconds again: 29.5 leaves 0.5, and the next update brings
  // it to exactly 0, which already frees the object.
  CMapObj::Update(29.5f);
  EXPECT_EQ(CMapObj::Count(), 1u);
  CMapObj::Update(0.5f);
  EXPECT_EQ(CMapObj::Count(), 0u);
}

// A missing or refused root: one line, loaded without groups; every accessor answers nothing.
TEST_F(MapObjTest, MissingOrRefusedRootLeavesAnEmptyLoadedObject) {
  // This file exists but its version is refused, so the loop covers both a failed open and a
  // failed parse.
  m_root.version = 16;
  m_install.Write("Data/World/wmo/Test/Old.wmo", MapWriteWmoRoot(m_root));
  for (int sync = 0; sync < 2; ++sync) {
    for (const char* name : {"World\\wmo\\Test\\Missing.wmo", "World\\wmo\\Test\\Old.wmo"}) {
      SCOPED_TRACE(std::string(name) + (sync ? " sync" : " queued"));
      CMap::s_bSyncLoad = sync;
      // Taken before Create, because a synchronous load writes its line inside that call.
      uint32_t lines = WorldLogLineCount();
      CMapObj* o = CMapObj::Create(name);
      // Only a queued load has an async object to wait for; in the synchronous pass the result is
      // already there.
      if (o->m_asyncObject) o->WaitLoad();
      EXPECT_EQ(WorldLogLineCount(), lines + 1);
      EXPECT_TRUE(o->m_loaded);
      EXPECT_EQ(o->m_groupCount, 0u);
      EXPECT_EQ(o->m_image, nullptr);
      // With no groups there is nothing left to load, so an empty object counts as finished and
      // cannot hold up a caller that waits for it.
      EXPECT_TRUE(o->AllGroupsLoaded());
      EXPECT_EQ(o->GetGroup(0, true), nullptr);
      EXPECT_EQ(o->GetGroupInfo(0), nullptr);
      EXPECT_EQ(o->GetDoodadSet(0), -1);
      // The object must go before the next pass: the same name would otherwise return it as
      // already loaded, and no new line would be logged.
      Drop(o);
    }
  }
}

TEST_F(MapObjTest, QueuedRootAndGroupsLoadInTheOrderTheyFinish) {
  WriteAll();
  CMap::s_bSyncLoad = 0;
  CMapObj* o = CMapObj::Create(kRoot);
  EXPECT_NE(o->m_asyncObject, nullptr);
  EXPECT_FALSE(o->m_loaded);
  EXPECT_EQ(o->GetGroup(0, true), nullptr);
  EXPECT_FALSE(o->AllGroupsLoaded());
  o->WaitLoad();
  EXPECT_EQ(o->m_asyncObject, nullptr);
  EXPECT_EQ(o->m_file, nullptr);
  ASSERT_TRUE(o->m_loaded);
  ASSERT_EQ(o->m_groupCount, 2u);
  // Loading the root does not bring in its groups; each is asked for separately.
  EXPECT_FALSE(o->IsGroupLoaded(1));
  o->RequestGroup(1);
  // Passing true returns the group entry even though its file is not loaded; without it the answer
  // would be null here.
  CMapObjGroup* pool = o->GetGroup(1, true);
  ASSERT_NE(pool->m_asyncObject, nullptr);
  // A second request while the read is pending changes nothing.
  CAsyncObject* pending = pool->m_asyncObject;
  o->RequestGroup(1);
  EXPECT_EQ(pool->m_asyncObject, pending);
  o->WaitLoadGroup(1);
  EXPECT_TRUE(o->IsGroupLoaded(1));
  EXPECT_STREQ(o->GetGroupName(1), "Pool");
  EXPECT_EQ(o->GetGroupName(0), nullptr);
  EXPECT_FALSE(o->AllGroupsLoaded());
  // Passing true reads the group within the call although the global switch is off, so the next
  // check needs no wait.
  o->LoadGroup(0, true);
  EXPECT_TRUE(o->AllGroupsLoaded());
  // The list follows the order of finishing and not the index: group 1 was loaded first and is the
  // head, group 0 comes after it.
  EXPECT_EQ(o->m_loadedGroups.Head(), pool);
  EXPECT_EQ(o->m_loadedGroups.Next(pool), o->GetGroup(0));
  Drop(o);
}

// Releasing an object whose reads are still queued cancels them.
TEST_F(MapObjTest, PurgingCancelsPendingReads) {
  WriteAll();
  CMap::s_bSyncLoad = 0;
  CMapObj* o = CMapObj::Create(kRoot);
  // Nothing has waited for the root, so the object is freed with its root read outstanding. The
  // second half loads the root at once and drops the object after asking for its groups.
  Drop(o);
  EXPECT_EQ(CMapObj::Count(), 0u);
  CMap::s_bSyncLoad = 1;
  o = CMapObj::Create(kRoot);
  o->RequestGroup(0);
  o->RequestGroup(1);
  Drop(o);
  EXPECT_EQ(CMapObj::Count(), 0u);
}

TEST_F(MapObjTest, MissingOrRefusedGroupStaysEmptyWithOneLine) {
  // Only the root and a bad group 0 are written. Group 1 has no file, so the loop meets a refused
  // group first and a missing one second.
  m_install.Write(kRootFile, MapWriteWmoRoot(m_root));
  WmoGroupRec bad = MapObjFixtureGroup(m_root, 0);
  bad.lightRefs = {3};  // the root has one light
  m_install.Write(MapWmoGroupFileName(kRootFile, 0), MapWriteWmoGroup(bad));
  CMap::s_bSyncLoad = 1;
  CMapObj* o = CMapObj::Create(kRoot);
  for (uint32_t g = 0; g < 2; ++g) {
    SCOPED_TRACE(g);
    uint32_t lines = WorldLogLineCount();
    // Group 0 is read within the call and group 1 goes through the queue, so both ways of loading
    // report a failure.
    o->LoadGroup(g, g == 0);
    AsyncFileReadWaitAll();
    while (AsyncFileReadIsBusy()) AsyncFileReadPoll();
    EXPECT_EQ(WorldLogLineCount(), lines + 1);
    CMapObjGroup* group = o->GetGroup(g, true);
    EXPECT_TRUE(group->m_failed);
    EXPECT_FALSE(group->m_loaded);
    EXPECT_EQ(group->m_image, nullptr);
    EXPECT_EQ(group->m_polyCount, 0u);
    // Not asked for again, and done as far as the object's loading goes.
    o->RequestGroup(g);
    EXPECT_EQ(group->m_asyncObject, nullptr);
    EXPECT_EQ(WorldLogLineCount(), lines + 1);
  }
  // Failed groups count as done, yet they never enter the list of loaded groups checked next.
  EXPECT_TRUE(o->AllGroupsLoaded());
  EXPECT_EQ(o->m_loadedGroups.Head(), nullptr);
  Drop(o);
}

TEST_F(MapObjTest, GroupsNotWantedForThirtySecondsAreUnloaded) {
  WriteAll();
  CMap::s_bSyncLoad = 1;
  CMapObj* o = CMapObj::Create(kRoot);
  o->LoadGroup(0, true);
  CMapObjGroup* hall = o->GetGroup(0);
  ASSERT_NE(hall, nullptr);
  // A group just read is kept for 30 seconds.
  EXPECT_EQ(hall->m_unloadTimer, 30.0f);
  CMapObj::Update(29.0f);
  EXPECT_TRUE(o->IsGroupLoaded(0));
  // 29 + 1 reaches the 30 seconds exactly, which is enough to unload. The object is still
  // referenced, so just the group's data goes: hall stays a valid pointer with its image and
  // counts cleared.
  CMapObj::Update(1.0f);
  EXPECT_FALSE(o->IsGroupLoaded(0));
  EXPECT_EQ(hall->m_image, nullptr);
  EXPECT_EQ(hall->m_vertexCount, 0u);
  EXPECT_EQ(o->m_loadedGroups.Head(), nullptr);
  // It may be asked for again.
  o->RequestGroup(0);
  o->WaitLoadGroup(0);
  EXPECT_TRUE(o->IsGroupLoaded(0));
  Drop(o);
}

// A block not drawn for 30 seconds goes back to its list; drawing again refills it.
TEST_F(MapObjTest, IdleBufferBlocksAreFreedByTheUpdate) {
  WriteAll();
  CMap::s_bSyncLoad = 1;
  CMapObj* o = CMapObj::Create(kRoot);
  o->LoadGroup(0, true);
  CMapObjGroup* hall = o->GetGroup(0);
  // Keeps the group itself loaded through the 30.5 seconds of updates below, so that only the
  // blocks' own timers act.
  hall->m_unloadTimer = 1000.0f;
  // The list is given the address of the group's pointer, and freeing the block sets that pointer
  // to null.
  MapObjVertexBufferList()->Alloc(&hall->m_vertexVB, 36, hall->m_vertexCount);
  MapObjIndexBufferList()->Alloc(&hall->m_indexVB, 2, hall->m_indexCount);
  ASSERT_TRUE(hall->m_vertexVB && hall->m_indexVB);
  hall->m_vertexVB->m_timer = 30.0f;
  hall->m_indexVB->m_timer = 10.0f;
  // The vertex block has 30 - 20 = 10 seconds left and stays; the index block's 10 seconds are
  // used up. The next update of 10.5 ends the vertex block too.
  CMapObj::Update(20.0f);
  EXPECT_NE(hall->m_vertexVB, nullptr);
  EXPECT_EQ(hall->m_indexVB, nullptr);
  CMapObj::Update(10.5f);
  EXPECT_EQ(hall->m_vertexVB, nullptr);
  EXPECT_EQ(MapObjVertexBufferList()->Next(MapObjVertexBufferList()->Head()), nullptr);
  // A new block comes without valid contents; the buffer becomes valid only once FillVertexBuffer
  // has run.
  MapObjVertexBufferList()->Alloc(&hall->m_vertexVB, 36, hall->m_vertexCount);
  ASSERT_NE(hall->m_vertexVB, nullptr);
  EXPECT_FALSE(GxBufValid(hall->m_vertexVB->m_buffer));
  hall->FillVertexBuffer();
  EXPECT_TRUE(GxBufValid(hall->m_vertexVB->m_buffer));
  Drop(o);
  EXPECT_EQ(MapObjVertexBufferList()->Next(MapObjVertexBufferList()->Head()), nullptr);
}

TEST_F(MapObjTest, AccessorsAnswerFromTheRootAndItsGroups) {
  m_root.doodads.resize(4);
  // Each set is a name, a first doodad and a count: "First" holds 0 and 1, "Second" holds 1 and 2,
  // and doodad 3 is in none.
  m_root.doodadSets = {{"Empty", 0, 0}, {"First", 0, 2}, {"Second", 1, 2}};
  m_root.convexVolume.push_back({{1, 0, 0}, -5});
  WriteAll();
  CMap::s_bSyncLoad = 1;
  CMapObj* o = CMapObj::Create(kRoot);
  // Group 1 is left unloaded on purpose: the box and segment checks below depend on it, while its
  // sphere and flags come from the root alone.
  o->LoadGroup(0, true);

  NQuorrel::CAaBox box = o->GetBoundingBox();
  EXPECT_EQ(box.min, NQuorrel::C3Vector(-10, -10, 0));
  EXPECT_EQ(box.max, NQuorrel::C3Vector(10, 10, 8));
  NQuorrel::C3Vector center;
  float radius = 0;
  o->GetGroupBoundingSphere(1, &center, &radius);
  EXPECT_EQ(center, NQuorrel::C3Vector(5, 0, 4));
  // Half the diagonal of the group's box, whose half sizes are 5, 10 and 4.
  EXPECT_FLOAT_EQ(radius, std::sqrt(25.0f + 100.0f + 16.0f));
  EXPECT_EQ(o->GetGroupFlags(1), 0x8u);
  EXPECT_EQ(o->GetGroupInfo(2), nullptr);
  EXPECT_EQ(o->GetGroupFlags(2), 0u);

  // Touching faces overlap.
  EXPECT_TRUE(o->BoxOverlaps({{10, 10, 8}, {11, 11, 9}}));
  EXPECT_FALSE(o->BoxOverlaps({{10.01f, 0, 0}, {11, 1, 1}}));
  // The last argument asks for a loaded group. The same box overlaps group 1 when it is false and
  // misses when it is true.
  EXPECT_TRUE(o->BoxOverlapsGroup({{0, 0, 0}, {1, 1, 1}}, 1, false));
  EXPECT_FALSE(o->BoxOverlapsGroup({{0, 0, 0}, {1, 1, 1}}, 1, true));
  EXPECT_TRUE(o->BoxOverlapsGroup({{-1, 0, 0}, {0, 1, 1}}, 0, true));

  EXPECT_TRUE(o->SegmentHitsGroupBox({-20, 0, 4}, {-5, 0, 4}, 0));
  // This segment ends at x = -15, short of the building's side at -10; the one above runs on to -5
  // and crosses it.
  EXPECT_FALSE(o->SegmentHitsGroupBox({-20, 0, 4}, {-15, 0, 4}, 0));
  EXPECT_FALSE(o->SegmentHitsGroupBox({5, 0, 4}, {20, 0, 4}, 1));  // not loaded

  // Planes z <= 8 and x <= 5.
  EXPECT_TRUE(o->InsideConvexVolume({5, 0, 8}));
  // 5.5 - 5 leaves 0.5 in front of the x plane, which is outside. The point before lies exactly on
  // both planes, and a distance of 0 still counts as inside.
  EXPECT_FALSE(o->InsideConvexVolume({5.5f, 0, 0}));
  EXPECT_FALSE(o->InsideConvexVolume({0, 0, 9}));

  // The set with count 0 never matches; the first set holding the doodad wins.
  EXPECT_EQ(o->GetDoodadSet(0), 1);
  EXPECT_EQ(o->GetDoodadSet(1), 1);
  EXPECT_EQ(o->GetDoodadSet(2), 2);
  // Doodad 3 exists but belongs to no set, and 4 is past the end of the list; both give -1.
  EXPECT_EQ(o->GetDoodadSet(3), -1);
  EXPECT_EQ(o->GetDoodadSet(4), -1);
  Drop(o);
}

// Objects nobody references are gone once the map is unloaded.
TEST_F(MapObjTest, UnloadingTheMapFreesUnreferencedObjects) {
  WriteMapFile(".wdt", MapWriteWdt(MapTestWdt(31, 33)));
  WriteAll();
  ASSERT_TRUE(CMap::LoadMap(MAP_TEST_NAME, 0));
  CMap::s_bSyncLoad = 1;
  CMapObj* kept = CMapObj::Create(kRoot);
  // Released at once, this object has no references but is still within its 30 seconds, so it is
  // counted until the unload.
  CMapObj::Create("World\\wmo\\Test\\Other.wmo")->Release();
  EXPECT_EQ(CMapObj::Count(), 2u);
  CMap::s_bSyncLoad = 0;
  CMap::UnloadMap();
  EXPECT_EQ(CMapObj::Count(), 1u);
  kept->Release();
  // No map is loaded any more, yet the call still frees the object released just before.
  CMap::UnloadMap();
  EXPECT_EQ(CMapObj::Count(), 0u);
}
