// The group face queries and the map-object entries over the two-room object, with
// and without the BSP node cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "MapObjGroupQuery.h"
#include "MapObjQueryFixture.h"
#include "MapSceneObjs.h"
#include "SampleHut.h"
#include "World.h"
#include "WorldQuery.h"

using NQuorrel::C3Vector;
using NQuorrel::CAaBox;
using namespace TwoRoomWmo;

namespace {

// The bool parameter says whether the BSP node cache exists, so one expectation checks both ways
// through the queries. Where the two differ, the test asks GetParam.
class MapObjGroupQueryTest : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    if (GetParam()) BspNodeCacheCreate();
    ASSERT_TRUE(MapObjTestReadTwoRooms(&m_obj));
    // The batch list is global, so results of an earlier query would otherwise be counted. Tests
    // that query more than once reset it in between for the same reason.
    QueryBatchReset();
  }
  void TearDown() override { BspNodeCacheDestroy(); }

  CMapObjGroup* Room(int room) { return m_obj.m_groupPtrList[room]; }
  // The faces of the query batch list's batch b, sorted.
  static std::vector<uint16_t> Faces(uint32_t b = 0) {
    const SQueryBatch& batch = QueryBatchAt(b);
    // A batch has one entry in faceAttrs per triangle, the index of its face in the group. Sorting
    // makes the comparison independent of the order in which the faces were found.
    std::vector<uint16_t> faces(batch.faceAttrs, batch.faceAttrs + batch.triangleCount);
    std::sort(faces.begin(), faces.end());
    return faces;
  }
  // A query has to leave flag bit 0x80 clear on the faces of both rooms, so that nothing of it
  // carries over to the next one.
  void ExpectNoMarks() {
    for (int room : {kWest, kEast})
      for (uint32_t f = 0; f < Room(room)->m_polyCount; ++f) EXPECT_EQ(Room(room)->m_polyList[f].flags & 0x80, 0);
  }

  CMapObj m_obj;
};

TEST_P(MapObjGroupQueryTest, ABoxNearTheFloorFindsTheFloorOnceAsOneBatch) {
  CMapObjDef def;
  def.m_mat.d0 = 100;  // the placement's translation
  // The box is in the object's own space: it finds the room at x -6..-4 although the placement
  // moves the object by 100. The matrix and the owner are only passed on to the batch.
  ASSERT_TRUE(Room(kWest)->QueryFaces(CAaBox({-6, -1, -0.5f}, {-4, 1, 0.5f}), &def.m_mat, &def, MAPOBJ_FACE_TESTED));
  ASSERT_EQ(g_queryBatchList.nBatches, 1u);
  const SQueryBatch& batch = QueryBatchAt(0);
  // The floor's two faces, though several leaves list them.
  EXPECT_EQ(Faces(), (std::vector<uint16_t>{kFloor, kFloor + 1}));
  EXPECT_EQ(batch.indexCount, 6);
  EXPECT_EQ(batch.owner, &def);
  EXPECT_EQ(batch.xform->d0, 100.0f);
  // The batch points at the group's own vertex list, so its vertices are untransformed and a
  // reader has to apply xform. The pointer also stops being good once the group is unloaded.
  EXPECT_EQ(static_cast<const void*>(batch.vertices), static_cast<const void*>(Room(kWest)->m_vertexList));
  EXPECT_EQ(batch.minIndex, 0);
  EXPECT_EQ(batch.maxIndex, 3);
  ExpectNoMarks();
}

TEST_P(MapObjGroupQueryTest, AMaskedFaceIsNeverTested) {
  Room(kWest)->m_polyList[kFloor].flags = MAPOBJ_FACE_NO_COLLISION;
  uint32_t mask = MapObjQueryMask(CWorld::WQF_mapObjCollision, false);
  ASSERT_TRUE(Room(kWest)->QueryFaces(CAaBox({-6, -1, -0.5f}, {-4, 1, 0.5f}), nullptr, nullptr, mask));
  EXPECT_EQ(Faces(), std::vector<uint16_t>{kFloor + 1});
  // The skipped face must keep exactly the flags it had, with no bit added by the query.
  EXPECT_EQ(Room(kWest)->m_polyList[kFloor].flags, MAPOBJ_FACE_NO_COLLISION);
}

// The box's minimum z lies on the ceiling: the exact test keeps the ceiling, the
// cached one leaves faces on a box face.
TEST_P(MapObjGroupQueryTest, ABoxTouchingTheCeilingKeepsItOnlyWithoutTheCache) {
  // The ceiling lies at z = 4, where the box begins.
  bool found = Room(kWest)->QueryFaces(CAaBox({-6, -1, 4}, {-4, 1, 5}), nullptr, nullptr, MAPOBJ_FACE_TESTED);
  if (GetParam()) {
    EXPECT_FALSE(found);
  } else {
    ASSERT_TRUE(found);
    EXPECT_EQ(Faces(), (std::vector<uint16_t>{kCeiling, kCeiling + 1}));
  }
}

