// Auto-move tracking of the active player: start limits, following and its end,
// the turn rate, the stuck check, the resume delay and a target overhead.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Movement.h"
#include "Net/NetClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitTestTables.h"
#include "UnitTracking.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 7, kFriend = 9;
std::vector<uint32_t> s_events;

const UNITTIMERHOOKS kTimers = {
    [](uint32_t, UNITTIMERFUNC, uint64_t) { return 1u; },
    [](uint32_t) {},
    [](uint32_t) { return 0.0f; },
};

class UnitTrackingTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    UNITCLIENTHOOKS hooks = {};
    hooks.signalEvent = [](uint32_t e) { s_events.push_back(e); };
    UnitClientSetHooks(&hooks);
    UnitTimerSetHooks(&kTimers);
    NETCLIENTHOOKS net = {};
    net.send = [](const CDataStore*) {};
    NetClientSetHooks(&net);
    objtest::EnterWorld(&m_client);
    UnitMovementReset();
    s_events.clear();
    m_player = Make(kPlayer, 0, 0, 0x1);
    UnitSetActiveMover(kPlayer);
  }
  void TearDown() override {
    UnitClearActiveMover();
    objtest::LeaveWorld();
    NetClientSetHooks(nullptr);
    UnitClientSetHooks(nullptr);
    UnitTimerSetHooks(nullptr);
  }
  CGUnit_C* Make(uint64_t guid, float x, float z = 0, uint32_t createFlags = 0) {
    Move m;
    m.x = x;
    m.z = z;
    Fields fields = {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY},
                     {UNIT_FIELD_HEALTH, 10},
                     {UNIT_FIELD_MAXHEALTH, 10},
                     {UNIT_FIELD_FLAGS, 0x8}};
    objtest::DispatchUpdate(&m_client, {Create(guid, 4, m, fields, createFlags)});
    Step(100);
    return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
  }
  // Idle passes with the tracking step, 50 ms apart.
  void Step(uint32_t ms) {
    for (uint32_t done = 0; done < ms; done += 50) {
      objtest::g_now += 50;
      MovementIdle();
      if (m_player) m_player->UpdateTracking();
    }
  }
  NetClient m_client;
  CGUnit_C* m_player = nullptr;
};

}  // namespace

TEST_F(UnitTrackingTest, FollowStartsWithinThirtyYards) {
  struct Case {
    float x;
    bool starts;
  } cases[] = {{29.0f, true}, {31.0f, false}};
  for (const Case& c : cases) {
    Make(kFriend, c.x);
    s_events.clear();
    EXPECT_EQ(m_player->StartTracking(kFriend, 2), c.starts) << c.x;
    EXPECT_EQ(s_events, c.starts ? std::vector<uint32_t>{339} : std::vector<uint32_t>{}) << c.x;
    m_player->StopTracking(false, true);
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kFriend)));
  }
}

TEST_F(UnitTrackingTest, FollowWalksUpAndEndsWhenTheTargetIsTooFar) {
  Make(kFriend, 20.0f);
  ASSERT_TRUE(m_player->StartTracking(kFriend, 2));
  Step(100);
  EXPECT_TRUE(m_player->m_move.m_flags & MOVEFLAG_FORWARD);
  Step(5000);
  EXPECT_NEAR(m_player->GetPosition().x, 17.0f, 1.0f);  // stops at the arrival distance
  EXPECT_TRUE(m_player->IsAutoMoving());
  s_events.clear();
  objtest::DispatchUpdate(&m_client, {Movement(kFriend, [] {
    Move m;
    m.x = 60.0f;
    return m;
  }())});
  Step(100);
  EXPECT_FALSE(m_player->IsAutoMoving());
  EXPECT_EQ(s_events, std::vector<uint32_t>{340});
}

TEST_F(UnitTrackingTest, AHalfTurnTakesOneSecond) {
  Make(kFriend, -10.0f);
  ASSERT_TRUE(m_player->StartTracking(kFriend, 0));
  Step(500);
  EXPECT_NEAR(std::fabs(m_player->GetFacing()), 3.1415927f / 2, 0.2f);
  Step(600);
  EXPECT_NEAR(std::fabs(m_player->GetFacing()), 3.1415927f, 0.05f);
}

TEST_F(UnitTrackingTest, EndsAndRefusesForFiftyMilliseconds) {
  Make(kFriend, 10.0f);
  ASSERT_TRUE(m_player->StartTracking(kFriend, 3));
  m_player->StopTracking(false, false);
  EXPECT_FALSE(m_player->StartTracking(kFriend, 3));
  Step(50);
  EXPECT_TRUE(m_player->StartTracking(kFriend, 3));
  // Another start ends the current one without the delay.
  EXPECT_TRUE(m_player->StartTracking(kFriend, 2));
}

TEST_F(UnitTrackingTest, RefusedKindsAndTargets) {
  Make(kFriend, 10.0f);
  EXPECT_FALSE(m_player->StartTracking(kFriend, 11));
  EXPECT_FALSE(m_player->StartTracking(kPlayer, 2));
  EXPECT_FALSE(m_player->StartTracking(0xF130000000000999ull, 2));
}

TEST_F(UnitTrackingTest, TargetOverheadEndsIt) {
  Make(kFriend, 0.5f, 20.0f);
  ASSERT_TRUE(m_player->StartTracking(kFriend, 2));
  Step(50);
  EXPECT_FALSE(m_player->IsAutoMoving());
}

TEST_F(UnitTrackingTest, ATargetOnTheMoverIsHarmless) {
  Make(kFriend, 0.0f);
  ASSERT_TRUE(m_player->StartTracking(kFriend, 0));
  Step(100);
  EXPECT_TRUE(m_player->IsAutoMoving());
}
