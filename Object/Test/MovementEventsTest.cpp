// The event table, flushing, the logs, the fall and collision states and the
// mover's fatal report, on an injected clock and no world.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Movement.h"
#include "MovementTestSpeeds.h"

using NQuorrel::C3Vector;

namespace {

// Only SetUp and Step change this time, so every elapsed interval in the tests is exact. It and
// the records below are statics because the hook functions receive no context pointer.
uint32_t s_now;
uint32_t Clock() { return s_now; }
std::vector<uint32_t> s_reports;
void ReportEvent(uint32_t, uint64_t, uint32_t opcode) { s_reports.push_back(opcode); }
std::vector<std::string> s_refused;
void Refused(const char* text) { s_refused.push_back(text); }
int s_moverEvents;
void MoverEvent(uint64_t, uint32_t) { ++s_moverEvents; }

// A file that cannot be opened gives an empty string, so a search for an expected line fails, but
// a check that a line is absent would pass.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The movement state, clock and hooks are global to the process, so the fixture installs them
// before each test and takes them down afterwards; no mover state is meant to carry over.
class MovementEventsTest : public ::testing::Test {
protected:
  void SetUp() override {
    s_now = 90000;
    s_reports.clear();
    s_refused.clear();
    s_moverEvents = 0;
    MovementSetClock(Clock);
    // Hooks that are not assigned below stay null.
    MOVEMENTHOOKS hooks = {};
    hooks.reportEvent = ReportEvent;
    hooks.logLine = Refused;
    hooks.moverEvent = MoverEvent;
    MovementSetHooks(&hooks);
    m_path = ::testing::TempDir() + "ClientMovement1234.txt";
    MovementGlobalsCreate(m_path.c_str(), s_now);
  }
  void TearDown() override {
    MovementGlobalsDestroy();
    MovementSetHooks(nullptr);
    MovementSetClock(nullptr);
  }
  // A mover standing on the ground at (10, 20, 5) facing 0.
  void Init(CMovement& m, uint32_t flags) {
    // A failed assertion in here returns from Init only; the calling test goes on with its next
    // line.
    CMovementInit init;
    init.status.flags = flags;
    init.status.position = C3Vector(10, 20, 5);
    SetTestSpeeds(init);
    ASSERT_EQ(MovementInitialize(m, init, s_now), 1);
    Step(10);  // lands the fall every standing mover starts with
    // Whatever the setup reported is forgotten, so tests count from zero. The 10 ms step itself
    // still counts: a mover given MOVEFLAG_FORWARD has already covered 0.07 at speed 7.
    s_reports.clear();
    s_moverEvents = 0;
  }
  void Step(uint32_t ms) {
    s_now += ms;
    MovementIdle();
  }
  uint64_t m_guid = 0xF130000000000002ull;
  std::string m_path;
};

}  // namespace