TEST_P(MapObjGroupQueryTest, AnUnorderedBoxFindsNothing) {
  // The minimum x of -4 lies above the maximum of -6.
  EXPECT_FALSE(Room(kWest)->QueryFaces(CAaBox({-4, -1, 0}, {-6, 1, 1}), nullptr, nullptr, MAPOBJ_FACE_TESTED));
  // NaN compares false with everything, so a check that looks only for minimum above maximum would
  // let this box through.
  float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(Room(kWest)->QueryFaces(CAaBox({nan, -1, 0}, {-6, 1, 1}), nullptr, nullptr, MAPOBJ_FACE_TESTED));
}

TEST_P(MapObjGroupQueryTest, ASegmentStopsAtTheFloorWithinItsFraction) {
  struct Case {
    float fraction;
    bool hit;
    float t;
  };
  // The segment falls from z = 3 to z = -1 and meets the floor after 3 of its 4 units, at 0.75. A
  // limit of 0.5 ends it at z = 1, above the floor, while a limit of exactly 0.75 still counts as
  // a hit.
  for (const Case& c : {Case{1.0f, true, 0.75f}, Case{0.5f, false, 0.5f}, Case{0.75f, true, 0.75f}}) {
    QueryBatchReset();
    // The fraction goes in as the limit and comes back as the place of the hit. On a miss it keeps
    // the limit.
    float t = c.fraction;
    EXPECT_EQ(Room(kWest)->IntersectSegment({-5, 1, 3}, {-5, 1, -1}, &t, nullptr, nullptr, MAPOBJ_FACE_TESTED), c.hit)
        << c.fraction;
    EXPECT_FLOAT_EQ(t, c.t);
    if (c.hit) {
      ASSERT_EQ(QueryBatchAt(0).triangleCount, 1);
      EXPECT_LT(QueryBatchAt(0).faceAttrs[0], kCeiling);
    }
  }
  ExpectNoMarks();
}

TEST_P(MapObjGroupQueryTest, AZeroLengthSegmentHitsNothing) {
  float t = 1;
  // The point lies on the floor itself, at z = 0, and still gives no hit and leaves the fraction
  // alone.
  EXPECT_FALSE(Room(kWest)->IntersectSegment({-5, 0, 0}, {-5, 0, 0}, &t, nullptr, nullptr, MAPOBJ_FACE_TESTED));
  EXPECT_EQ(t, 1.0f);
}

TEST_P(MapObjGroupQueryTest, TheVolumeKeepsFacesWithinItsMargin) {
  // Outward planes around x -6..-4, y -1..1, z from zMin to 1.
  for (float zMin : {0.019f, 0.02f}) {
    CWorldQueryHull hull;
    // A point is inside where normal * p + d is at most 0: here -x - 6 <= 0, which means x >= -6.
    hull.planes[0] = {{-1, 0, 0}, -6};
    hull.planes[1] = {{1, 0, 0}, 4};
    hull.planes[2] = {{0, -1, 0}, -1};
    hull.planes[3] = {{0, 1, 0}, -1};
    hull.planes[4] = {{0, 0, -1}, zMin};
    hull.planes[5] = {{0, 0, 1}, -1};
    hull.box = CAaBox({-6, -1, zMin}, {-4, 1, 1});
    QueryBatchReset();
    bool found = Room(kWest)->QueryFacesVolume(hull, nullptr, nullptr, MAPOBJ_FACE_TESTED);
    // The floor at z = 0 lies zMin below the hull's bottom plane. At 0.019 it is still within the
    // margin, at 0.02 it is not.
    EXPECT_EQ(found, zMin < 0.0194f) << zMin;
    if (found) {
      EXPECT_EQ(Faces(), (std::vector<uint16_t>{kFloor, kFloor + 1}));
    }
  }
}

