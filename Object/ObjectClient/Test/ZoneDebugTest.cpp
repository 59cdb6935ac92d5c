// The zone map: runs that cover the map exactly, runs that end short or pass its
// end (a protocol error, nothing written beyond the map), the player-zone test on
// both coordinate paths and outside the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "Net/NetClient.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "ZoneDebug.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x42;
const uint32_t kCells = ZONEDEBUG_CELLS * ZONEDEBUG_CELLS;

struct ZoneRun {
  uint8_t zone;
  uint32_t count;
};

class ZoneDebug : public ::testing::Test {
protected:
  void SetUp() override {
    objtest::EnterWorld(&m_client);
    ClientServices_Initialize(nullptr);
    ZoneDebugInitialize();
    m_log = objtest::ConnectionLog().size();
  }
  void TearDown() override {
    ZoneDebugShutdown();
    ClientServices_Destroy();
    objtest::LeaveWorld();
  }
  // Delivers the runs; whether the message was read to its end.
  bool Deliver(const std::vector<ZoneRun>& runs, const std::vector<uint8_t>& tail = {}) {
    CDataStore msg;
    for (const ZoneRun& r : runs) msg.Put8(r.zone).Put32(r.count);
    for (uint8_t b : tail) msg.Put8(b);
    msg.Finalize();
    EXPECT_EQ(ZoneDebugOnZoneMap(nullptr, SMSG_ZONE_MAP, 0, &msg), 1);
    return msg.m_read == msg.m_size;
  }
  size_t NewLogLines() const { return objtest::ConnectionLog().size() - m_log; }
  void PlaceAt(float x, float y) {
    objtest::DispatchUpdate(&m_client, {Create(kPlayer, 4, Move(), {}, 0x1)});
    CGUnit_C* player = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kPlayer));
    ASSERT_NE(player, nullptr);
    player->m_move.m_position = NQuorrel::C3Vector(x, y, 0);
  }
  NetClient m_client;
  size_t m_log = 0;
};

TEST_F(ZoneDebug, RunsCoverTheMapOrAreAProtocolError) {
  struct Case {
    std::vector<ZoneRun> runs;
    bool error;
    uint8_t first, last;
  } cases[] = {
      {{{7, kCells}}, false, 7, 7},
      {{{3, 0}, {1, 100}, {2, kCells - 100}}, false, 1, 2},
      {{{5, kCells - 1}}, true, 5, 2},           // short: the last cell keeps its byte
      {{{6, 10}, {4, kCells - 9}}, true, 6, 4},  // one past the end: cut at the end
      {{{8, 0xFFFFFFFFu}}, true, 8, 8},
  };
  for (const Case& c : cases) {
    size_t before = NewLogLines();
    EXPECT_TRUE(Deliver(c.runs));
    EXPECT_EQ(NewLogLines() > before, c.error);
    EXPECT_EQ(ZoneDebugGetCell(0, 0), c.first);
    EXPECT_EQ(ZoneDebugGetCell(255, 255), c.last);
  }
  // A cut run is an error too, read to its end.
  size_t before = NewLogLines();
  EXPECT_TRUE(Deliver({{9, kCells}}, {1, 2}));
  EXPECT_GT(NewLogLines(), before);
}

TEST_F(ZoneDebug, ThePlayersCellDecidesAndCellsOutsideTheMapAnswerNo) {
  EXPECT_TRUE(ZoneDebugIsInPlayerZone(5000, 5000));  // no player
  PlaceAt(-17000.0f, -16950.0f);
  EXPECT_TRUE(ZoneDebugIsInPlayerZone(123, -4567));  // all cells 0 before a map
  // Cell 0 along x holds zone 1, the rest zone 2.
  Deliver({{1, 256}, {2, kCells - 256}});
  struct Case {
    int32_t x, y;
    bool same;
  } cases[] = {
      {-17000, 0, true},      // cell 0 like the player's
      {-16950, 100, true},    // cell 0 too
      {-16933, 0, false},     // (-16933 x 36 + 614400) / 4800 = 1
      {0, 0, false},          // cell 128
      {-17300, 0, false},     // outside the map
      {17100, 17100, false},  // outside the map
  };
  for (const Case& c : cases) EXPECT_EQ(ZoneDebugIsInPlayerZone(c.x, c.y), c.same) << c.x << "," << c.y;
  PlaceAt(-16900.0f, 0.0f);  // the float path: cell 1
  EXPECT_TRUE(ZoneDebugIsInPlayerZone(0, 0));
  EXPECT_FALSE(ZoneDebugIsInPlayerZone(-17000, 0));
  PlaceAt(1e30f, 0.0f);
  EXPECT_FALSE(ZoneDebugIsInPlayerZone(0, 0));
}

}  // namespace