TEST_F(MovementEventsTest, EveryEventTypeAppliesItsOperationAndReport) {
  // A separate marker is needed because 0 is itself an expected opcode: the PMOVE_COLLISION_ON row
  // wants one report carrying 0, not silence.
  const uint32_t none = 0xFFFFFFFFu;
  struct Case {
    uint32_t type;
    uint32_t flags;  // set before the event
    uint32_t report;
    uint32_t setAfter, clearAfter;
  };
  const Case cases[] = {
      {PMOVE_START_STRAFE_LEFT, 0, 184, MOVEFLAG_STRAFE_LEFT, 0},
      {PMOVE_START_STRAFE_RIGHT, 0, 185, MOVEFLAG_STRAFE_RIGHT, 0},
      {PMOVE_STOP_STRAFE, MOVEFLAG_STRAFE_LEFT, 186, 0, MOVEFLAG_STRAFE_LEFT},
      {PMOVE_STOP_STRAFE, 0, none, 0, 0},  // nothing to stop: not reported
      {PMOVE_START_PITCH_UP, MOVEFLAG_SWIMMING, 191, MOVEFLAG_PITCH_UP, 0},
      {PMOVE_START_PITCH_DOWN, 0, 192, 0, MOVEFLAG_PITCH_DOWN},  // not swimming: no pitch
      {PMOVE_STOP_PITCH, MOVEFLAG_SWIMMING | MOVEFLAG_PITCH_UP, 193, 0, MOVEFLAG_PITCH_UP},
      {PMOVE_SET_RUN_MODE, MOVEFLAG_WALK_MODE, 194, 0, MOVEFLAG_WALK_MODE},
      {PMOVE_SET_WALK_MODE, 0, 195, MOVEFLAG_WALK_MODE, 0},
      {PMOVE_START_SWIM, 0, 202, MOVEFLAG_SWIMMING, 0},
      {PMOVE_STOP_SWIM, MOVEFLAG_SWIMMING, 203, 0, MOVEFLAG_SWIMMING},
      {PMOVE_TOGGLE_COLLISION, 0, 217, MOVEFLAG_NO_COLLISION, 0},
      {PMOVE_COLLISION_ON, MOVEFLAG_NO_COLLISION, 0, 0, MOVEFLAG_NO_COLLISION},
      {PMOVE_COLLISION_OFF, 0, 0, MOVEFLAG_NO_COLLISION, 0},
      {PMOVE_SET_RUN_BACK_SPEED, 0, 0, 0, 0},
      {PMOVE_SET_WALK_SPEED, 0, 0, 0, 0},
      {PMOVE_SET_SWIM_SPEED, 0, 229, 0, 0},
      {PMOVE_SET_SWIM_BACK_SPEED, 0, 0, 0, 0},
      {PMOVE_FEATHER_FALL_ON, 0, none, MOVEFLAG_FEATHER_FALL, 0},
      {PMOVE_FEATHER_FALL_OFF, MOVEFLAG_FEATHER_FALL, none, 0, MOVEFLAG_FEATHER_FALL},
      {PMOVE_HOVER_ON, 0, 244, MOVEFLAG_HOVER | MOVEFLAG_FALLING, 0},
      {PMOVE_HOVER_OFF, MOVEFLAG_HOVER, 244, 0, MOVEFLAG_HOVER},
      {PMOVE_RESERVED_35, 0, none, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // A new mover for each row keeps flags left by one event out of the next.
    CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
    Init(m, 0);
    // The starting flags are put in directly, so they create no reports that would spoil the count
    // of one below.
    m.m_flags |= c.flags;
    // Due 5 ms from now, so the single 10 ms step passes it.
    MovementAddEvent(m, s_now + 5, c.type, 9.0f, nullptr);
    Step(10);
    if (c.report == none) {
      EXPECT_TRUE(s_reports.empty());
    } else {
      ASSERT_EQ(s_reports.size(), 1u);
      EXPECT_EQ(s_reports[0], c.report);
    }
    // A mask of 0 passes trivially, so rows such as PMOVE_SET_SWIM_SPEED check the report alone;
    // its new value is checked by the flush test.
    EXPECT_EQ(m.m_flags & c.setAfter, c.setAfter);
    EXPECT_EQ(m.m_flags & c.clearAfter, 0u);
    MovementReset(m);
  }
}

TEST_F(MovementEventsTest, FacingPitchTeleportAndKnockBackEventsCarryTheirData) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_SWIMMING);
  MovementAddEvent(m, s_now + 1, PMOVE_SET_FACING, 2.0f);
  MovementAddEvent(m, s_now + 2, PMOVE_SET_PITCH, -0.5f);
  Step(5);
  EXPECT_FLOAT_EQ(m.m_facing, 2.0f);
  EXPECT_FLOAT_EQ(m.m_pitch, -0.5f);
  // The overload picks the event: a position with a facing is a teleport, while the two-float
  // direction with two speeds further down is a knock-back.
  MovementAddEvent(m, s_now + 1, C3Vector(40, 50, 6), 1.5f);
  Step(1);
  EXPECT_FLOAT_EQ(m.m_position.x, 40.0f);
  EXPECT_FLOAT_EQ(m.m_facing, 1.5f);
  EXPECT_TRUE(m.IsFalling());  // dropped onto the ground it arrived on
  // Lets the drop after the teleport finish, so that only the knock-back's report is left to
  // compare.
  Step(10);
  s_reports.clear();
  const float direction[2] = {0.0f, 1.0f};
  MovementAddEvent(m, s_now + 1, direction, 8.0f, -3.0f, nullptr);
  Step(1);
  ASSERT_EQ(s_reports, std::vector<uint32_t>({238}));
  // A knock-back is held as forward movement with a stop already pending, which is why landing
  // ends it without a further event.
  EXPECT_EQ(m.m_flags & (MOVEFLAG_FORWARD | MOVEFLAG_PENDING_STOP | MOVEFLAG_FALLING),
            uint32_t(MOVEFLAG_FORWARD | MOVEFLAG_PENDING_STOP | MOVEFLAG_FALLING));
  // Vertical speed counts downwards, so -3 throws the mover up. Falling adds about 19.29 per
  // second, so it is back at its starting height after roughly 6 / 19.29 = 0.31 s.
  EXPECT_FLOAT_EQ(m.m_jumpVelocity, -3.0f);
  EXPECT_FLOAT_EQ(MovementGetCurrentSpeed(m), 8.0f);
  // The knock-back flies along its direction and stops on landing.
  for (int i = 0; i < 16; ++i) Step(50);
  EXPECT_FALSE(m.IsFalling());
  EXPECT_FALSE(m.m_flags & MOVEFLAG_FORWARD);
  EXPECT_GT(m.m_position.y, 50.0f);
  EXPECT_NEAR(m.m_position.x, 40.0f, 1e-4f);
}

