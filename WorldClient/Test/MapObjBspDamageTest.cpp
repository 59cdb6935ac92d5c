// Damaged copies of the two-room object: named faults in the trees, references, liquid
// and portals, every truncation, and a thousand copies with bytes flipped inside those
// chunks. Each is read or refused, never more; a read group then answers the three
// face queries with and without the BSP node cache.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "MapObjGroupQuery.h"
#include "MapObjQueryFixture.h"
#include "WorldQuery.h"

using NQuorrel::C3Vector;
using NQuorrel::CAaBox;
using namespace TwoRoomWmo;

namespace {

// Queries over the whole group and past it: every leaf is walked.
void QueryEverything(CMapObjGroup* g) {
  std::vector<uint8_t> flags;
  for (uint32_t f = 0; f < g->m_polyCount; ++f) flags.push_back(g->m_polyList[f].flags);
  QueryBatchReset();
  CAaBox box({-20, -20, -20}, {20, 20, 20});
  g->QueryFaces(box, nullptr, nullptr, MAPOBJ_FACE_TESTED);
  float t = 1;
  g->IntersectSegment({-20, -3, 1}, {20, 4, 3}, &t, nullptr, nullptr, MAPOBJ_FACE_TESTED);
  t = 1;
  g->IntersectSegment({-5, 1, 10}, {-5, 1, -10}, &t, nullptr, nullptr, MAPOBJ_FACE_TESTED);
  CWorldQueryHull hull;
  for (uint32_t a = 0; a < 3; ++a) {
    C3Vector n;
    n[a] = 1;
    hull.planes[2 * a] = {n, -20};
    hull.planes[2 * a + 1] = {-n, -20};
  }
  hull.box = box;
  g->QueryFacesVolume(hull, nullptr, nullptr, MAPOBJ_FACE_TESTED);
  // The queries leave the faces' flags as they found them.
  for (uint32_t f = 0; f < g->m_polyCount; ++f) {
    EXPECT_EQ(g->m_polyList[f].flags, flags[f]);
  }
}

// Reads the root and room's image; queries the room when it is read, once without
// and once with the cache. Answers whether the room was read.
bool ReadAndQuery(const MapObjBytes& root, int room, const MapObjBytes& group) {
  CMapObj o;
  if (!MapObjTestReadRoot(&o, root)) {
    return false;
  }
  if (!MapObjTestReadGroup(&o, uint32_t(room), group)) {
    EXPECT_EQ(o.m_groupPtrList[room]->m_bsp.m_nodeCount, 0u);
    return false;
  }
  QueryEverything(o.m_groupPtrList[room]);
  BspNodeCacheCreate();
  QueryEverything(o.m_groupPtrList[room]);
  QueryEverything(o.m_groupPtrList[room]);
  BspNodeCacheDestroy();
  return true;
}

WmoBspNodeRec Node(const WmoGroupRec& g, size_t i) {
  const std::array<uint8_t, 16>& b = g.bspNodes[i];
  WmoBspNodeRec n;
  n.flags = uint16_t(b[0] | b[1] << 8);
  n.lowerChild = uint16_t(b[2] | b[3] << 8);
  n.upperChild = uint16_t(b[4] | b[5] << 8);
  n.faceCount = uint16_t(b[6] | b[7] << 8);
  memcpy(&n.faceStart, &b[8], 4);
  memcpy(&n.split, &b[12], 4);
  return n;
}

// The first leaf and the first interior node of a room's tree.
size_t FirstNode(const WmoGroupRec& g, bool leaf) {
  for (size_t i = 0; i < g.bspNodes.size(); ++i) {
    if (bool(Node(g, i).flags & 0x4) == leaf) return i;
  }
  return 0;
}

void EditNode(WmoGroupRec& g, bool leaf, const std::function<void(WmoBspNodeRec&)>& edit) {
  size_t i = FirstNode(g, leaf);
  WmoBspNodeRec n = Node(g, i);
  edit(n);
  g.bspNodes[i] = MapWmoBspNode(n);
}

TEST(MapObjBspDamage, NamedFaultsAreRefused) {
  struct Case {
    const char* what;
    int room;
    std::function<void(WmoRootRec&)> root;
    std::function<void(WmoGroupRec&)> group;
  };
  const Case cases[] = {
      {"child past the nodes", kWest, nullptr,
       [](WmoGroupRec& g) {
         EditNode(g, false, [&](WmoBspNodeRec& n) { n.upperChild = uint16_t(g.bspNodes.size()); });
       }},
      {"child naming the root", kWest, nullptr,
       [](WmoGroupRec& g) { EditNode(g, false, [](WmoBspNodeRec& n) { n.lowerChild = 0; }); }},
      {"children naming one node", kEast, nullptr,
       [](WmoGroupRec& g) { EditNode(g, false, [](WmoBspNodeRec& n) { n.upperChild = n.lowerChild; }); }},
      {"leaf range past the list", kWest, nullptr,
       [](WmoGroupRec& g) { EditNode(g, true, [&](WmoBspNodeRec& n) { n.faceStart = uint32_t(g.bspFaces.size()); }); }},
      {"leaf count past the list", kEast, nullptr,
       [](WmoGroupRec& g) { EditNode(g, true, [](WmoBspNodeRec& n) { n.faceCount = 0xFFFF; }); }},
      {"face past the faces", kWest, nullptr, [](WmoGroupRec& g) { g.bspFaces[0] = kFaceCount; }},
      {"face past the indices", kWest, nullptr,
       [](WmoGroupRec& g) {
         g.indices.resize(g.indices.size() - 1);
         g.batches[0].indexCount = uint16_t(g.indices.size());
       }},
      {"light reference past the lights", kWest, nullptr, [](WmoGroupRec& g) { g.lightRefs[0] = 1; }},
      {"doodad reference past the doodads", kWest, nullptr,
       [](WmoGroupRec& g) {
         g.doodadRefs = {0, 7};
       }},
      {"liquid grid past the chunk", kEast, nullptr, [](WmoGroupRec& g) { g.liquid.xverts = 0x10000; }},
      {"liquid tiles past the grid", kEast, nullptr, [](WmoGroupRec& g) { g.liquid.xtiles = 3; }},
      {"portal vertices past the list", kWest, [](WmoRootRec& r) { r.portals[0].vertexCount = 5; }, nullptr},
      {"portal start past the list", kWest, [](WmoRootRec& r) { r.portals[0].firstVertex = 0xFFFF; }, nullptr},
  };
  for (const Case& c : cases) {
    WmoRootRec root = MapTwoRoomRoot();
    WmoGroupRec group = MapTwoRoomGroup(root, c.room);
    ASSERT_TRUE(ReadAndQuery(MapWriteWmoRoot(root), c.room, MapWriteWmoGroup(group))) << c.what;
    if (c.root) c.root(root);
    if (c.group) c.group(group);
    EXPECT_FALSE(ReadAndQuery(MapWriteWmoRoot(root), c.room, MapWriteWmoGroup(group))) << c.what;
  }
}

TEST(MapObjBspDamage, EveryTruncatedRoomIsReadOrRefused) {
  WmoRootRec rec = MapTwoRoomRoot();
  MapObjBytes root = MapWriteWmoRoot(rec);
  for (int room : {kWest, kEast}) {
    MapObjBytes group = MapWriteWmoGroup(MapTwoRoomGroup(rec, room));
    for (size_t size = 0; size < group.size(); ++size) {
      ReadAndQuery(root, room, MapObjBytes(group.begin(), group.begin() + long(size)));
    }
  }
}

// The byte range of each chunk of tags in an image, sub-chunks of MOGP included.
std::vector<std::pair<size_t, size_t>> ChunkRanges(const MapObjBytes& image, size_t first,
                                                   const std::vector<std::string>& tags) {
  std::vector<std::pair<size_t, size_t>> ranges;
  for (size_t at = first; at + 8 <= image.size();) {
    std::string tag(image.rbegin() + long(image.size() - at - 4), image.rbegin() + long(image.size() - at));
    uint32_t size;
    memcpy(&size, &image[at + 4], 4);
    for (const std::string& t : tags) {
      if (t == tag) ranges.push_back({at, std::min(image.size(), at + 8 + size)});
    }
    at += 8 + size;
  }
  return ranges;
}

uint32_t Next(uint32_t* state) {
  *state = *state * 1664525u + 1013904223u;
  return *state >> 8;
}

MapObjBytes Flipped(const MapObjBytes& image, const std::vector<std::pair<size_t, size_t>>& ranges, uint32_t* state) {
  MapObjBytes copy = image;
  uint32_t flips = 1 + Next(state) % 4;
  for (uint32_t i = 0; i < flips; ++i) {
    const auto& range = ranges[Next(state) % ranges.size()];
    size_t at = range.first + Next(state) % (range.second - range.first);
    // Whole bytes as often as single bits: counts and indices jump far.
    copy[at] = Next(state) % 2 ? uint8_t(Next(state)) : uint8_t(copy[at] ^ (1u << (Next(state) % 8)));
  }
  return copy;
}

TEST(MapObjBspDamage, RoomsFlippedInTheirTreesReferencesAndLiquidAreReadOrRefused) {
  WmoRootRec rec = MapTwoRoomRoot();
  MapObjBytes root = MapWriteWmoRoot(rec);
  uint32_t state = 42;
  int read = 0;
  for (int room : {kWest, kEast}) {
    MapObjBytes group = MapWriteWmoGroup(MapTwoRoomGroup(rec, room));
    auto ranges = ChunkRanges(group, 88, {"MOBN", "MOBR", "MOLR", "MODR", "MLIQ", "MOVI", "MOPY"});
    ASSERT_GE(ranges.size(), room == kWest ? 6u : 5u);
    for (int i = 0; i < 500; ++i) {
      read += ReadAndQuery(root, room, Flipped(group, ranges, &state));
    }
  }
  // Some copies survive, so the queries ran over damaged but accepted data.
  EXPECT_GT(read, 0);
}

TEST(MapObjBspDamage, RootsFlippedInTheirPortalsAreReadOrRefused) {
  WmoRootRec rec = MapTwoRoomRoot();
  MapObjBytes root = MapWriteWmoRoot(rec);
  MapObjBytes group = MapWriteWmoGroup(MapTwoRoomGroup(rec, kWest));
  auto ranges = ChunkRanges(root, 12, {"MOPV", "MOPT", "MOPR", "MOGI"});
  ASSERT_EQ(ranges.size(), 4u);
  uint32_t state = 7;
  for (int i = 0; i < 300; ++i) {
    ReadAndQuery(Flipped(root, ranges, &state), kWest, group);
  }
}

}  // namespace
