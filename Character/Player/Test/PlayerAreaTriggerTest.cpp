// The area-trigger check: one report per entry, the 1.1-radius way out, table order
// between overlapping triggers, a dead player, a map without triggers, a map change.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientServices/SupportInfo.h"
#include "DBClient.h"
#include "Net/Opcodes.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerAreaTrigger.h"
#include "TableRows.h"
#include "UnitClientHooks.h"
#include "UnitTimerDouble.h"

namespace {

// The id is written into the object manager as well as the create block, so ClntObjMgrFindObject
// can hand the player back in SetUp.
const uint64_t kPlayer = 0x42;
// LoadTriggers writes no row for kEmptyMap, which is what makes it the map without triggers.
const uint32_t kMap = 1, kEmptyMap = 2, kOtherMap = 3;
// kSpawn and kOverlap share the stretch from x = -5 to 10, kFar stands alone from 95 to 105, and
// kOther sits at the origin like kSpawn, so the reported id tells which map's table was used.
enum : int32_t { kSpawn = 10, kOverlap = 11, kFar = 12, kOther = 20 };

std::vector<std::vector<uint8_t>> s_sent;
// Serves as both timer id and count of timers armed. It is not reset between tests, so they
// compare it with a value taken beforehand.
uint32_t s_timers = 0;

// Rows in map order: map 0 has none of these; 1 has three, 3 one.
void LoadTriggers() {
  // The table is global and stays loaded after a test, while SetUp comes here before each one.
  if (g_areaTriggerDB.IsLoaded()) return;
  dbtest::KdbcWriter w(AreaTriggerRec::kColumnKinds);
  auto row = [&w](int32_t id, uint32_t map, float x, float y, float z, float radius) {
    tablerows::Row(w, {{0, id},
                       {1, int32_t(map)},
                       {2, tablerows::FloatBits(x)},
                       {3, tablerows::FloatBits(y)},
                       {4, tablerows::FloatBits(z)},
                       {5, tablerows::FloatBits(radius)}});
  };
  row(kSpawn, kMap, 0, 0, 0, 10);
  row(kOverlap, kMap, 5, 0, 0, 10);
  row(kFar, kMap, 100, 0, 0, 5);
  row(kOther, kOtherMap, 0, 0, 0, 10);
  tablerows::Load(&g_areaTriggerDB, w);
}

class PlayerAreaTrigger : public ::testing::Test {
protected:
  // The table, the doubles and the current map are in place before the player is created, and the
  // check itself is left for the tests to start.
  void SetUp() override {
    LoadTriggers();
    objtest::EnterWorld(&m_client);
    UNITTIMERDOUBLE timers = {};
    timers.add = [](uint32_t, UNITTIMERFUNC, uint64_t) { return ++s_timers; };
    // No timer ever fires here: add just hands out ids, and ticks come from TickAt.
    timers.kill = [](uint32_t) {};
    UnitTimerDoubleSet(&timers);
    NETCLIENTDOUBLE net = {};
    net.send = [](const CDataStore* msg) { s_sent.emplace_back(msg->m_data, msg->m_data + msg->m_size); };
    NetClientDoubleSet(&net);
    s_sent.clear();
    PlayerSetCurrentMapId(kMap);
    objtest::DispatchUpdate(&m_client,
                            {testupdate::Create(kPlayer, 4, testupdate::Move(), {{UNIT_FIELD_HEALTH, 100}}, 0x1)});
    m_player = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kPlayer));
    ASSERT_NE(m_player, nullptr);
  }
  void TearDown() override {
    // Runs first, while the timer double and the world are still there.
    PlayerAreaTriggerCheckStop();
    NetClientDoubleSet(nullptr);
    UnitTimerDoubleSet(nullptr);
    objtest::LeaveWorld();
  }
  // One tick at x; the trigger ids reported in it.
  std::vector<uint32_t> TickAt(float x) {
    // Triggers and player all have y = z = 0, so x alone decides the distance.
    m_player->m_move.m_position = NQuorrel::C3Vector(x, 0, 0);
    // Dropping the older messages ties the returned ids, and a later SentHeartbeat, to this tick.
    s_sent.clear();
    AreaTriggerCheck(0);
    std::vector<uint32_t> ids;
    for (const std::vector<uint8_t>& bytes : s_sent) {
      uint32_t opcode = 0, id = 0;
      std::memcpy(&opcode, bytes.data(), 4);
      // Heartbeats land in the same list and are passed over here.
      if (opcode != CMSG_AREATRIGGER) continue;
      EXPECT_EQ(bytes.size(), 8u);
      std::memcpy(&id, bytes.data() + 4, 4);
      ids.push_back(id);
    }
    return ids;
  }
  // Looks at what the latest TickAt left in s_sent. It tells that a heartbeat went out, not where
  // it stood among the other messages.
  bool SentHeartbeat() const {
    for (const std::vector<uint8_t>& bytes : s_sent) {
      uint32_t opcode = 0;
      std::memcpy(&opcode, bytes.data(), 4);
      if (opcode == MSG_MOVE_HEARTBEAT) return true;
    }
    return false;
  }
  NetClient m_client;
  CGUnit_C* m_player = nullptr;
};