TEST_F(MovementEventsTest, KnockBackOfAMoverThatCannotFallIsRefusedWithALogLine) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, 0);
  // This switch takes no mover and acts on all of them, so it has to be turned back on before the
  // second attempt.
  MovementSetCollision(false);
  const float direction[2] = {1.0f, 0.0f};
  EXPECT_EQ(MovementKnockBack(m, direction, 5.0f, -2.0f), 0);
  EXPECT_EQ(s_refused.size(), 1u);
  EXPECT_FALSE(m.IsFalling());
  MovementSetCollision(true);
  EXPECT_EQ(MovementKnockBack(m, direction, 5.0f, -2.0f), 1);
}

TEST_F(MovementEventsTest, FlushAppliesModesSpeedsTeleportsAndAcknowledgementsOnly) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, 0);
  // All five events are due in 100 ms and the clock is never stepped, so whatever takes effect
  // below was applied by MovementStopAll itself.
  MovementAddEvent(m, s_now + 100, PMOVE_SET_WALK_MODE);
  MovementAddEvent(m, s_now + 100, PMOVE_SET_RUN_SPEED, 9.0f, nullptr);
  MovementAddEvent(m, s_now + 100, PMOVE_SET_SWIM_SPEED, 3.0f, nullptr);
  MovementAddEvent(m, s_now + 100, PMOVE_START_FORWARD);
  MovementAddEvent(m, s_now + 100, C3Vector(500, 500, 0), 1.0f);
  MovementStopAll(m);
  EXPECT_TRUE(m.m_moveQueue.IsEmpty());
  EXPECT_EQ(MovementGetActiveCount(), 0u);
  EXPECT_TRUE(m.m_flags & MOVEFLAG_WALK_MODE);
  EXPECT_FLOAT_EQ(m.m_runSpeed, 9.0f);
  EXPECT_FLOAT_EQ(m.m_swimSpeed, 3.0f);
  // The queued start is dropped rather than applied, otherwise a stopped mover would set off
  // again.
  EXPECT_FALSE(m.m_flags & MOVEFLAG_FORWARD);
  EXPECT_FLOAT_EQ(m.m_position.x, 500.0f);  // the acknowledged teleport is made
  EXPECT_FLOAT_EQ(m.m_facing, 1.0f);
  // The reports follow queue order: run speed, swim speed, teleport. The walk mode change adds
  // none here, although its event reports 195 when it comes due normally.
  EXPECT_EQ(s_reports, std::vector<uint32_t>({227, 229, 199}));
}

