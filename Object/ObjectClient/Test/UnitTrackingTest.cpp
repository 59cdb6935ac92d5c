// Auto-move tracking of the active player: start limits and their game errors,
// following and its end, the turn rate, the arrival distances and the actions left
// for the stop, the stuck check, the resume delay and a target overhead.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Movement.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestScript.h"
#include "ObjectTestUtil.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitTestTables.h"
#include "UnitTimerDouble.h"
#include "UnitTracking.h"
#include "WorldDouble.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 7, kFriend = 9;
// Filled by the hooks that SetUp installs, which cannot capture and so need globals. SetUp empties
// them after the world is entered.
std::vector<std::string> s_events;
std::vector<uint32_t> s_errors;
std::vector<std::string> s_actions;
// The blobs drawn: half-size, colour.
std::vector<std::pair<float, uint32_t>> s_blobs;

// Starting a timer answers id 1 and drops the callback, so no timer fires during these tests.
const UNITTIMERDOUBLE kTimers = {
    [](uint32_t, UNITTIMERFUNC, uint64_t) { return 1u; },
    [](uint32_t) {},
    [](uint32_t) { return 0.0f; },
};

// Gives each test an active player at the origin who is also the active mover, with the hooks
// recording errors, actions, script events and blobs. Time moves when a test calls Step or sets
// the clock, so movement and tracking run in fixed steps.
class UnitTrackingTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    UNITCLIENTHOOKS hooks = {};
    hooks.displayGameError = [](uint32_t e) { s_errors.push_back(e); };
    hooks.interactWithUnit = [](uint64_t g) { s_actions.push_back("interact " + std::to_string(g)); };
    hooks.lootUnit = [](uint64_t g) { s_actions.push_back("loot " + std::to_string(g)); };
    hooks.spellCastSpell = [](uint32_t spell, uint64_t target, uint64_t extra) {
      s_actions.push_back("cast " + std::to_string(spell) + " " + std::to_string(target) + " " + std::to_string(extra));
    };
    hooks.spellStartItemSpell = [](uint32_t spell, uint64_t target, uint64_t) {
      s_actions.push_back("item " + std::to_string(spell) + " " + std::to_string(target));
    };
    UnitClientSetHooks(&hooks);
    UnitTimerDoubleSet(&kTimers);
    OBJECTWORLDDOUBLE world = {};
    world.shadowRenderBlob = [](const NQuorrel::CAaBox& box, uint32_t color, float) {
      s_blobs.emplace_back((box.max.x - box.min.x) * 0.5f, color);
    };
    ObjectWorldDoubleInstall(&world);
    NETCLIENTDOUBLE net = {};
    net.send = [](const CDataStore*) {};
    NetClientDoubleSet(&net);
    m_script.Start([](const std::string& line) { s_events.push_back(line); });
    objtest::EnterWorld(&m_client);
    UnitMovementReset();
    // Entering the world can itself cause events, so the records are emptied afterwards and hold
    // just what the test brings about.
    s_events.clear();
    s_errors.clear();
    s_actions.clear();
    s_blobs.clear();
    // The combat reach of 1.5 enters the melee arrival distance.
    m_player = Make(kPlayer, 0, 0, 0x1, {{UNIT_FIELD_COMBATREACH, FloatBits(1.5f)}});
    UnitSetActiveMover(kPlayer);
  }
  void TearDown() override {
    // The mover is let go while its unit still exists; leaving the world removes the unit.
    UnitClearActiveMover();
    objtest::LeaveWorld();
    m_script.Stop();
    NetClientDoubleSet(nullptr);
    ObjectWorldDoubleInstall(nullptr);
    UnitClientSetHooks(nullptr);
    UnitTimerDoubleSet(nullptr);
  }
  // Creates a unit at (x, 0, z). Extra fields are written over the defaults, which is how a dead
  // target gets health 0. The call also lets 100 ms pass, enough to outlast the 50 ms refusal
  // after a stop.
  CGUnit_C* Make(uint64_t guid, float x, float z = 0, uint32_t createFlags = 0, Fields extra = {}) {
    Move m;
    m.x = x;
    m.z = z;
    Fields fields = {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY},
                     {UNIT_FIELD_HEALTH, 10},
                     {UNIT_FIELD_MAXHEALTH, 10},
                     {UNIT_FIELD_FLAGS, 0x8}};
    for (const auto& word : extra) fields[word.first] = word.second;
    objtest::DispatchUpdate(&m_client, {Create(guid, 4, m, fields, createFlags)});
    Step(100);
    return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
  }
  // Idle passes with the tracking step, 50 ms apart.
  void Step(uint32_t ms) {
    // Rounds up to whole passes of 50 ms. In each the clock moves first, then the movement, then
    // the tracking, which so judges the new position. m_player is still null while the player
    // itself is being made.
    for (uint32_t done = 0; done < ms; done += 50) {
      objtest::g_now += 50;
      MovementIdle();
      if (m_player) m_player->UpdateTracking();
    }
  }
  NetClient m_client;
  objtest::ScriptEvents m_script;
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
    // Leaves out whatever the creation caused, as the comparison takes the whole list.
    s_events.clear();
    EXPECT_EQ(m_player->StartTracking(kFriend, 2), c.starts) << c.x;
    EXPECT_EQ(s_events, c.starts ? std::vector<std::string>{"event AUTOFOLLOW_BEGIN"} : std::vector<std::string>{})
        << c.x;
    EXPECT_EQ(s_errors, c.starts ? std::vector<uint32_t>{} : std::vector<uint32_t>{283}) << c.x;
    s_errors.clear();
    m_player->StopTracking(false, true);
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kFriend)));
  }
}

