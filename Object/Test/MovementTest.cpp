/*
 * Checks single movers against values worked out by hand: straight runs, arcs, paths, falls,
 * jumps, speeds, teleports, queued events, saved records and transports. Time comes from a counter
 * the tests own, so a step has an exact length and the results can be computed. The fixture
 * installs the clock and hooks and creates the movement globals; a test then builds a mover,
 * initialises it, moves the counter on with an idle pass, and reads the mover's fields. Some tests
 * install other hooks to answer questions or count reports. What the hooks record lives at file
 * level, because they are plain function pointers that cannot carry state.
 */
#include "Movement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ConsoleOutput.h"
#include "MovementTestSpeeds.h"

using NQuorrel::C3Vector;

namespace {

uint32_t s_now;
uint32_t Clock() { return s_now; }
std::vector<std::string> s_log;
void Log(const char* text) { s_log.push_back(text); }
std::vector<C3Vector> s_preloads;
// The answer the water surface hook gives in FallPhysics. That test sets it before each swimming
// jump, so no value carries over.
bool s_nearSurface;
void Preload(uint64_t, const C3Vector& p) { s_preloads.push_back(p); }

// Movers are locals of the test bodies, so they are destroyed before TearDown takes the movement
// globals away.
class MovementTest : public ::testing::Test {
protected:
  // The clock and hooks go in before the globals are created, and the recorded logs are emptied
  // because they outlive a single test.
  void SetUp() override {
    s_now = 50000;
    s_log.clear();
    s_preloads.clear();
    MovementSetClock(Clock);
    MOVEMENTHOOKS hooks = {};
    hooks.logLine = Log;
    hooks.preload = Preload;
    MovementSetHooks(&hooks);
    MovementGlobalsCreate("", s_now);
  }
  // Runs in the reverse order of SetUp: the globals go first, while the clock and hooks are still
  // installed.
  void TearDown() override {
    MovementGlobalsDestroy();
    MovementSetHooks(nullptr);
    MovementSetClock(nullptr);
  }
  // A mover initialised from a movement block at (10, 20, 5) facing 0.
  void Init(CMovement& m, uint32_t flags, float turnRate = 3.1415927f) {
    CMovementInit init;
    init.status.flags = flags;
    init.status.position = C3Vector(10, 20, 5);
    SetTestSpeeds(init, turnRate);
    // A failed ASSERT leaves only this helper; the test body that called it carries on.
    ASSERT_EQ(MovementInitialize(m, init, s_now), 1);
  }
  // One idle pass moves a mover on by at most 250 ms, so tests that need more time call this in a
  // loop instead of passing one large value.
  void Step(uint32_t ms) {
    s_now += ms;
    MovementIdle();
  }
  // Movers are given this field's address. As a fixture member it outlives them.
  uint64_t m_guid = 0xF130000000000001ull;
};

}  // namespace

TEST_F(MovementTest, ForwardMoverRunsAlongALine) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_FORWARD);
  EXPECT_EQ(MovementGetActiveCount(), 1u);
  // Ten passes of 100 ms make one second, so 7 units at the run speed of 7.
  for (int i = 0; i < 10; ++i) Step(100);
  EXPECT_NEAR(m.m_position.x, 10 + 7.0f, 1e-3f);
  EXPECT_NEAR(m.m_position.y, 20, 1e-4f);
  MovementStopMove(m);
  Step(100);
  EXPECT_EQ(MovementGetActiveCount(), 0u);
  EXPECT_NEAR(m.m_position.x, 17.0f, 1e-3f);
}

TEST_F(MovementTest, WalkModeAndBackwardPickTheirSpeeds) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_BACKWARD | MOVEFLAG_WALK_MODE);
  // Walk mode wins over the run-back speed: 2.5 * 0.2 gives x = 9.5, where 4.5 would give 9.1.
  Step(200);
  EXPECT_NEAR(m.m_position.x, 10 - 2.5f * 0.2f, 1e-4f);
}