TEST_F(PlayerAreaTrigger, EachEntryIsReportedOnceAfterAHeartbeat) {
  PlayerAreaTriggerCheckStart(kMap);
  ASSERT_TRUE(PlayerAreaTriggerCheckRunning());
  using Ids = std::vector<uint32_t>;
  // x: -9 is in the first trigger only; 10.5 is between 1.0 and 1.1 of its radius.
  struct Step {
    float x;
    Ids reported;
  } steps[] = {
      {-9.0f, {uint32_t(kSpawn)}},  // entering
      {-9.0f, {}},                  // standing still
      {-10.5f, {}},                 // between 1.0 and 1.1 radius
      {-9.0f, {}},                  // back in: not again
      {-12.0f, {}},                 // out beyond 1.1 radius
      {-9.0f, {uint32_t(kSpawn)}},  // back in: again
      {-12.0f, {}},
      {2.0f, {uint32_t(kSpawn)}},  // both overlap here: the first in table order
      {10.5f, {}},                 // within 1.1 of the first, inside the second: quiet
      {100.0f, {uint32_t(kFar)}},
  };
  // Each step starts from the state the one before it left, so the rows cannot be reordered. At
  // 10.5 the player is 5.5 from kOverlap's centre but still within 11 of kSpawn's, so kSpawn stays
  // current and nothing is sent. At 100 leaving kSpawn and entering kFar happen in one tick.
  for (const Step& s : steps) EXPECT_EQ(TickAt(s.x), s.reported) << s.x;
  // Leaves kFar, so that the next tick is a fresh entry into kSpawn with its own heartbeat.
  TickAt(-50.0f);
  TickAt(-9.0f);
  EXPECT_TRUE(SentHeartbeat());
  EXPECT_EQ(PlayerAreaTriggerCurrent(), uint32_t(kSpawn));
}

TEST_F(PlayerAreaTrigger, ADeadPlayerTriggersNothingButTheCheckKeepsTicking) {
  PlayerAreaTriggerCheckStart(kMap);
  m_player->m_obj[UNIT_FIELD_HEALTH] = 0;
  uint32_t armed = s_timers;
  EXPECT_TRUE(TickAt(0.0f).empty());
  // The tick armed exactly one new timer, so death does not end the check.
  EXPECT_EQ(s_timers, armed + 1);
  m_player->m_obj[UNIT_FIELD_HEALTH] = 1;
  // The same spot is reported once the player lives, so the tick while dead did not make kSpawn
  // the current trigger.
  EXPECT_EQ(TickAt(0.0f), std::vector<uint32_t>{uint32_t(kSpawn)});
}

TEST_F(PlayerAreaTrigger, AMapWithoutTriggersArmsNoTimerAndAMapChangeRestarts) {
  uint32_t armed = s_timers;
  // Start goes by its argument: the current map is still kMap at this point.
  PlayerAreaTriggerCheckStart(kEmptyMap);
  EXPECT_FALSE(PlayerAreaTriggerCheckRunning());
  EXPECT_EQ(s_timers, armed);
  PlayerAreaTriggerCheckStart(kMap);
  PlayerSetCurrentMapId(kOtherMap);
  // No start call comes between the map change and this tick. The tick notices the new map, takes
  // its triggers and reports kOther at once.
  EXPECT_EQ(TickAt(0.0f), std::vector<uint32_t>{uint32_t(kOther)});
  PlayerSetCurrentMapId(kEmptyMap);
  EXPECT_TRUE(TickAt(0.0f).empty());
  // A tick that finds itself on a map without triggers ends the check.
  EXPECT_FALSE(PlayerAreaTriggerCheckRunning());
}

}  // namespace