TEST_P(MapObjGroupQueryTest, PickingThroughThePortalHitsTheEastFarWall) {
  CMapObjSegmentHit hit;
  // The record starts with all bits set so that the flags of 0 checked below must have been
  // written by the query.
  MOPOLY face = {0xFF, 0xFF};
  float t = 1;
  ASSERT_TRUE(m_obj.IntersectSegment(nullptr, nullptr, {-8, 1, 1}, {12, 1, 1}, CWorld::WQF_mapObjCollision, 0, &t, &hit,
                                     &face, true));
  // The segment runs 20 units from x = -8 and meets the wall at x = 10, after 18 of them: 18 / 20
  // = 0.9.
  EXPECT_FLOAT_EQ(t, 0.9f);
  EXPECT_EQ(hit.groupIndex, uint32_t(kEast));
  EXPECT_EQ(hit.group, Room(kEast));
  EXPECT_TRUE(hit.polyIndex == kFarWall || hit.polyIndex == kFarWall + 1);
  EXPECT_EQ(face.flags, 0);
  ASSERT_EQ(g_queryBatchList.nBatches, 1u);
  EXPECT_EQ(QueryBatchAt(0).faceAttrs[0], hit.polyIndex);
  // Exterior groups left out by the group mask: nothing in the west room's way.
  t = 1;
  EXPECT_FALSE(
      m_obj.IntersectSegment(nullptr, nullptr, {-8, 1, 1}, {12, 1, 1}, 0, MOGP_EXTERIOR, &t, nullptr, nullptr, false));
  EXPECT_EQ(t, 1.0f);
}

TEST_P(MapObjGroupQueryTest, TheWalkableFlagMasksFacesForPickingOnly) {
  for (uint32_t f = 0; f < kFaceCount; ++f) Room(kWest)->m_polyList[f].flags = MAPOBJ_FACE_NO_WALKABLE;
  float t = 1;
  EXPECT_FALSE(m_obj.IntersectSegment(nullptr, nullptr, {-5, 1, 3}, {-5, 1, -1}, CWorld::WQF_walkable, 0, &t, nullptr,
                                      nullptr, false));
  // The same segment and flag do hit here, as this entry does not turn the walkable flag into a
  // face mask. The miss above left t at 1, so the whole segment is tried.
  EXPECT_TRUE(m_obj.IntersectSegmentGroups({-5, 1, 3}, {-5, 1, -1}, &t, nullptr, nullptr, CWorld::WQF_walkable));
  EXPECT_FLOAT_EQ(t, 0.75f);
}

TEST_P(MapObjGroupQueryTest, TheObjectsBoxQueryAsksEachRoomItsBoxMeets) {
  // The box straddles x = 0, where the rooms meet, and gets one batch from each. The later box at
  // x 5..6 lies in the east room alone.
  ASSERT_TRUE(m_obj.QueryFaces(CAaBox({-1, -1, -0.5f}, {1, 1, 0.5f}), nullptr, nullptr, 0));
  ASSERT_EQ(g_queryBatchList.nBatches, 2u);
  EXPECT_EQ(Faces(0), (std::vector<uint16_t>{kFloor, kFloor + 1}));
  EXPECT_EQ(Faces(1), (std::vector<uint16_t>{kFloor, kFloor + 1}));
  QueryBatchReset();
  ASSERT_TRUE(m_obj.QueryFaces(CAaBox({5, -1, -0.5f}, {6, 1, 0.5f}), nullptr, nullptr, 0));
  EXPECT_EQ(g_queryBatchList.nBatches, 1u);
}

TEST_P(MapObjGroupQueryTest, TheWorldReachesTheQueriesThroughItsEntries) {
  float t = 1;
  ASSERT_TRUE(MapObjGroupIntersectSegment(Room(kWest), {-5, 1, 3}, {-5, 1, -1}, &t, MAPOBJ_FACE_NO_COLLISION));
  EXPECT_FLOAT_EQ(t, 0.75f);
  QueryBatchReset();
  EXPECT_TRUE(MapObjQueryBatches(&m_obj, nullptr, nullptr, CAaBox({5, -1, -0.5f}, {6, 1, 0.5f}), 0, nullptr));
  t = 1;
  EXPECT_TRUE(MapObjIntersectSegment(&m_obj, nullptr, nullptr, {5, 1, 3}, {5, 1, -1}, 0, 0, &t, nullptr, false));
}

// The cache keys leaves by address: a group read again (its image likely where the
// old one was) must not answer from the old image's entries.
TEST_P(MapObjGroupQueryTest, AGroupReadAgainAnswersFromItsNewImage) {
  CAaBox nearFloor({-6, -1, -0.5f}, {-4, 1, 0.5f});
  ASSERT_TRUE(Room(kWest)->QueryFaces(nearFloor, nullptr, nullptr, MAPOBJ_FACE_TESTED));
  Room(kWest)->Unload();
  WmoRootRec root = MapTwoRoomRoot();
  WmoGroupRec raised = MapTwoRoomGroup(root, kWest);
  // The floor is now at z = 2 and the box ends at 0.5, so a face found below could only come from
  // the old image.
  for (WmoVec3& v : raised.vertices) v.z += 2;
  ASSERT_TRUE(MapObjTestReadGroup(&m_obj, kWest, MapWriteWmoGroup(raised)));
  QueryBatchReset();
  EXPECT_FALSE(Room(kWest)->QueryFaces(nearFloor, nullptr, nullptr, MAPOBJ_FACE_TESTED));
}