TEST_F(MovementTest, TurningMoverFollowsAnArc) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_FORWARD | MOVEFLAG_TURN_LEFT, 1.0f);
  for (int i = 0; i < 8; ++i) Step(250);
  // Turning while moving runs at 0.75 of the rate: radius v / w, angle w t.
  double w = 0.75, v = 7.0, t = 2.0, r = v / w, theta = w * t;
  EXPECT_NEAR(m.m_position.x, 10 + r * std::sin(theta), 1e-3);
  EXPECT_NEAR(m.m_position.y, 20 + r * (1 - std::cos(theta)), 1e-3);
  EXPECT_NEAR(m.m_facing, theta, 1e-4);
}

TEST_F(MovementTest, OnlyTurningKeepsThePosition) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_TURN_RIGHT, 2.0f);
  Step(250);
  // Turning on the spot uses the full rate, not 0.75 of it: 2.0 * 0.25 = 0.5 to the right. The
  // facing wraps to 2 pi - 0.5 instead of going negative.
  EXPECT_NEAR(m.m_position.x, 10, 1e-6f);
  EXPECT_NEAR(m.m_facing, 6.2831855f - 0.5f, 1e-5f);
}

TEST_F(MovementTest, LongIdleGapsAdvanceAtMost250Ms) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_FORWARD);
  Step(900);
  EXPECT_EQ(m.m_timeMoved, 250u);
  EXPECT_NEAR(m.m_position.x, 10 + 7.0f * 0.25f, 1e-4f);
}

TEST_F(MovementTest, SplineMoverFollowsItsPathAndTakesTheFinalFacing) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, 0);
  // The outer points are not travelled: the path runs from the second point to the last but one, x
  // = 0 to 20. Over 2,000 ms that is 10 units a second, so x = 10 at half time.
  const C3Vector points[] = {{-10, 0, 0}, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
  m.m_position = C3Vector(0, 0, 0);
  // The position was written directly, so the anchors have to be brought into line with it before
  // the path starts.
  MovementUpdateAnchors(m);
  ASSERT_EQ(MovementSetSpline(m, s_now, points, 5, 2000, 0x100), 1);
  // The facing is set while the path is still held by the mover; it takes effect at the path's
  // end.
  m.m_spline->flags |= 0x40000;
  m.m_spline->finalFacing = 1.25f;
  for (int i = 0; i < 4; ++i) Step(250);
  EXPECT_NEAR(m.m_position.x, 10.0f, 1e-2f);
  EXPECT_NEAR(MovementGetCurrentSpeed(m), 10.0f, 1e-3f);
  // Six more passes reach 2,500 ms, past the path's 2,000, so the end has been handled when the
  // checks run.
  for (int i = 0; i < 6; ++i) Step(250);
  EXPECT_NEAR(m.m_position.x, 20.0f, 1e-3f);
  EXPECT_FALSE(m.IsMoving());
  EXPECT_FLOAT_EQ(m.m_facing, 1.25f);
}

TEST_F(MovementTest, ShortOrTimelessSplinesAreRefused) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_FORWARD);
  const C3Vector points[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  // Three points are too few. The call still stops the forward motion, so a refused path does not
  // leave the old movement running.
  EXPECT_EQ(MovementSetSpline(m, s_now, points, 3, 1000, 0), 0);
  EXPECT_FALSE(m.IsMoving());  // stopped where it was
  // Four points are enough, so here it is the duration of 0 that causes the refusal.
  EXPECT_EQ(MovementSetSpline(m, s_now, points, 4, 0, 0), 0);
  EXPECT_EQ(m.m_spline, nullptr);
  EXPECT_EQ(s_log.size(), 2u);
}

TEST_F(MovementTest, ZeroSpeedsAreRefusedAndKeepThePreviousValues) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, 0);
  EXPECT_EQ(MovementSetRunSpeed(m, 0.0f), 0);
  // A rate this close to zero is refused like zero itself.
  EXPECT_EQ(MovementSetTurnRate(m, 1e-9f), 0);
  EXPECT_FLOAT_EQ(m.m_runSpeed, 7.0f);
  EXPECT_EQ(MovementSetRunSpeed(m, 7.0f), 0);  // unchanged
  EXPECT_EQ(MovementSetRunSpeed(m, 8.0f), 1);
  // One good speed does not save the block: the run speed of 1 is not taken over, and the 8 set
  // before stays.
  CMovementInit zero;
  zero.runSpeed = 1.0f;  // the others 0
  EXPECT_EQ(MovementInitialize(m, zero, s_now), 0);
  EXPECT_FLOAT_EQ(m.m_runSpeed, 8.0f);
  // Four calls returned 0 but three lines were logged, so a return of 0 does not always come with
  // a log line.
  EXPECT_EQ(s_log.size(), 3u);
}