TEST_F(MovementEventsTest, AMoverAwaitingItsTransportHasItsEventsAppliedButDoesNotMove) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_FORWARD);
  MovementAwaitTransport(m);
  // Due in 1000 ms, yet expected after a step of 100: a waiting mover gets its events early.
  MovementAddEvent(m, s_now + 1000, PMOVE_SET_RUN_SPEED, 3.0f, nullptr);
  Step(100);
  // The 0.07 comes from the step inside Init; nothing is added while waiting.
  EXPECT_FLOAT_EQ(m.m_position.x, 10.0f + 7.0f * 0.01f);
  EXPECT_FLOAT_EQ(m.m_runSpeed, 3.0f);
  MovementDoneAwaitingTransport(m);
  Step(100);
  // Only the 100 ms after the wait count, at the new speed: 10 + 0.07 + 0.3 = 10.37. The time
  // spent waiting is not made up.
  EXPECT_NEAR(m.m_position.x, 10.0f + 7.0f * 0.01f + 3.0f * 0.1f, 1e-4f);
}

TEST_F(MovementEventsTest, StartsWhileFallingWaitForTheLandingOrUseAirControl) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_STRAFE_LEFT);
  ASSERT_EQ(MovementJump(m), 1);
  // Already strafing through the air, so the start is refused with 0 and remembered as a pending
  // flag; the strafe stop below is deferred in the same way.
  EXPECT_EQ(MovementStartMove(m, true), 0);
  EXPECT_TRUE(m.m_flags & MOVEFLAG_PENDING_FORWARD);
  EXPECT_EQ(MovementStopStrafe(m), 0);
  EXPECT_TRUE(m.m_flags & MOVEFLAG_PENDING_STRAFE_STOP);
  // One second is enough to land, and landing carries out both pending changes.
  for (int i = 0; i < 4; ++i) Step(250);
  EXPECT_FALSE(m.IsFalling());
  EXPECT_EQ(m.m_flags & 0xFu, uint32_t(MOVEFLAG_FORWARD));
  EXPECT_EQ(m.m_flags & 0xFC000u, 0u);
  // Not moving horizontally: the start happens in the air at walking speed.
  CMovement still(C3Vector(0, 0, 0), 0, &m_guid);
  Init(still, 0);
  ASSERT_EQ(MovementJump(still), 1);
  EXPECT_EQ(MovementStartMove(still, true), 1);
  // Walking speed, although the mover is not in walk mode and its run speed is 7.
  EXPECT_FLOAT_EQ(MovementGetCurrentSpeed(still), 2.5f);
  // A stop with only a pending start cancels it and still counts as a stop.
  CMovement strafer(C3Vector(0, 0, 0), 0, &m_guid);
  Init(strafer, MOVEFLAG_STRAFE_RIGHT);
  ASSERT_EQ(MovementJump(strafer), 1);
  EXPECT_EQ(MovementStartMove(strafer, false), 0);
  EXPECT_TRUE(strafer.m_flags & MOVEFLAG_PENDING_BACKWARD);
  MovementAddEvent(strafer, s_now + 1, PMOVE_STOP);
  Step(1);
  // Only the queued stop reports; the direct calls to MovementJump and MovementStartMove leave no
  // entry.
  EXPECT_EQ(s_reports, std::vector<uint32_t>({183}));
  EXPECT_FALSE(strafer.m_flags & MOVEFLAG_PENDING_BACKWARD);
}