// The player stops about 3 yards short of the target at 20, and the follow goes on while he
// stands. Moving the target to 60 puts it some 43 yards away, and the follow ends.
TEST_F(UnitTrackingTest, FollowWalksUpAndEndsWhenTheTargetIsTooFar) {
  Make(kFriend, 20.0f);
  ASSERT_TRUE(m_player->StartTracking(kFriend, 2));
  Step(100);
  EXPECT_TRUE(m_player->m_move.m_flags & MOVEFLAG_FORWARD);
  Step(5000);
  EXPECT_NEAR(m_player->GetPosition().x, 17.0f, 1.0f);  // stops at the arrival distance
  EXPECT_TRUE(m_player->IsAutoMoving());
  // Drops the begin event, so the end event must be the only one.
  s_events.clear();
  objtest::DispatchUpdate(&m_client, {testupdate::Movement(kFriend, [] {
    Move m;
    m.x = 60.0f;
    return m;
  }())});
  Step(100);
  EXPECT_FALSE(m_player->IsAutoMoving());
  EXPECT_EQ(s_events, std::vector<std::string>{"event AUTOFOLLOW_END"});
}

// The mover's death ends its auto-move.
TEST_F(UnitTrackingTest, DeathEndsTheFollow) {
  Make(kFriend, 20.0f);
  ASSERT_TRUE(m_player->StartTracking(kFriend, 2));
  Step(100);
  ASSERT_TRUE(m_player->IsAutoMoving());
  // No step follows, so the end has to come from handling the health update itself.
  objtest::DispatchUpdate(&m_client, {Values(kPlayer, {{UNIT_FIELD_HEALTH, 0}})});
  EXPECT_FALSE(m_player->IsAutoMoving());
}

// The target is straight behind, half a turn away. After 500 ms about a quarter turn is done; one
// pass turns about 0.16, hence the wide tolerance of 0.2. The absolute value allows for a turn to
// either side.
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
  // The clock does not move between this stop and the next start, so that start falls within the
  // refusal.
  m_player->StopTracking(false, false);
  EXPECT_FALSE(m_player->StartTracking(kFriend, 3));
  Step(50);
  EXPECT_TRUE(m_player->StartTracking(kFriend, 3));
  // Another start ends the current one without the delay.
  EXPECT_TRUE(m_player->StartTracking(kFriend, 2));
}

// In turn: a kind out of range, the player as his own target, and a guid that no object has.
TEST_F(UnitTrackingTest, RefusedKindsAndTargets) {
  Make(kFriend, 10.0f);
  EXPECT_FALSE(m_player->StartTracking(kFriend, 11));
  EXPECT_FALSE(m_player->StartTracking(kPlayer, 2));
  EXPECT_FALSE(m_player->StartTracking(0xF130000000000999ull, 2));
}

// Half a yard away on the ground but 20 yards up, so walking cannot bring the mover closer.
TEST_F(UnitTrackingTest, TargetOverheadEndsIt) {
  Make(kFriend, 0.5f, 20.0f);
  ASSERT_TRUE(m_player->StartTracking(kFriend, 2));
  Step(50);
  EXPECT_FALSE(m_player->IsAutoMoving());
}