// The mover is never initialised or stepped here. The formulas read only the fields the test
// writes.
TEST_F(MovementTest, FallFormulas) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  m.m_flags = 0;
  // From rest: g after 1 s, the terminal velocity from about 3.118 s on.
  EXPECT_FLOAT_EQ(Movement::GetFallSpeed(m, 1.0f), 19.291103f);
  EXPECT_FLOAT_EQ(Movement::GetFallSpeed(m, 10.0f), 60.148003f);
  EXPECT_NEAR((60.148003f - 0.0f) / MOVEMENT_GRAVITY, 3.118f, 1e-3f);
  EXPECT_LT(Movement::GetFallSpeed(m, 3.1f), 60.148003f);
  EXPECT_NEAR(Movement::GetFallDistance(m, 1000), 19.291103f / 2, 1e-4f);
  // Falling 3.118 s up to terminal velocity covers 93.8 units, and the other 0.882 s at 60.148
  // adds 53.0.
  EXPECT_NEAR(Movement::GetFallDistance(m, 4000), 146.8f, 0.05f);
  m.m_position.z = 10.0f;
  EXPECT_NEAR(Movement::GetFallStartHeight(m, 4000), 156.8f, 0.05f);
  m.m_timeFallen = 500;
  EXPECT_FLOAT_EQ(Movement::GetCurrentFallSpeed(m), 19.291103f * 0.5f);
  EXPECT_FALSE(Movement::IsRising(m));
  // Slow fall never passes 7.
  m.m_flags = MOVEFLAG_FEATHER_FALL;
  EXPECT_FLOAT_EQ(Movement::GetFallSpeed(m, 4.0f), 7.0f);
  // Feather fall reaches 7 after about 0.36 s. Starting from rest costs 7 * 7 / (2 g) = 1.27 units
  // against a full 4 s at that speed, which leaves 26.73.
  EXPECT_NEAR(Movement::GetFallDistance(m, 4000), 28.0f - 7.0f * 7.0f / (2 * MOVEMENT_GRAVITY), 1e-3f);
  // A jump at -7 from height 0 has the rise still ahead: 49 / (2 g).
  m.m_flags = 0;
  m.m_position.z = 0.0f;
  m.m_fallStartElevation = 0.0f;
  // Negative velocities point up, so this is a rise.
  m.m_jumpVelocity = -7.0f;
  m.m_timeFallen = 0;
  EXPECT_NEAR(Movement::GetFallHeight(m), 1.27f, 5e-3f);
  EXPECT_TRUE(Movement::IsRising(m));
  m.m_jumpVelocity = 0.0f;
  m.m_position.z = 3.0f;  // above the start: never below 0
  EXPECT_EQ(Movement::GetFallHeight(m), 0.0f);
  // The settable terminal velocities go in and out in metres per second.
  Movement::SetTerminalVelocity(50.0f);
  EXPECT_FLOAT_EQ(Movement::GetFlagsTerminalVelocity(0), 50.0f * 1.0936f);
  EXPECT_NEAR(Movement::GetTerminalVelocity(), 50.0f, 1e-3f);
  Movement::SetSlowFallTerminalVelocity(5.0f);
  EXPECT_NEAR(Movement::GetSlowFallTerminalVelocity(), 5.0f, 1e-4f);
  // The terminal velocities are not tied to a mover, so they would stay changed for later tests.
  // The setters multiply by 1.0936, hence the division here. The checks above are EXPECTs, so a
  // failure still reaches these two lines.
  Movement::SetTerminalVelocity(MOVEMENT_TERMINAL_VELOCITY / 1.0936f);
  Movement::SetSlowFallTerminalVelocity(MOVEMENT_FEATHER_TERMINAL_VELOCITY / 1.0936f);
}