TEST_F(MovementEventsTest, RootStopsAGroundedMoverAndDefersAFallingOne) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_FORWARD | MOVEFLAG_TURN_LEFT);
  // Not due for 500 ms, so the new walk speed below shows that rooting applies queued speed
  // changes at once, as MovementStopAll does.
  MovementAddEvent(m, s_now + 500, PMOVE_SET_WALK_SPEED, 1.5f, nullptr);
  MovementRoot(m);
  EXPECT_EQ(m.m_flags & 0xFFu, 0u);
  EXPECT_TRUE(m.m_flags & MOVEFLAG_ROOTED);
  EXPECT_FLOAT_EQ(m.m_walkSpeed, 1.5f);
  EXPECT_EQ(MovementGetActiveCount(), 0u);
  CMovement f(C3Vector(0, 0, 0), 0, &m_guid);
  Init(f, MOVEFLAG_FORWARD | MOVEFLAG_STRAFE_RIGHT | MOVEFLAG_TURN_LEFT);
  ASSERT_EQ(MovementJump(f), 1);
  MovementRoot(f);
  // In the air the turn ends immediately, while the forward and strafe movements carry on with
  // their stops pending until the landing.
  EXPECT_EQ(f.m_flags & (MOVEFLAG_PENDING_STOP | MOVEFLAG_PENDING_STRAFE_STOP | MOVEFLAG_TURN_LEFT),
            uint32_t(MOVEFLAG_PENDING_STOP | MOVEFLAG_PENDING_STRAFE_STOP));
  for (int i = 0; i < 4; ++i) Step(250);
  EXPECT_EQ(f.m_flags & 0xFFu, 0u);
}

TEST_F(MovementEventsTest, FeatherFallKeepsTheVerticalSpeedAndRestartsTheFall) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, 0);
  MovementStartFallNow(m);
  // Sets up a fall that has lasted one second and reached elevation 0, without stepping the clock.
  m.m_timeFallen = 1000;
  m.m_position.z = 0.0f;
  MovementSetFeatherFall(m, s_now, true);
  // The fall is split at this moment: the time goes back to 0, and the current elevation and speed
  // become the new starting values. Without that, the whole second already fallen would be
  // recomputed under the feather fall rule.
  EXPECT_EQ(m.m_timeFallen, 0);
  EXPECT_FLOAT_EQ(m.m_fallStartElevation, 0.0f);
  EXPECT_NEAR(m.m_jumpVelocity, 19.291103f, 1e-4f);
  EXPECT_TRUE(m.m_flags & MOVEFLAG_FEATHER_FALL);
  EXPECT_EQ(s_moverEvents, 1);
  // Long falls: 500 ms without a jump; a ceiling makes one at once.
  m.m_flags &= ~uint32_t(MOVEFLAG_FEATHER_FALL);
  // Clears the 19.29 left by the split, as the 500 ms limit is for falls that start without
  // vertical speed.
  m.m_jumpVelocity = 0.0f;
  // The limit is inclusive: 499 ms is not yet a long fall, 500 is.
  m.m_timeFallen = 499;
  MovementCheckFallenFar(m);
  EXPECT_FALSE(m.m_flags & MOVEFLAG_FALLING_FAR);
  m.m_timeFallen = 500;
  MovementCheckFallenFar(m);
  EXPECT_TRUE(m.m_flags & MOVEFLAG_FALLING_FAR);
  MovementLand(m);
  MovementJump(m);
  MovementHitCeiling(m);
  EXPECT_TRUE(m.m_flags & MOVEFLAG_FALLING_FAR);
  EXPECT_FLOAT_EQ(m.m_jumpVelocity, 0.0f);
}