// With no distance between the two there is no direction to turn to; the tracking must bear that
// and stay active.
TEST_F(UnitTrackingTest, ATargetOnTheMoverIsHarmless) {
  Make(kFriend, 0.0f);
  ASSERT_TRUE(m_player->StartTracking(kFriend, 0));
  Step(100);
  EXPECT_TRUE(m_player->IsAutoMoving());
}

TEST_F(UnitTrackingTest, FollowWhileChannellingIsRefused) {
  Make(kFriend, 10.0f);
  // Written straight into the field, and left there for the last check: the channelling stops a
  // follow, not kind 3.
  m_player->m_obj[UNIT_CHANNEL_SPELL] = 133;
  EXPECT_FALSE(m_player->StartTracking(kFriend, 2));
  EXPECT_EQ(s_errors, std::vector<uint32_t>{297});
  EXPECT_TRUE(m_player->StartTracking(kFriend, 3));
}

// Each kind walks up from 20 yards and arrives at its own distance (melee range:
// both reaches, 1.5 each, and 4/3); a melee approach keeps facing, the others end
// and leave their action for the mover's stop.
TEST_F(UnitTrackingTest, ArrivalDistancesAndTheActionsLeftForTheStop) {
  objtest::SetAutoInteract(true);
  // 1.5 + 4/3 + 1.5 is about 4.33 yards; looting arrives at 1.05 times that, about 4.55.
  const float melee = 1.5f + 1.3333334f + 1.5f;
  struct Case {
    uint32_t kind;
    bool deadTarget;
    float arrival;
    bool keepsTracking;
    const char* action;
  } cases[] = {
      {3, false, melee, true, nullptr},          {5, false, 5.5556f, false, "interact 9"},
      {6, true, melee * 1.05f, false, "loot 9"}, {7, false, 9.0f, false, "cast 133 9 77"},
      {8, false, 9.0f, false, "item 133 9"},
  };
  for (const Case& c : cases) {
    // The player stays where the last case left him, so the target is placed 20 yards ahead of
    // that spot.
    float start = m_player->GetPosition().x;
    Make(kFriend, start + 20.0f, 0, 0,
         {{UNIT_FIELD_HEALTH, c.deadTarget ? 0u : 10u}, {UNIT_FIELD_COMBATREACH, FloatBits(1.5f)}});
    s_actions.clear();
    // Kinds 7 and 8 need a range and a spell, so they have their own start. A range of 10 arrives
    // at 9, and the 77 returns in the cast action; the item hook leaves it out.
    bool started = c.kind >= 7 ? m_player->StartMoveIntoCastRange(kFriend, 10.0f, 133, 77, c.kind)
                               : m_player->StartTracking(kFriend, c.kind);
    ASSERT_TRUE(started) << c.kind;
    Step(5000);
    float distance = start + 20.0f - m_player->GetPosition().x;
    EXPECT_LE(distance, c.arrival) << c.kind;
    // Together with the line above, the mover must stop inside the distance but no more than half
    // a yard too close.
    EXPECT_GT(distance, c.arrival - 0.5f) << c.kind;
    EXPECT_FALSE(m_player->m_move.m_flags & MOVEFLAG_FORWARD) << c.kind;
    EXPECT_EQ(m_player->IsAutoMoving(), c.keepsTracking) << c.kind;
    // Comparing the whole list also shows that the action came once, not again in the passes after
    // the arrival.
    EXPECT_EQ(s_actions, c.action ? std::vector<std::string>{c.action} : std::vector<std::string>{}) << c.kind;
    m_player->StopTracking(false, true);
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kFriend)));
  }
}

// Without auto-interact the walks to a point, into cast range and to a game object are refused,
// yet the approach for a spell aimed at a point still starts, as kind 9.
TEST_F(UnitTrackingTest, PointsAndCastRangesNeedAutoInteract) {
  NQuorrel::C3Vector point(10.0f, 0.0f, 0.0f);
  Make(kFriend, 10.0f);
  EXPECT_FALSE(m_player->StartMoveToPoint(point));
  EXPECT_FALSE(m_player->StartMoveIntoCastRange(kFriend, 10.0f, 133, 0, 7));
  EXPECT_FALSE(m_player->StartMoveToGameObject(kFriend, 5.0f));
  EXPECT_TRUE(m_player->StartMoveIntoPointCastRange(133, point, 4.0f));
  EXPECT_EQ(UnitGetAutoMoveKind(), 9u);
  objtest::SetAutoInteract(true);
  // With auto-interact on, the remaining refusals have other reasons: kind 9 is not for this call,
  // and the player cannot approach himself.
  EXPECT_FALSE(m_player->StartMoveIntoCastRange(kFriend, 10.0f, 133, 0, 9));
  EXPECT_FALSE(m_player->StartMoveIntoCastRange(kPlayer, 10.0f, 133, 0, 7));
  EXPECT_FALSE(m_player->StartMoveToGameObject(kFriend, 5.0f));  // a unit, not a game object
  ASSERT_TRUE(m_player->StartMoveToPoint(point));
  EXPECT_EQ(UnitGetAutoMoveKind(), 4u);
  Step(3000);
  EXPECT_FALSE(m_player->IsAutoMoving());
  // The walk ends about half a yard before the point at 10.
  EXPECT_NEAR(m_player->GetPosition().x, 9.5f, 0.4f);
}