// A copy of the first floor face listed after it: hit at the same distance, the later
// one is kept.
TEST_P(MapObjGroupQueryTest, OfTwoFacesHitAtOneDistanceTheLaterTestedIsKept) {
  WmoRootRec root = MapTwoRoomRoot();
  WmoGroupRec twin = MapTwoRoomGroup(root, kWest);
  // The new face needs its own three indices, a batch count that covers them and a rebuilt BSP.
  // Without the rebuild no leaf would list the face.
  twin.faces.push_back(twin.faces[kFloor]);
  twin.indices.insert(twin.indices.end(), twin.indices.begin(), twin.indices.begin() + 3);
  twin.batches[0].indexCount = uint16_t(twin.indices.size());
  MapWmoBuildBsp(&twin, 6);
  Room(kWest)->Unload();
  ASSERT_TRUE(MapObjTestReadGroup(&m_obj, kWest, MapWriteWmoGroup(twin)));
  QueryBatchReset();
  float t = 1;
  // (-8, 1) lies in the first floor face, away from its edges.
  ASSERT_TRUE(Room(kWest)->IntersectSegment({-8, 1, 3}, {-8, 1, -1}, &t, nullptr, nullptr, MAPOBJ_FACE_TESTED));
  // The room had faces 0 to kFaceCount - 1, so the added copy has the index kFaceCount.
  EXPECT_EQ(QueryBatchAt(0).faceAttrs[0], kFaceCount);
}

// Each TEST_P above runs twice, without the cache and with it.
INSTANTIATE_TEST_SUITE_P(Cache, MapObjGroupQueryTest, ::testing::Bool());

// 32 rooms met by one box: 31 batches and the overflow bit.
TEST(MapObjGroupQuery, HitsIn32GroupsStore31BatchesAndOverflow) {
  WmoRootRec root = MapTwoRoomRoot();
  // All 32 groups share the west room's box, so the one query box meets every one of them.
  root.groups.assign(32, root.groups[kWest]);
  CMapObj obj;
  ASSERT_TRUE(MapObjTestReadRoot(&obj, MapWriteWmoRoot(root)));
  for (uint32_t i = 0; i < 32; ++i) {
    WmoGroupRec g = MapTwoRoomGroup(root, kWest);
    g.firstPortalRef = 0;
    ASSERT_TRUE(MapObjTestReadGroup(&obj, i, MapWriteWmoGroup(g)));
  }
  QueryBatchReset();
  // The query still reports success when a batch is dropped; the overflow bit is what tells a
  // caller that the list is incomplete.
  EXPECT_TRUE(obj.QueryFaces(CAaBox({-6, -1, -0.5f}, {-4, 1, 0.5f}), nullptr, nullptr, 0));
  EXPECT_EQ(g_queryBatchList.nBatches, 31u);
  EXPECT_EQ(g_queryBatchList.queryOverflow & QUERY_OVERFLOW, QUERY_OVERFLOW);
}

// The sample's hut: a camera 5.55 behind a player who stands 1.5 outside the shell's
// wall, facing away, meets the wall, and so does the box its near plane sweeps.
TEST(MapObjGroupQuery, TheSampleHutsWallStopsTheCameraBehindAPlayer) {
  std::vector<MapFile> files = MapSampleHutFiles();
  CMapObj hut;
  ASSERT_TRUE(MapObjTestReadRoot(&hut, files[0].bytes));
  for (uint32_t g = 0; g < 2; ++g) ASSERT_TRUE(MapObjTestReadGroup(&hut, g, files[g + 1].bytes));
  const float y = kMapSampleHutHalfWidth + 1.5f;
  CMapObjSegmentHit hit;
  float t = 1;
  QueryBatchReset();
  ASSERT_TRUE(
      hut.IntersectSegment(nullptr, nullptr, {0, y, 1.6f}, {0, y - 5.55f, 1.6f}, 0x151, 0, &t, &hit, nullptr, false));
  // The fraction times the length gives the distance travelled: 1.5 of 5.55 units, a fraction of
  // about 0.27.
  EXPECT_NEAR(t * 5.55f, 1.5f, 1e-4f);
  EXPECT_EQ(hit.groupIndex, 0u);
  QueryBatchReset();
  // The box reaches from 0.1 inside the wall plane out to the player.
  EXPECT_TRUE(
      hut.QueryFaces(CAaBox({-0.2f, kMapSampleHutHalfWidth - 0.1f, 1.4f}, {0.2f, y, 1.8f}), nullptr, nullptr, 0x161));
}

}  // namespace