TEST_F(MovementEventsTest, CollisionBoxFollowsTheModelAndRefusesAFlatOne) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  // The radius is half the model's width and the height its z extent, both times the scale; 0.5 is
  // under the 0.54 limit and is kept.
  EXPECT_TRUE(MovementSetCollisionBox(m, C3Vector(-0.5f, -0.5f, 0), C3Vector(0.5f, 0.5f, 2.0f), 1.0f));
  EXPECT_FLOAT_EQ(m.m_collisionRadius, 0.5f);
  EXPECT_FLOAT_EQ(m.m_collisionHeight, 2.0f);
  EXPECT_FLOAT_EQ(m.m_stepHeight, 1.0f);
  // A wide model is held to 0.54 of its scale.
  EXPECT_TRUE(MovementSetCollisionBox(m, C3Vector(-2, -2, 0), C3Vector(2, 2, 3), 2.0f));
  // Unlimited, this would be 2 * 2 = 4; the limit brings it down to about 1.08.
  EXPECT_FLOAT_EQ(m.m_collisionRadius, 2.0f * 0.54071623f);
  EXPECT_FALSE(MovementSetCollisionBox(m, C3Vector(0, 0, 0), C3Vector(1, 1, 0), 1.0f));
  EXPECT_FALSE(MovementSetCollisionBox(m, C3Vector(0, 0, 0), C3Vector(1, 1, 1), 0.0f));
  // Still 3 * 2 from the second call: neither the flat box nor the zero scale changed the mover.
  EXPECT_FLOAT_EQ(m.m_collisionHeight, 6.0f);
}

TEST_F(MovementEventsTest, TimeBaseIsSetOnceAndForcedStatusesApplyAtOnce) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, 0);
  CMovementStatus status;
  status.time = 5000;
  status.flags = MOVEFLAG_FORWARD | MOVEFLAG_FALLING;  // the client keeps its own falls
  status.position = C3Vector(1, 2, 3);
  MovementResetTimeBase(m, s_now, status);
  EXPECT_EQ(m.m_localTimeBase, s_now);
  EXPECT_EQ(m.m_remoteTimeBase, 5000u);
  EXPECT_TRUE(m.m_flags & MOVEFLAG_TIME_BASE_SET);
  EXPECT_EQ(m.m_flags & (MOVEFLAG_FORWARD | MOVEFLAG_FALLING), uint32_t(MOVEFLAG_FORWARD));
  EXPECT_FLOAT_EQ(m.m_position.x, 1.0f);
  // The forward flag in the status makes the mover active without a separate start.
  EXPECT_EQ(MovementGetActiveCount(), 1u);
  Step(100);
  status.time = 9000;
  status.position = C3Vector(7, 7, 7);
  // The second time the bases are only carried on: 4 s of remote time in 0.1 s of
  // local time maps the status 1 s ahead at most.
  MovementResetTimeBase(m, s_now, status);
  // The first base was 90010 and the clock now reads 90110. 4000 ms of remote time would place the
  // status at 94010, so it is held to 90110 + 1000 = 91110.
  EXPECT_EQ(m.m_localTimeBase, s_now + 1000);
  MovementForceStatus(m, s_now, status);
  EXPECT_FLOAT_EQ(m.m_position.z, 7.0f);
  // The forced status is a new starting point, so the time moved begins again from 0.
  EXPECT_EQ(m.m_timeMoved, 0u);
}

