// Spline movers and the reactions after each step, on an injected clock, over no
// ground or over flat terrain placed in the world's map.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Base/CDataStore.h"
#include "Movement.h"
#include "MovementTestSpeeds.h"
#include "WorldQueryFixture.h"

using NQuorrel::C3Vector;

namespace {

uint32_t s_now;
uint32_t Clock() { return s_now; }
struct Call {
  char kind;
  uint32_t value;
};
std::vector<Call> s_calls;
bool TargetAt(uint64_t guid, C3Vector* position) {
  if (guid != 0x55) return false;
  *position = C3Vector(30, 10, 0);
  return true;
}

class MovementSplineTest : public ::testing::Test {
protected:
  void SetUp() override {
    s_now = 7000;
    s_calls.clear();
    MovementSetClock(Clock);
    MOVEMENTHOOKS hooks = {};
    hooks.objectPosition = TargetAt;
    hooks.flagsChanged = [](uint64_t, uint32_t opcode, uint32_t) { s_calls.push_back({'f', opcode}); };
    hooks.landed = [](uint64_t, uint32_t, uint32_t, bool hadJump) { s_calls.push_back({'l', hadJump}); };
    hooks.moverEvent = [](uint64_t, uint32_t) { s_calls.push_back({'e', 0}); };
    MovementSetHooks(&hooks);
    MovementGlobalsCreate("", s_now);
  }
  void TearDown() override {
    m_terrain.reset();
    MovementGlobalsDestroy();
    MovementSetHooks(nullptr);
    MovementSetClock(nullptr);
  }
  void Init(CMovement& m) {
    CMovementInit init;
    SetTestSpeeds(init);
    ASSERT_EQ(MovementInitialize(m, init, s_now), 1);
    Step(10);
    s_calls.clear();
  }
  void Step(uint32_t ms) {
    s_now += ms;
    MovementIdle();
  }
  // Flat ground at a height under the paths (around the world's middle).
  void Ground(float z) {
    m_terrain = std::make_unique<WorldQueryTerrain>();
    for (int32_t gx = 510; gx < 514; ++gx)
      for (int32_t gy = 510; gy < 514; ++gy) m_terrain->AddChunk(gx, gy, z, WorldQueryTerrain::Flat);
  }
  uint64_t m_guid = 0x42;
  std::unique_ptr<WorldQueryTerrain> m_terrain;
};

const C3Vector kLine[] = {{-10, 0, 0}, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};

}  // namespace

TEST_F(MovementSplineTest, ThePathEndsOnTheGroundUnderItsLastPointFacingTheTarget) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m);
  const C3Vector raised[] = {{-10, 0, 3}, {0, 0, 3}, {10, 0, 3}, {20, 0, 3}, {30, 0, 3}};
  m.m_position = C3Vector(0, 0, 3);
  ASSERT_EQ(MovementSetSpline(m, s_now, raised, 5, 1000, SPLINEFLAG_RUN), 1);
  ASSERT_TRUE(MovementSetSplineFinalTarget(m, 0x55));
  Ground(2.5f);
  for (int i = 0; i < 5; ++i) Step(250);
  EXPECT_FALSE(m.IsSplineMover());
  EXPECT_FALSE(m.IsMoving());
  // Within a unit of the cast's hit: it stays at the path's end.
  EXPECT_NEAR(m.m_position.x, 20.0f, 1e-3f);
  EXPECT_NEAR(m.m_position.z, 3.0f, 1e-3f);
  EXPECT_NEAR(m.m_facing, std::atan2(10.0f, 10.0f), 1e-4f);
  ASSERT_FALSE(s_calls.empty());
  EXPECT_EQ(s_calls.back().kind, 'f');
  EXPECT_EQ(s_calls.back().value, 183u);                // stopped at the end
  EXPECT_FALSE(MovementSetSplineFinalFacing(m, 1.0f));  // no path any more
}

TEST_F(MovementSplineTest, AStrayMoverIsPutBackOnThePath) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m);
  ASSERT_EQ(MovementSetSpline(m, s_now, kLine, 5, 2000, 0), 1);
  Step(250);
  m.m_position = C3Vector(2.5f, 8.0f, 0);  // pushed 8 units aside
  Step(250);
  EXPECT_NEAR(m.m_position.y, 0.0f, 1e-3f);
  EXPECT_NEAR(m.m_position.x, 5.0f, 0.05f);
}