TEST_F(MovementTest, FallPhysics) {
  MOVEMENTHOOKS hooks = {};
  hooks.nearWaterSurface = [](uint64_t) { return s_nearSurface; };
  MovementSetHooks(&hooks);
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, 0);
  // A standing mover starts to fall at once; with no world it lands on the next pass.
  EXPECT_TRUE(m.IsFalling());
  Step(10);
  ASSERT_FALSE(m.IsFalling());
  ASSERT_EQ(MovementJump(m), 1);
  EXPECT_FLOAT_EQ(m.m_jumpVelocity, -7.955547f);
  // Ends the first jump, so the next one starts from the water and not from the air.
  MovementLand(m);
  m.m_flags |= MOVEFLAG_SWIMMING;
  s_nearSurface = false;
  EXPECT_EQ(MovementJump(m), 0);  // deep under water
  s_nearSurface = true;
  ASSERT_EQ(MovementJump(m), 1);
  EXPECT_FLOAT_EQ(m.m_jumpVelocity, -9.096748f);
  // A jump out of the water also ends swimming.
  EXPECT_FALSE(m.m_flags & MOVEFLAG_SWIMMING);
}

TEST_F(MovementTest, JumpWithoutAWorldLandsOnTheServersHeight) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_FORWARD);
  ASSERT_EQ(MovementJump(m), 1);
  // A jump at 7.955547 is back at its starting height after 2 * 7.955547 / g = 0.825 s, so one
  // second is enough to land.
  for (int i = 0; i < 4; ++i) Step(250);
  EXPECT_FALSE(m.IsFalling());
  EXPECT_NEAR(m.m_position.z, 5.0f, 1e-5f);
}

TEST_F(MovementTest, TeleportsPreloadOnlyWhenFar) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_FORWARD);
  // Hops of 29 and then 31 units lie on either side of the distance from which a preload is asked
  // for; the return value tells which happened.
  EXPECT_FALSE(MovementTeleport(m, C3Vector(10 + 29, 20, 5), 1.0f));
  EXPECT_TRUE(MovementTeleport(m, C3Vector(10 + 29 + 31, 20, 5), 1.0f));
  ASSERT_EQ(s_preloads.size(), 1u);
  EXPECT_FALSE(m.m_flags & MOVEFLAG_FORWARD);
  EXPECT_FLOAT_EQ(m.m_facing, 1.0f);
}

TEST_F(MovementTest, ReceivedStatusDelayIsClampedOrQueued) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_FORWARD);
  // The mover's clocks: local base s_now, remote base 0. A status sent 1,000 ms
  // after the remote base that arrives 800 ms late is applied 500 ms late.
  CMovementStatus status;
  status.flags = MOVEFLAG_FORWARD;
  status.time = 1000;
  status.position = C3Vector(100, 0, 0);
  // Remote time 1000 maps to 51000 and the clock now reads 51800, hence the 800 ms.
  s_now += 1800;
  MovementIdle();
  int32_t delay = 0;
  EXPECT_EQ(MovementAdvanceOrQueue(m, s_now, status, PMOVE_START_FORWARD, &delay), 1);
  EXPECT_EQ(delay, 500);
  EXPECT_EQ(m.m_timeMoved, 500u);
  EXPECT_NEAR(m.m_position.x, 100 + 7.0f * 0.5f, 1e-3f);
  // A status mapped 1,500 ms after its arrival waits 1,000 ms as an event.
  status.time += 1500 + 1500;
  uint32_t arrival = s_now + 1500;
  s_now = arrival;
  MovementIdle();
  // The arrival is 53300 and the remote time 4000. With the base still at 50000 that would be only
  // 700 ms ahead; the expected 1,000 fits a base moved on by the 300 ms cut from the first delay.
  // A return of 0 means queued, not applied.
  EXPECT_EQ(MovementAdvanceOrQueue(m, arrival, status, PMOVE_START_FORWARD, &delay), 0);
  EXPECT_EQ(delay, -1000);
  ASSERT_FALSE(m.m_moveQueue.IsEmpty());
  EXPECT_EQ(m.m_moveQueue.Head()->time, arrival + 1000);
}

