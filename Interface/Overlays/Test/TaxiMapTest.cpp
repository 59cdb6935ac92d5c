/*
 * Tests the flight map: fitting its view rectangle, looking up path costs, and setting up a
 * continent's image, route lines and node states. Small node and path tables are built in memory
 * and loaded once per process, while map images are written to the fixture's install folder as
 * each test needs them. Setup calls within a test build on each other, because the module
 * remembers which continent's image it holds. System messages are collected in g_messages so that
 * a failed read can be checked by its text.
 */
#include "TaxiMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "TestClientDB.h"
#include "TestTextureDevice.h"

namespace {

// Half the side of the map: a view from -K to K on both axes gives texture coordinates 0 to 1.
const float K = TAXI_MAP_EXTENT;

struct Node {
  int32_t id, map;
  float x, y;
};
// Nodes 1-3 on continent 1, 5 on continent 2; node 4 is missing.
const Node kNodes[] = {{1, 1, 0.0f, 0.0f}, {2, 1, 1000.0f, -500.0f}, {3, 1, -2000.0f, 3000.0f}, {5, 2, 10.0f, 20.0f}};
struct Path {
  int32_t id, from, to, cost;
};
// 1 -> 2 twice (the first wins), both ways between 1 and 2, one path through node 64.
const Path kPaths[] = {{1, 1, 2, 10}, {2, 2, 1, 12}, {3, 2, 3, 7}, {4, 1, 2, 99}, {5, 64, 5, 3}, {6, 1, 5, 4}};

template <class Rec>
void Load(KelClientDB<Rec>& table, const dbtest::KdbcWriter& w) {
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_TRUE(table.LoadFrom(&file));
}

void LoadTables() {
  // The tables are global and shared by the tests. Both are filled in the same pass, so checking
  // the nodes alone is enough.
  if (g_taxiNodesDB.IsLoaded()) return;
  dbtest::KdbcWriter nodes(TaxiNodesRec::kColumnKinds);
  for (const Node& n : kNodes) {
    nodes.Row().I32(n.id).I32(n.map).F32(n.x).F32(n.y).F32(0.0f);
    // Each row has to supply a value for every column in the order of kColumnKinds, including
    // those that stay empty here.
    for (int s = 0; s < 8; ++s) nodes.Str("");
    nodes.I32(0);
  }
  Load(g_taxiNodesDB, nodes);
  dbtest::KdbcWriter paths(TaxiPathRec::kColumnKinds);
  for (const Path& p : kPaths) paths.Row().I32(p.id).I32(p.from).I32(p.to).I32(p.cost);
  Load(g_taxiPathDB, paths);
}

uint64_t Bits(std::initializer_list<int32_t> ids) {
  uint64_t mask = 0;
  // Node ids start at 1 and id 1 is bit 0, so {1, 2, 3} gives 0x7. Ids must lie in 1..64; 0 would
  // shift by a negative count.
  for (int32_t id : ids) mask |= uint64_t(1) << (id - 1);
  return mask;
}

std::vector<std::string> g_messages;

class TaxiMapTest : public TextureDeviceFixture {
protected:
  void SetUp() override {
    TextureDeviceFixture::SetUp();
    LoadTables();
    SysMsgSetCallback([](const char* text, uint32_t) { g_messages.push_back(text); });
    g_messages.clear();
    TaxiMapInitialize();
  }
  void TearDown() override {
    TaxiMapShutdown();
    SysMsgSetCallback(nullptr);
    TextureDeviceFixture::TearDown();
  }
  // A map image of one colour (b, g, r, a bytes).
  void WriteImage(int32_t mapId, uint16_t size, uint8_t blue) {
    TgaSpec tga;
    tga.width = tga.height = size;
    tga.depth = 32;
    // 8 alpha bits, with the rows stored from the top down.
    tga.descriptor = 0x28;
    for (uint32_t i = 0; i < uint32_t(size) * size; ++i) tga.data.insert(tga.data.end(), {blue, 0x20, 0x30, 0xFF});
    char name[64];
    // The number is padded to two digits, so map 1 becomes TaxiMap01.tga.
    snprintf(name, sizeof(name), "Data/Textures/TaxiMaps/TaxiMap%02d.tga", mapId);
    m_install.Write(name, TgaBytes(tga));
  }
  static TAXIRECT Rect(float minY, float minX, float maxY, float maxX) { return TAXIRECT{minY, minX, maxY, maxX}; }
};

TEST_F(TaxiMapTest, SquaringAndFitting) {
  struct Case {
    TAXIRECT in;
    TAXIRECT out;
  } cases[] = {
      {Rect(0, 0, 100, 40), Rect(0, -30, 100, 70)},
      {Rect(0, 0, 40, 100), Rect(-30, 0, 70, 100)},
      {Rect(0, 0, 50, 50), Rect(0, 0, 50, 50)},
      {Rect(0, K - 100, 200, K + 100), Rect(0, K - 200, 200, K)},
      {Rect(-K - 50, 0, -K + 150, 200), Rect(-K, 0, -K + 200, 200)},
  };
  // The short side grows evenly about its middle: 40 against 100 lacks 60, so 0..40 becomes
  // -30..70. A square that crosses the map's edge is then shifted back whole: K-100..K+100 moves
  // by 100 to K-200..K.
  for (const Case& c : cases) {
    TAXIRECT r = c.in;
    TaxiMapFitRect(&r);
    EXPECT_FLOAT_EQ(r.minY, c.out.minY);
    EXPECT_FLOAT_EQ(r.minX, c.out.minX);
    EXPECT_FLOAT_EQ(r.maxY, c.out.maxY);
    EXPECT_FLOAT_EQ(r.maxX, c.out.maxX);
  }
}

TEST_F(TaxiMapTest, PathsAndCosts) {
  struct Case {
    int32_t from, to;
    uint32_t cost;
  } cases[] = {{1, 2, 10}, {2, 1, 12}, {2, 3, 7}, {3, 2, 0}, {5, 0, 0}, {64, 5, 0}, {1, 5, 4}, {-1, 2, 0}};
  // 64 to 5 costs 0 although the table has a row for it, while 1 to 5 returns its 4 even though
  // the two nodes lie on different continents.
  for (const Case& c : cases) {
    EXPECT_EQ(TaxiMapGetPathCost(c.from, c.to), c.cost) << c.from << "->" << c.to;
    // A cost of 0 doubles as "no path", so the two functions must agree.
    EXPECT_EQ(TaxiMapPathExists(c.from, c.to), c.cost ? 1 : 0) << c.from << "->" << c.to;
  }
}

TEST_F(TaxiMapTest, SetupReadsTheContinentOnceAndDrawsEachPairOnce) {
  WriteImage(1, 512, 0x10);
  TAXIRECT r = Rect(-K, -K, K, K);
  ASSERT_EQ(TaxiMapSetup(1, Bits({1, 2, 3}), Bits({1, 2, 3, 5}), &r), 1);
  // The bytes 10 20 30 FF read as one little-endian value with alpha on top.
  EXPECT_EQ(TaxiMapGetImage()[0], 0xFF302010u);
  const TAXITEXCOORDS t = TaxiMapGetTexCoords();
  EXPECT_NEAR(t.top, 0.0f, 1e-6f);
  EXPECT_NEAR(t.left, 0.0f, 1e-6f);
  EXPECT_NEAR(t.bottom, 1.0f, 1e-6f);
  EXPECT_NEAR(t.right, 1.0f, 1e-6f);
  // 1-2 once for both directions, 2-3; node 5 lies on another continent.
  uint32_t count = 0;
  const TAXILINE* lines = TaxiMapGetLines(&count);
  ASSERT_EQ(count, 2u);
  EXPECT_FLOAT_EQ(lines[0].x1, 0.0f);
  EXPECT_FLOAT_EQ(lines[0].x2, 1000.0f);
  // The second line runs from node 2 (y -500) to node 3 (y 3000).
  EXPECT_FLOAT_EQ(lines[1].y1, -500.0f);
  EXPECT_FLOAT_EQ(lines[1].y2, 3000.0f);

  struct State {
    int32_t id, state;
  } states[] = {{1, TAXI_NODE_CURRENT}, {2, TAXI_NODE_REACHABLE}, {3, TAXI_NODE_REACHABLE},
                {5, TAXI_NODE_NONE},    {4, TAXI_NODE_NONE},      {63, TAXI_NODE_NONE}};
  for (const State& s : states) EXPECT_EQ(TaxiMapGetNodeState(s.id), s.state) << s.id;
  r = Rect(-K, -K, K, K);
  // Node 4 is in both masks and comes out reachable, node 3 only in the second and comes out
  // distant. Node 4 has no table row, so its state rests on the mask bits alone.
  ASSERT_EQ(TaxiMapSetup(2, Bits({4}), Bits({3, 4}), &r), 1);
  EXPECT_EQ(TaxiMapGetNodeState(2), TAXI_NODE_CURRENT);
  EXPECT_EQ(TaxiMapGetNodeState(4), TAXI_NODE_REACHABLE);
  EXPECT_EQ(TaxiMapGetNodeState(3), TAXI_NODE_DISTANT);

  // The same continent is not read again; a single bit leaves no line.
  WriteImage(1, 512, 0x77);
  r = Rect(-K, -K, K, K);
  ASSERT_EQ(TaxiMapSetup(1, 0, Bits({2}), &r), 1);
  // The file now holds blue 0x77; the old 0x10 shows that the stored image was kept.
  EXPECT_EQ(TaxiMapGetImage()[0], 0xFF302010u);
  TaxiMapGetLines(&count);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(TaxiMapCreateRouteModel(100.0f, 100.0f), nullptr);
}

// A failed read is not remembered: the image is read again once it can be.
TEST_F(TaxiMapTest, AWrongSizeFailsAndIsReadAgain) {
  WriteImage(1, 256, 0x10);
  TAXIRECT r = Rect(0, 0, 10, 10);
  EXPECT_EQ(TaxiMapSetup(1, 0, 0, &r), 0);
  // The wanted width and height come first in the message, then those found in the file.
  EXPECT_EQ(g_messages, std::vector<std::string>{"TAXIMAPFILEWRONGSIZE|Textures\\TaxiMaps\\TaxiMap01|512|512|256|256"});
  // Opaque magenta fills the store after a failure, so no stale map remains.
  EXPECT_EQ(TaxiMapGetImage()[0], 0xFFFF00FFu);
  WriteImage(1, 512, 0x10);
  EXPECT_EQ(TaxiMapSetup(1, 0, 0, &r), 1);
  EXPECT_EQ(TaxiMapGetImage()[0], 0xFF302010u);
  // A node the table lacks fails and leaves the store magenta.
  EXPECT_EQ(TaxiMapSetup(4, 0, 0, &r), 0);
  EXPECT_EQ(TaxiMapGetImage()[0], 0xFFFF00FFu);
  // The failure also made the module forget continent 1, so its image is read from the file once
  // more.
  EXPECT_EQ(TaxiMapSetup(1, 0, 0, &r), 1);
  EXPECT_EQ(TaxiMapGetImage()[0], 0xFF302010u);
}

}  // namespace