TEST_F(MovementSplineTest, AFlyerBanksIntoItsTurn) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m);
  const C3Vector curve[] = {{-10, 0, 50}, {0, 0, 50}, {10, 0, 50}, {17, 7, 50}, {20, 20, 50}, {20, 30, 50}};
  m.m_position = C3Vector(0, 0, 50);
  ASSERT_EQ(MovementSetSpline(m, s_now, curve, 6, 4000, SPLINEFLAG_FLYER), 1);
  Step(250);
  EXPECT_FALSE(m.IsFalling());  // flyers do not fall
  // A left turn tilts the up vector towards the turn's inside (+y), still unit length.
  EXPECT_GT(m.m_up.y, 0.05f);
  EXPECT_LT(m.m_up.z, 1.0f);
  EXPECT_NEAR(m.m_up.x * m.m_up.x + m.m_up.y * m.m_up.y + m.m_up.z * m.m_up.z, 1.0f, 1e-4f);
}

TEST_F(MovementSplineTest, StepsTellTheHostOfStartsJumpsAndLandings) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m);
  ASSERT_EQ(MovementJump(m), 1);
  MovementAddToActiveList(m);
  for (int i = 0; i < 4; ++i) Step(250);
  ASSERT_EQ(s_calls.size(), 1u);
  EXPECT_EQ(s_calls[0].kind, 'l');
  EXPECT_EQ(s_calls[0].value, 1u);  // it had jumped
  // A knock-back stops on landing: the stop is news, then the landing.
  const float direction[2] = {1.0f, 0.0f};
  ASSERT_EQ(MovementKnockBack(m, direction, 4.0f, -2.0f), 1);
  MovementAddToActiveList(m);
  s_calls.clear();
  for (int i = 0; i < 6; ++i) Step(250);
  ASSERT_EQ(s_calls.size(), 2u);
  EXPECT_EQ(s_calls[0].kind, 'f');
  EXPECT_EQ(s_calls[0].value, 183u);
  EXPECT_EQ(s_calls[1].kind, 'l');
}

TEST_F(MovementSplineTest, StateRecordsCarryThePathAndSkipPastIt) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  Init(m);
  ASSERT_EQ(MovementSetSpline(m, s_now, kLine, 5, 2000, SPLINEFLAG_RUN), 1);
  ASSERT_TRUE(MovementSetSplineFinalFacing(m, 2.0f));
  Step(500);
  CDataStore store;
  MovementWriteStateWithSpline(m, store);
  // The record, then flags, final facing, elapsed, duration, count and the points.
  EXPECT_EQ(store.m_size, 128u + 4 + 4 + 4 + 4 + 4 + 5 * 12);
  store.Finalize();
  CMovement copy(C3Vector(0, 0, 0), 0, &m_guid);
  ASSERT_TRUE(MovementReadStateWithSpline(copy, store));
  EXPECT_TRUE(store.IsRead());
  ASSERT_TRUE(copy.IsSplineMover());
  EXPECT_EQ(copy.m_spline->startTime, m.m_spline->startTime);
  EXPECT_FLOAT_EQ(copy.m_spline->finalFacing, 2.0f);
  EXPECT_EQ(copy.m_spline->spline.points.Count(), 5u);
  store.m_read = 0;
  MovementSkipStateWithSpline(store);
  EXPECT_TRUE(store.IsRead());
  // A short store is refused and marked.
  CDataStore cut;
  cut.PutData(store.m_data, store.m_size - 7);
  cut.Finalize();
  CMovement other(C3Vector(0, 0, 0), 0, &m_guid);
  EXPECT_FALSE(MovementReadStateWithSpline(other, cut));
  EXPECT_FALSE(other.IsSplineMover());
  // A record without a path drops the one the mover had.
  MovementStopMove(copy);
  CDataStore plain;
  MovementWriteStateWithSpline(copy, plain);
  plain.Finalize();
  EXPECT_TRUE(MovementReadStateWithSpline(m, plain));
  EXPECT_EQ(m.m_spline, nullptr);
  MovementReset(copy);
}