TEST_F(MovementTest, EventsOfEqualTimeApplyInArrivalOrder) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, 0);
  MovementAddEvent(m, s_now + 100, PMOVE_START_FORWARD);
  MovementAddEvent(m, s_now + 100, PMOVE_STOP);
  // Added last but due first, so it must become the head: the queue is ordered by time, and
  // arrival order only settles ties.
  MovementAddEvent(m, s_now + 50, PMOVE_START_TURN_LEFT);
  ASSERT_EQ(m.m_moveQueue.Head()->type, uint32_t(PMOVE_START_TURN_LEFT));
  Step(200);
  // Started then stopped at the same time: no forward motion remains.
  EXPECT_FALSE(m.m_flags & MOVEFLAG_FORWARD);
  EXPECT_TRUE(m.m_flags & MOVEFLAG_TURN_LEFT);
}

TEST_F(MovementTest, StrafingWithForwardRunsDiagonally) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_FORWARD);
  ASSERT_EQ(MovementStartStrafe(m, true), 1);
  Step(200);
  // The speed is shared between both axes, 0.99 units each, so a diagonal run is no faster than a
  // straight one.
  EXPECT_NEAR(m.m_position.x, 10 + 7.0f * 0.2f * 0.70710677f, 1e-4f);
  EXPECT_NEAR(m.m_position.y, 20 + 7.0f * 0.2f * 0.70710677f, 1e-4f);
  // A strafe start while falling and already moving waits for the landing.
  MovementStopStrafe(m);
  m.m_flags |= MOVEFLAG_FALLING;
  EXPECT_EQ(MovementStartStrafe(m, false), 0);
  EXPECT_TRUE(m.m_flags & MOVEFLAG_PENDING_STRAFE_RIGHT);
  EXPECT_EQ(MovementSetWalkSpeed(m, 0.0f), 0);
}

TEST_F(MovementTest, StatusAndStateRecordsRoundTrip) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_FORWARD | MOVEFLAG_TURN_LEFT);
  Step(100);
  CMovementStatus status = MovementGetStatus(m, 777);
  EXPECT_EQ(status.time, 777u);
  EXPECT_EQ(status.flags, uint32_t(MOVEFLAG_FORWARD | MOVEFLAG_TURN_LEFT));
  EXPECT_EQ(status.transport, 0u);
  CDataStore store;
  MovementWriteState(m, store);
  // The sum is 128 bytes. It has to change together with the record's layout.
  EXPECT_EQ(store.m_size, 4u * 4 + 4 + 4 * 4 + 4 + 5 * 4 + 4 + 2 * 4 + 10 * 4 + 8 + 2 * 4);
  store.Finalize();
  CMovement copy(C3Vector(0, 0, 0), 0, &m_guid);
  // False does not mean a failed read here: the store is used up and the fields match.
  EXPECT_FALSE(MovementReadState(copy, store));
  EXPECT_TRUE(store.IsRead());
  EXPECT_FLOAT_EQ(copy.m_position.x, m.m_position.x);
  EXPECT_FLOAT_EQ(copy.m_turnRate, m.m_turnRate);
  EXPECT_EQ(copy.m_flags, m.m_flags);
}

TEST_F(MovementTest, PitchingSwimmerClimbsStraightUpPastTheVertical) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_FORWARD | MOVEFLAG_SWIMMING | MOVEFLAG_PITCH_UP, 1.0f);
  for (int i = 0; i < 16; ++i) Step(250);
  // Swim speed 4.72 at a pitch rate of 0.75: a quarter circle, then straight up.
  double v = 4.72, w = 0.75, r = v / w, e = (3.0 - 1.5707964) / w;
  EXPECT_NEAR(m.m_position.x, 10 + r, 1e-2);
  EXPECT_NEAR(m.m_position.z, 5 + r + v * e, 1e-2);
  EXPECT_NEAR(m.m_pitch, 1.5707964f, 1e-6f);
}

namespace {
int s_bogus;
void Bogus(uint64_t) { ++s_bogus; }
}  // namespace

