/*
 * Checks, without creating a graphics device, how path nodes split into legs, how the twelve
 * picture tiles are laid out and how world positions project onto a continent picture. The leg
 * tests write their rows to an in-memory table file, load it, and run Build before they query
 * GetLeg and NumLegs. The projection test uses the global continent table instead, which stays
 * loaded for later tests in the same program.
 */
#include "LoadingScreenRoute.h"

#include <gtest/gtest.h>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "RouteTestTables.h"
#include "TestClientDB.h"

namespace {

struct Node {
  int32_t id, path, map, flags;
};

// Loads the nodes, in this order, into a table of its own.
void LoadNodes(KelClientDB<TaxiPathNodeRec>* table, std::initializer_list<Node> nodes) {
  dbtest::KdbcWriter w(TaxiPathNodeRec::kColumnKinds);
  for (const Node& n : nodes)
    w.Row().I32(n.id).I32(n.path).I32(0).I32(n.map).F32(1.0f).F32(2.0f).I32(0).I32(n.flags).I32(0);
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  // A fatal assertion returns from this helper alone, so after a failed load the calling test
  // still runs on.
  ASSERT_TRUE(table->LoadFrom(&file));
}

TEST(LoadingScreenShipInfo, LegsEndAtFlagsMapChangesAndPathsAndTheLastIsClosed) {
  KelClientDB<TaxiPathNodeRec> nodes;
  LoadNodes(&nodes, {
                        {10, 1, 0, 2},
                        {11, 1, 0, 0},
                        {12, 1, 0, 2},  // a leg on map 0
                        {13, 1, 1, 0},  // the map changes: closes it
                        {14, 1, 1, 2},
                        {15, 1, 1, 2},  // open when path 1 ends
                        {90, 9, 1, 2},  // a path beyond the count
                        {20, 2, 1, 1},  // flag 1: a leg without a first stop
                        {21, 2, 1, 2},
                        {22, 2, 1, 0},
                        {23, 2, 1, 2},  // still open after the last row
                    });
  CLoadingScreenShipInfo<TaxiPathNodeRec> info;
  // The count 4 admits paths 0 to 3, so path 9 must get no legs, while path 3 is in range but has
  // no rows.
  info.Build(nodes, 4);

  struct Case {
    uint32_t path, leg;
    bool ok;
    int32_t first, last;
  } cases[] = {
      {1, 0, true, 10, 12},  {1, 1, true, 14, 15},  {1, 2, false, -1, -1},
      {2, 0, false, -1, -1},  // {0, 90}: closed before any stop of its own
      {2, 1, true, 21, 23},   // the last leg of the table
      {0, 0, false, -1, -1}, {3, 0, false, -1, -1}, {9, 0, false, -1, -1},
  };
  for (const Case& c : cases) {
    // Set again for each case, so a refused leg must leave both ids at -1.
    int32_t first = -1, last = -1;
    EXPECT_EQ(info.GetLeg(c.path, c.leg, &first, &last), c.ok) << c.path << "/" << c.leg;
    EXPECT_EQ(first, c.first) << c.path << "/" << c.leg;
    EXPECT_EQ(last, c.last) << c.path << "/" << c.leg;
  }
  EXPECT_EQ(info.NumLegs(1), 2u);
  // Path 2 counts two legs although GetLeg refuses leg 0: an index below NumLegs can still be
  // refused.
  EXPECT_EQ(info.NumLegs(2), 2u);
  EXPECT_EQ(info.NumLegs(0), 0u);
  EXPECT_EQ(info.NumLegs(9), 0u);
}

// A path at the largest id costs its legs, not an entry per path id below it.
TEST(LoadingScreenShipInfo, APathAtAHighIdCostsItsLegsOnly) {
  KelClientDB<TaxiPathNodeRec> nodes;
  LoadNodes(&nodes, {{10, 0xFFFFFF, 0, 2}, {11, 0xFFFFFF, 0, 2}});
  CLoadingScreenShipInfo<TaxiPathNodeRec> info;
  // Taken after the table is loaded, so the difference covers Build alone.
  uint64_t before = dbtest::ResidentBytes();
  info.Build(nodes, 0x1000000);
  // Even one byte per path id would reach this limit, as 2^24 bytes are 16 MiB.
  EXPECT_LT(dbtest::ResidentBytes(), before + (16u << 20)) << "2^24 paths are hundreds of MiB";
  int32_t first = -1, last = -1;
  EXPECT_TRUE(info.GetLeg(0xFFFFFF, 0, &first, &last));
  EXPECT_EQ(first, 10);
  EXPECT_EQ(last, 11);
  EXPECT_EQ(info.NumLegs(0xFFFFFF), 1u);
  EXPECT_EQ(info.NumLegs(0xFFFFFE), 0u);
}

// The tiles form four columns and three rows of 256 pixels over a 1002 x 668 picture, with y
// counted upwards. Tile 11 is column 3, row 2: it holds 1002 - 768 = 234 by 668 - 512 = 156
// pixels, so its texture maxima are 234 / 256 = 0.9140625 and 156 / 256 = 0.609375.
TEST(LoadingScreenRouteTiles, EdgesAndTextureMaxima) {
  LOADINGSCREENTILE tiles[12];
  LoadingScreenRouteComputeTiles(tiles);
  struct Case {
    int tile;
    float left, right, bottom, top, uMax, vMax;
  } cases[] = {
      {0, 0.0f, 256.0f / 1002, 1.0f - 256.0f / 668, 1.0f, 1.0f, 1.0f},
      {3, 768.0f / 1002, 1.0f, 1.0f - 256.0f / 668, 1.0f, 0.9140625f, 1.0f},
      {9, 256.0f / 1002, 512.0f / 1002, 0.0f, 1.0f - 512.0f / 668, 1.0f, 0.609375f},
      {11, 768.0f / 1002, 1.0f, 0.0f, 1.0f - 512.0f / 668, 0.9140625f, 0.609375f},
  };
  for (const Case& c : cases) {
    // Vertex order is bottom left, bottom right, top left, top right; v grows downwards, so the
    // bottom pair carries vMax.
    const DYNAMICELEMENTVERT* v = tiles[c.tile].vertices;
    EXPECT_NEAR(v[0].position.x, c.left, 1e-6) << c.tile;
    EXPECT_NEAR(v[0].position.y, c.bottom, 1e-6) << c.tile;
    EXPECT_NEAR(v[3].position.x, c.right, 1e-6) << c.tile;
    EXPECT_NEAR(v[3].position.y, c.top, 1e-6) << c.tile;
    EXPECT_EQ(v[0].texCoord.y, c.vMax) << c.tile;
    EXPECT_EQ(v[1].texCoord.x, c.uMax) << c.tile;
    EXPECT_EQ(v[1].texCoord.y, c.vMax) << c.tile;
    EXPECT_EQ(v[2].texCoord.x, 0.0f) << c.tile;
    EXPECT_EQ(v[2].texCoord.y, 0.0f) << c.tile;
    EXPECT_EQ(v[3].texCoord.x, c.uMax) << c.tile;
    EXPECT_EQ(v[3].color.a, 255) << c.tile;
  }
}

TEST(LoadingScreenRouteMap, ProjectsThroughTheMapsLastContinentRow) {
  RouteTestLoadContinents();
  float x = -1.0f, y = -1.0f;
  // Map 0 has two rows; stopping at the first, with its offsets of 99 and scale of 9, would miss
  // these values.
  ASSERT_TRUE(WorldMapWorldToContinentPicture(0, 100.0f, 200.0f, &x, &y));
  EXPECT_NEAR(x, 0.6506986f, 1e-6);
  EXPECT_NEAR(y, 0.6264970f, 1e-6);
  ASSERT_TRUE(WorldMapWorldToContinentPicture(1, 0.0f, 0.0f, &x, &y));
  EXPECT_NEAR(x, 0.5f, 1e-6);
  EXPECT_NEAR(y, 0.5f, 1e-6);
  // The call before left 0.5 in both, so they are reset to show that an unknown map writes
  // nothing.
  x = y = -1.0f;
  EXPECT_FALSE(WorldMapWorldToContinentPicture(7, 0.0f, 0.0f, &x, &y));
  EXPECT_EQ(x, -1.0f);
  EXPECT_EQ(y, -1.0f);
}

}  // namespace
