// The portal a segment crosses first and the minimap tiles reachable through portals,
// over MapWriter's two-room object (West interior, East exterior, one portal at x = 0).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "MapObj.h"
#include "MapObjRead.h"
#include "SMem.h"
#include "TwoRoomWmo.h"

namespace {

using NQuorrel::C3Vector;
using TwoRoomWmo::kEast;
using TwoRoomWmo::kWest;

class MapObjCrossingTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_root = MapTwoRoomRoot();
    for (int room = 0; room < 2; ++room) m_rooms[room] = MapTwoRoomGroup(m_root, room);
  }
  static uint8_t* Copy(const std::vector<uint8_t>& bytes) {
    auto* image = static_cast<uint8_t*>(SMemAlloc(uint32_t(bytes.size()), __FILE__, __LINE__));
    memcpy(image, bytes.data(), bytes.size());
    return image;
  }
  // Reads the root and the rooms whose bit is set in rooms.
  void Load(uint32_t rooms = 3) {
    std::vector<uint8_t> bytes = MapWriteWmoRoot(m_root);
    m_obj->m_image = Copy(bytes);
    m_obj->m_imageSize = uint32_t(bytes.size());
    ASSERT_TRUE(ReadMapObjRoot(m_obj.get(), nullptr));
    for (uint32_t room = 0; room < 2; ++room) {
      if (!(rooms & (1u << room))) continue;
      bytes = MapWriteWmoGroup(m_rooms[room]);
      CMapObjGroup* group = m_obj->m_groupPtrList[room];
      group->m_image = Copy(bytes);
      group->m_imageSize = uint32_t(bytes.size());
      ASSERT_TRUE(ReadMapObjGroup(group, {true, false}, nullptr));
    }
  }
  std::vector<std::vector<int32_t>> Collect(uint32_t from, const NQuorrel::CAaBox& box, bool* reached) {
    MAPOBJMINIMAPQUAD quads[8];
    uint32_t count = 0;
    *reached = m_obj->CollectMinimapQuads(from, box, quads, 8, &count);
    std::vector<std::vector<int32_t>> out;
    for (uint32_t i = 0; i < count; ++i) out.push_back({quads[i].groupIndex, quads[i].column, quads[i].row});
    return out;
  }

  WmoRootRec m_root;
  WmoGroupRec m_rooms[2];
  std::unique_ptr<CMapObj> m_obj{new CMapObj()};
};

using Quads = std::vector<std::vector<int32_t>>;

}  // namespace

TEST_F(MapObjCrossingTest, TheSideOfTheStartNamesTheGroupLeft) {
  for (uint32_t rooms : {1u, 2u, 3u}) {
    SCOPED_TRACE(rooms);
    m_obj.reset(new CMapObj());
    Load(rooms);
    uint32_t groups[2] = {9, 9};
    float f = 1.0f;
    // From the east room (the plane's positive side) into the west.
    ASSERT_TRUE(m_obj->IntersectPortals(C3Vector(5, 1, 2), C3Vector(-5, 1, 2), &f, groups));
    EXPECT_FLOAT_EQ(f, 0.5f);
    EXPECT_EQ(groups[0], uint32_t(kEast));
    EXPECT_EQ(groups[1], uint32_t(kWest));
    f = 1.0f;
    ASSERT_TRUE(m_obj->IntersectPortals(C3Vector(-5, 1, 2), C3Vector(5, 1, 2), &f, groups));
    EXPECT_EQ(groups[0], uint32_t(kWest));
    EXPECT_EQ(groups[1], uint32_t(kEast));
    // The crossing lies past the part of the segment asked about.
    f = 0.4f;
    EXPECT_FALSE(m_obj->IntersectPortals(C3Vector(-5, 1, 2), C3Vector(5, 1, 2), &f, groups));
    EXPECT_EQ(f, 0.4f);
  }
}

TEST_F(MapObjCrossingTest, SegmentsBesideThePortalOrWithoutLengthCrossNothing) {
  Load();
  uint32_t groups[2] = {9, 9};
  float f = 1.0f;
  // Above the portal's top edge, though inside both boxes' extent in x.
  EXPECT_FALSE(m_obj->IntersectPortals(C3Vector(5, 1, 4.5f), C3Vector(-5, 1, 4.5f), &f, groups));
  EXPECT_FALSE(m_obj->IntersectPortals(C3Vector(5, 1, 2), C3Vector(5, 1, 2), &f, groups));
  EXPECT_EQ(groups[0], 9u);
}

// A damaged portal of more than 12 vertices is never crossed.
TEST_F(MapObjCrossingTest, PortalsOfMoreThanTwelveVerticesAreNotCrossed) {
  m_root.portalVertices.resize(13, {0, 0, 2});
  m_root.portals[0].vertexCount = 13;
  Load();
  uint32_t groups[2] = {9, 9};
  float f = 1.0f;
  EXPECT_FALSE(m_obj->IntersectPortals(C3Vector(5, 1, 2), C3Vector(-5, 1, 2), &f, groups));
}

TEST_F(MapObjCrossingTest, MinimapQuadsOfTheInteriorGroupsReached) {
  Load();
  bool reached = false;
  // The west room's 10 yards: a 32-texel tile, one quad of 16 yards.
  EXPECT_EQ(Collect(kWest, {{-6, -1, 0}, {-4, 1, 4}}, &reached), (Quads{{kWest, 0, 0}}));
  EXPECT_TRUE(reached);
  // From the exterior room (no quads of its own): through the portal only when the
  // box reaches the portal's x.
  EXPECT_EQ(Collect(kEast, {{-1, -1, 0}, {5, 1, 4}}, &reached), (Quads{{kWest, 0, 0}}));
  EXPECT_TRUE(reached);
  EXPECT_EQ(Collect(kEast, {{1, -1, 0}, {5, 1, 4}}, &reached), Quads{});
  EXPECT_TRUE(reached);
  // A start group whose box the query misses is not visited.
  EXPECT_EQ(Collect(kWest, {{20, 20, 0}, {21, 21, 4}}, &reached), Quads{});
  EXPECT_FALSE(reached);
}

TEST_F(MapObjCrossingTest, AGroup256YardsWideHasTwoColumnsOf128) {
  m_root.groups[kWest].box.min.x = -256;
  m_rooms[kWest].box.min.x = -256;
  Load();
  bool reached = false;
  EXPECT_EQ(Collect(kWest, {{-300, -1, 0}, {-1, 1, 4}}, &reached), (Quads{{kWest, 0, 0}, {kWest, 1, 0}}));
  // The second column starts 128 yards in.
  EXPECT_EQ(Collect(kWest, {{-127.5f, -1, 0}, {-1, 1, 4}}, &reached), (Quads{{kWest, 1, 0}}));
  // The exterior room's box misses the query: its walk reaches nothing.
  EXPECT_EQ(Collect(kEast, {{-300, -1, 0}, {-1, 1, 4}}, &reached), Quads{});
  EXPECT_FALSE(reached);
}