TEST_F(MovementTest, BogusPositionsAndSpeedsStopTheStep) {
  MOVEMENTHOOKS hooks = {};
  hooks.bogusPosition = Bogus;
  MovementSetHooks(&hooks);
  s_bogus = 0;
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_FORWARD);
  ASSERT_EQ(MovementSetRunSpeed(m, 100.0f), 1);  // faster than 60 units/s
  Step(100);
  EXPECT_EQ(s_bogus, 1);
  // The refused step leaves the mover where it was instead of moving it part of the way.
  EXPECT_FLOAT_EQ(m.m_position.x, 10.0f);
  // Back to a normal speed, so that only the position can cause the second report.
  ASSERT_EQ(MovementSetRunSpeed(m, 7.0f), 1);
  m.m_position = m.m_anchorPosition = C3Vector(20000, 0, 0);  // beyond the world's edge
  Step(100);
  EXPECT_EQ(s_bogus, 2);
  EXPECT_FLOAT_EQ(m.m_position.x, 20000.0f);
}

// A mover whose step leaves it at no valid place says so on the console.
TEST_F(MovementTest, AMoverAtAnInvalidPlaceTellsTheConsole) {
  MOVEMENTHOOKS hooks = {};
  hooks.bogusPosition = Bogus;
  MovementSetHooks(&hooks);
  s_bogus = 0;
  // Static, because a lambda that captures nothing can reach it; cleared in case the test is
  // repeated in one process.
  static std::vector<std::string> s_lines;
  s_lines.clear();
  CONSOLEWRITEHANDLER previous = ConsoleSetWriteHandler([](const char* text, uint32_t) { s_lines.push_back(text); });
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, MOVEFLAG_FORWARD);
  m.m_position = m.m_anchorPosition = C3Vector(std::nanf(""), 0, 0);
  Step(100);
  // The previous handler returns before the checks, so later output does not end up in this list.
  ConsoleSetWriteHandler(previous);
  EXPECT_EQ(s_lines, std::vector<std::string>{"Mover at invalid position"});
  EXPECT_GE(s_bogus, 1);
}

namespace {
// Knows one transport, 0x77, and leaves the outputs untouched for other guids.
bool ShipFrame(uint64_t guid, C3Vector* position, float* facing) {
  if (guid != 0x77) return false;
  *position = C3Vector(100, 200, 10);
  *facing = 1.0f;
  return true;
}
}  // namespace

TEST_F(MovementTest, BoardingAndLeavingATransportRestoresWorldCoordinates) {
  MOVEMENTHOOKS hooks = {};
  hooks.transportFrame = ShipFrame;
  MovementSetHooks(&hooks);
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, 0);
  m.m_facing = m.m_anchorFacing = 6.0f;
  EXPECT_EQ(MovementSetTransport(m, 0x99), 0);  // no such transport
  // From here the position and facing are relative to the transport: the height becomes 5 - 10 =
  // -5, and the world values come back only through the transform calls.
  ASSERT_EQ(MovementSetTransport(m, 0x77), 1);
  C3Vector world = MovementTransformToWorld(m, m.m_position);
  EXPECT_NEAR(world.x, 10, 1e-3f);
  EXPECT_NEAR(world.y, 20, 1e-3f);
  EXPECT_NEAR(m.m_position.z, 5 - 10, 1e-5f);
  EXPECT_NEAR(MovementFacingToWorld(m, m.m_facing), 6.0f, 1e-5f);
  // Guid 0 leaves the transport and turns the stored values back into world ones.
  ASSERT_EQ(MovementSetTransport(m, 0), 1);
  EXPECT_NEAR(m.m_position.x, 10, 1e-3f);
  EXPECT_NEAR(m.m_position.y, 20, 1e-3f);
  EXPECT_NEAR(m.m_position.z, 5, 1e-5f);
  EXPECT_NEAR(m.m_facing, 6.0f, 1e-5f);
}

TEST_F(MovementTest, TurningWithoutATurnRateRunsStraight) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m, 0);
  // A mover initialised without flags starts out falling; this pass lets it land, so that the
  // later step is a plain run.
  Step(10);
  m.m_turnRate = 0.0f;  // as left by a refused block
  MovementStartMove(m, true);
  MovementStartTurn(m, true);
  MovementAddToActiveList(m);
  Step(100);
  EXPECT_NEAR(m.m_position.x, 10 + 0.7f, 1e-4f);
  // An arc's radius is speed over turn rate, which has no finite value at a rate of 0, so the step
  // has to take the straight line.
  EXPECT_TRUE(std::isfinite(m.m_position.y));
}