TEST_F(MovementEventsTest, LogsAreWrittenWhileOpenAndTheFallLogSitsBesideTheMovementLog) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, 0);
  // A toggle returns whether the log is open afterwards, hence true here and false when the same
  // calls close it.
  ASSERT_TRUE(MovementToggleLog());
  ASSERT_TRUE(MovementToggleFallLog());
  MovementStartMove(m, true);
  CMovementInit sent;
  MovementGetInit(m, s_now, sent);
  MovementActivate(m);
  Step(100);  // the idle pass's own lines
  EXPECT_FALSE(MovementToggleLog());
  EXPECT_FALSE(MovementToggleFallLog());
  MovementStopMove(m);  // logs closed: nothing more is written
  // Read after both logs are closed, so that no line is still waiting in a buffer.
  std::string moves = ReadFile(m_path);
  // The suffix goes in front of the extension.
  std::string falls = ReadFile(::testing::TempDir() + "ClientMovement1234__fall.txt");
  EXPECT_NE(moves.find("0xF130000000000002: Move start forward from (10,20,5), (0)\n"), std::string::npos);
  EXPECT_NE(moves.find("0xF130000000000002: Send move moving forward from (10,20), facing (0)\n"), std::string::npos);
  EXPECT_NE(falls.find("0xF130000000000002: Move start forward from (10,20,5), (0)\n"), std::string::npos);
  EXPECT_NE(moves.find("0xF130000000000002: current time("), std::string::npos);
  EXPECT_NE(moves.find("0xF130000000000002: update time("), std::string::npos);
  // 100 ms at speed 7 gives the 0.7.
  EXPECT_NE(moves.find("0xF130000000000002: Moving for 100 ms, (0.7,0)"), std::string::npos);
  // Start lines go to both logs, send lines to the movement log alone.
  EXPECT_EQ(falls.find("Send move"), std::string::npos);
  EXPECT_EQ(moves.find("Move stop"), std::string::npos);
  EXPECT_FLOAT_EQ(sent.runSpeed, 7.0f);
  EXPECT_EQ(sent.status.flags & 0xFFu, uint32_t(MOVEFLAG_FORWARD));
  std::remove(m_path.c_str());
  std::remove((::testing::TempDir() + "ClientMovement1234__fall.txt").c_str());
}

// Runs without the fixture, since the path is what is being tested: it creates and destroys the
// globals itself.
TEST(MovementLogName, TheFallLogOfAPathWithoutAnExtensionGetsTheSuffixAppended) {
  std::string path = ::testing::TempDir() + "movelog";
  MovementGlobalsCreate(path.c_str(), 1);
  ASSERT_TRUE(MovementToggleFallLog());
  MovementFallLog("x\n");
  MovementToggleFallLog();
  MovementGlobalsDestroy();
  EXPECT_EQ(ReadFile(path + "__fall"), "x\n");
  std::remove((path + "__fall").c_str());
}

TEST(MovementFatalDeathTest, TheReportNamesTheConditionAndTheMover) {
  uint64_t guid = 0xABCDull;
  CMovement m(C3Vector(1.5f, 2, 3), 0, &guid);
  // The statement runs in a child process, which has to die with this text on its error output;
  // the test program itself goes on. The guid is padded to sixteen hex digits, and the parentheses
  // are escaped because the text is a regular expression.
  EXPECT_DEATH(MovementFatal(&m, "elapsedMS > 0"),
               "\"elapsedMS > 0\"\nguid \\(0x000000000000ABCD\\) \\(not active mover\\)\nloc \\(1.5, 2, 3\\)");
}

TEST_F(MovementEventsTest, StatusesThatOverrideQueuedEventsOrAPathAreTakenWithoutEndingTheProgram) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, 0);
  // A forced status finds queued events: the kept kinds are applied first, the rest dropped.
  MovementAddEvent(m, s_now + 5000, PMOVE_SET_RUN_SPEED, 11.0f, nullptr);
  MovementAddEvent(m, s_now + 5000, PMOVE_START_FORWARD);
  CMovementStatus status;
  status.time = 100;
  status.position = C3Vector(3, 3, 3);
  MovementForceStatus(m, s_now, status);
  EXPECT_TRUE(m.m_moveQueue.IsEmpty());
  EXPECT_FLOAT_EQ(m.m_runSpeed, 11.0f);
  EXPECT_FALSE(m.m_flags & MOVEFLAG_FORWARD);
  EXPECT_FLOAT_EQ(m.m_position.x, 3.0f);
  // A time-base reset of a mover on a path drops the path.
  const C3Vector points[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  ASSERT_EQ(MovementSetSpline(m, s_now, points, 4, 1000, 0), 1);
  // The path would otherwise go on setting positions that conflict with the status, so both the
  // spline state and its pointer must be gone.
  MovementResetTimeBase(m, s_now, status);
  EXPECT_FALSE(m.IsSplineMover());
  EXPECT_EQ(m.m_spline, nullptr);
}