// The walk to a point marks the point with a blob that pulses between half a yard and
// three quarters every 500 ms; a follow and the arrival draw none.
TEST_F(UnitTrackingTest, TheWalkToAPointMarksThePoint) {
  objtest::SetAutoInteract(true);
  Make(kFriend, 10.0f);
  ASSERT_TRUE(m_player->StartTracking(kFriend, 2));
  m_player->UpdateFrame();
  EXPECT_TRUE(s_blobs.empty());
  ASSERT_TRUE(m_player->StartMoveToPoint(NQuorrel::C3Vector(20.0f, 0.0f, 0.0f)));
  const struct {
    uint32_t ms;
    float halfSize;
  } kPulse[] = {{0, 0.625f}, {125, 0.75f}, {250, 0.625f}, {375, 0.5f}};
  // The next multiple of 500, so that each offset is also the phase of the pulse: a clock at 1230
  // gives 1500. The sizes go middle, largest, middle, smallest at the quarters.
  uint32_t base = (objtest::g_now / 500 + 1) * 500;
  for (const auto& c : kPulse) {
    s_blobs.clear();
    objtest::g_now = base + c.ms;
    // Only the frame is updated here, so the mover does not advance while the pulse is sampled.
    m_player->UpdateFrame();
    ASSERT_EQ(s_blobs.size(), 1u) << c.ms;
    EXPECT_NEAR(s_blobs[0].first, c.halfSize, 1e-3f) << c.ms;
    EXPECT_EQ(s_blobs[0].second, 0xFFFFFF7Fu);
  }
  Step(4000);
  ASSERT_FALSE(m_player->IsAutoMoving());
  s_blobs.clear();
  m_player->UpdateFrame();
  EXPECT_TRUE(s_blobs.empty());
}

TEST_F(UnitTrackingTest, ACancelledSpellEndsItsApproach) {
  objtest::SetAutoInteract(true);
  Make(kFriend, 20.0f);
  ASSERT_TRUE(m_player->StartMoveIntoCastRange(kFriend, 10.0f, 133, 0, 7));
  // Another spell's cancelling must leave the approach alone; the right one ends it at once,
  // without a step.
  UnitOnAutoMoveSpellCancelled(134);
  EXPECT_TRUE(m_player->IsAutoMoving());
  UnitOnAutoMoveSpellCancelled(133);
  EXPECT_FALSE(m_player->IsAutoMoving());
}

// A mover held in place while walking forward and not turning is stuck: kinds with
// the check end, following does not.
TEST_F(UnitTrackingTest, AMoverHeldInPlaceEndsItsApproach) {
  struct Case {
    uint32_t kind;
    bool ends;
  } cases[] = {{3, true}, {2, false}};
  for (const Case& c : cases) {
    Make(kFriend, 20.0f);
    ASSERT_TRUE(m_player->StartTracking(kFriend, c.kind)) << c.kind;
    Step(100);
    // The stuck check concerns a mover walking forward, so the case means nothing unless he is.
    ASSERT_TRUE(m_player->m_move.m_flags & MOVEFLAG_FORWARD) << c.kind;
    NQuorrel::C3Vector wall = m_player->m_move.m_position;
    for (int i = 0; i < 4; ++i) {
      // Puts the mover back before each of four passes, 200 ms in all, as a wall would. Step is
      // not used, because its movement pass would carry him on.
      m_player->m_move.m_position = wall;
      objtest::g_now += 50;
      m_player->UpdateTracking();
    }
    EXPECT_EQ(m_player->IsAutoMoving(), !c.ends) << c.kind;
    m_player->StopTracking(false, true);
  }
}
