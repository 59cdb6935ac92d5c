#include "ShipPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ShipPathTestTable.h"

namespace {

using Row = ShipPathTestRow;
using Table = ShipPathTestTable;

// Nodes along x, spacing apart: the curve between the second and the next-to-last
// node is a straight line of (count - 3) * spacing.
void AddLine(Table& t, int32_t path, int32_t map, uint32_t count, float spacing, float y = 0.0f) {
  for (uint32_t i = 0; i < count; ++i) t.rows.push_back({path, map, float(i) * spacing - spacing, y, 0.0f, 0, 0});
}

struct Ship {
  Table table;
  ShipPath<Table> path;
  explicit Ship(float speed = 10.0f, float accel = 2.0f, uint32_t id = 7) {
    path.table = &table;
    path.pathId = id;
    path.m_shipSpeed = speed;
    path.acceleration = accel;
  }
  struct At {
    uint32_t map, motion, leg;
    NQuorrel::C3Vector position;
    float facing;
  };
  At Eval(uint32_t time) const {
    At at;
    at.map = 0xFFFFFFFFu;
    path.Evaluate(time, &at.map, &at.motion, &at.position, &at.facing, &at.leg);
    return at;
  }
};

TEST(ShipPath, StretchDurationsRampAndCruise) {
  Ship s;
  struct Case {
    int kind;  // 1 one ramp, 2 two ramps, 0 none
    float d;
    uint32_t ms;
  } cases[] = {{1, 20.0f, 4472}, {1, 45.0f, 7000}, {2, 40.0f, 8944}, {2, 100.0f, 15000}, {0, 100.0f, 10000}};
  for (const Case& c : cases) {
    uint32_t ms = c.kind == 1 ? s.path.OneRampMs(c.d) : c.kind == 2 ? s.path.TwoRampMs(c.d) : s.path.NoRampMs(c.d);
    EXPECT_EQ(ms, c.ms) << c.kind << " " << c.d;
  }
}

TEST(ShipPath, LegWithoutStopsCruisesAtSpeedAndFacesAgainstTravel) {
  Ship s;
  AddLine(s.table, 7, 3, 7, 25.0f);                                  // length 100
  s.table.rows.insert(s.table.rows.begin(), {6, 0, 0, 0, 0, 0, 0});  // another path's row first
  ASSERT_TRUE(s.path.Build()) << s.path.Failure();
  ASSERT_EQ(s.path.m_leg.Count(), 1u);
  EXPECT_EQ(s.path.m_leg[0].m_splineTime, 10000u);
  EXPECT_EQ(s.path.totalTime, 10000u);
  for (uint32_t t : {0u, 2500u, 5000u, 9999u, 12500u}) {
    Ship::At at = s.Eval(t);
    EXPECT_EQ(at.motion, uint32_t(SHIPMOTION_CRUISING)) << t;
    EXPECT_EQ(at.map, 3u);
    EXPECT_NEAR(at.position.x, 0.01f * float(t % 10000), 0.05f) << t;
    EXPECT_FLOAT_EQ(at.facing, -3.1415927f) << t;
  }
}

TEST(ShipPath, FacingAlongYIsMinusHalfPi) {
  Ship s;
  for (int i = 0; i < 5; ++i) s.table.rows.push_back({7, 0, 0.0f, float(i) * 10.0f, 0.0f, 0, 0});
  ASSERT_TRUE(s.path.Build());
  EXPECT_NEAR(s.Eval(500).facing, -1.5707964f, 1e-5f);
}

TEST(ShipPath, MapChangesAndNewLegFlagsSplitLegsAndLegEndsBelongToTheNext) {
  Ship s;
  AddLine(s.table, 7, 0, 10, 10.0f);
  AddLine(s.table, 7, 1, 5, 10.0f, 500.0f);
  AddLine(s.table, 7, 1, 6, 10.0f, 900.0f);
  s.table.rows[15].m_flags = SHIPPATH_NODE_NEW_LEG;  // same map, a jump
  AddLine(s.table, 8, 1, 6, 10.0f);                  // the next path ends it
  ASSERT_TRUE(s.path.Build()) << s.path.Failure();
  ASSERT_EQ(s.path.m_leg.Count(), 3u);
  const uint32_t ends[] = {7000, 9000, 12000};
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(s.path.m_leg[i].endTime, ends[i]) << i;
  struct Case {
    uint32_t time, leg, map;
    float y;
  } cases[] = {{6999, 0, 0, 0.0f},   {7000, 1, 1, 500.0f}, {8999, 1, 1, 500.0f},
               {9000, 2, 1, 900.0f}, {12000, 0, 0, 0.0f},  {24000 + 9500, 2, 1, 900.0f}};
  for (const Case& c : cases) {
    Ship::At at = s.Eval(c.time);
    EXPECT_EQ(at.leg, c.leg) << c.time;
    EXPECT_EQ(at.map, c.map) << c.time;
    EXPECT_FLOAT_EQ(at.position.y, c.y) << c.time;
  }
}

TEST(ShipPath, StopHoldsTheShipThenItSpeedsUp) {
  Ship s;
  AddLine(s.table, 7, 0, 12, 10.0f);  // length 90; node 5 at arc length 40
  s.table.rows[5].m_flags = SHIPPATH_NODE_STOP;
  s.table.rows[5].m_delay = 5;
  s.table.rows[11].m_flags = SHIPPATH_NODE_STOP;  // on the last node: no effect
  s.table.rows[11].m_delay = 9;
  ASSERT_TRUE(s.path.Build()) << s.path.Failure();
  const ShipPathBase::Leg& leg = s.path.m_leg[0];
  ASSERT_EQ(leg.segments.Count(), 2u);
  // Cruising 15 then slowing 25 (6500 ms) into the stop; speeding up 25 then cruising 25 (7500 ms).
  EXPECT_EQ(leg.segments[0].endTime, 6500u);
  EXPECT_EQ(leg.segments[0].pause, 5000u);
  EXPECT_EQ(s.path.totalTime, 6500u + 5000u + 7500u);
  struct Case {
    uint32_t time, motion;
    float x;
  } cases[] = {{1000, SHIPMOTION_CRUISING, 10.0f},  {6000, SHIPMOTION_STOPPING, 39.75f},
               {6500, SHIPMOTION_STANDING, 40.0f},  {11499, SHIPMOTION_STANDING, 40.0f},
               {11501, SHIPMOTION_STARTING, 40.0f}, {12500, SHIPMOTION_STARTING, 41.0f},
               {18500, SHIPMOTION_CRUISING, 85.0f}};
  for (const Case& c : cases) {
    Ship::At at = s.Eval(c.time);
    EXPECT_EQ(at.motion, c.motion) << c.time;
    EXPECT_NEAR(at.position.x, c.x, 0.05f) << c.time;
  }
}

TEST(ShipPath, StopBetweenStopsRampsBothWays) {
  Ship s;
  AddLine(s.table, 7, 0, 16, 10.0f);  // length 130, stops at arc lengths 20 and 120
  for (size_t i : {3, 13}) {
    s.table.rows[i].m_flags = SHIPPATH_NODE_STOP;
    s.table.rows[i].m_delay = 1;
  }
  ASSERT_TRUE(s.path.Build()) << s.path.Failure();
  const ShipPathBase::Leg& leg = s.path.m_leg[0];
  ASSERT_EQ(leg.segments.Count(), 3u);
  // 20 into the first stop: sqrt(20) s; 100 to the second: 15 s; 10 out: sqrt(10) s.
  EXPECT_EQ(leg.segments[0].endTime, 4472u);
  EXPECT_EQ(leg.segments[1].endTime, 1000u + 4472u + 15000u);
  EXPECT_EQ(leg.segments[2].endTime, 2000u + 4472u + 15000u + 3162u);
  uint32_t s1 = 4472 + 1000;
  struct Case {
    uint32_t time, motion;
    float x;
  } cases[] = {{2000, SHIPMOTION_STOPPING, 13.889f},
               {s1 + 2000, SHIPMOTION_STARTING, 24.0f},
               {s1 + 7500, SHIPMOTION_CRUISING, 70.0f},
               {s1 + 14000, SHIPMOTION_STOPPING, 119.0f}};
  for (const Case& c : cases) {
    Ship::At at = s.Eval(c.time);
    EXPECT_EQ(at.motion, c.motion) << c.time;
    EXPECT_NEAR(at.position.x, c.x, 0.05f) << c.time;
  }
}

TEST(ShipPath, BadTablesLeaveNoPathAndEvaluateFindsNoLeg) {
  struct Case {
    const char* what;
    float speed, accel;
    uint32_t nodes;
    float spacing;
    int32_t delay;
  } cases[] = {
      {"no rows", 10, 2, 0, 10, 0},
      {"speed 0", 0, 2, 6, 10, 0},
      {"speed NaN", NAN, 2, 6, 10, 0},
      {"acceleration 0", 10, 0, 6, 10, 0},
      {"three nodes", 10, 2, 3, 10, 0},
      {"1,025 nodes", 10, 2, 1025, 1, 0},
      {"zero travel", 10, 2, 6, 0, 0},
      {"negative delay", 10, 2, 6, 10, -1},
      {"endless stop", 10, 2, 6, 10, 2147483},
  };
  for (const Case& c : cases) {
    Ship s(c.speed, c.accel);
    AddLine(s.table, 7, 0, c.nodes, c.spacing);
    if (c.nodes > 2) {
      s.table.rows[2].m_flags = c.delay ? SHIPPATH_NODE_STOP : 0;
      s.table.rows[2].m_delay = c.delay;
      s.table.rows[3].m_flags = c.delay ? SHIPPATH_NODE_STOP : 0;
      s.table.rows[3].m_delay = c.delay;
    }
    EXPECT_FALSE(s.path.Build()) << c.what;
    EXPECT_NE(s.path.Failure(), nullptr) << c.what;
    EXPECT_EQ(s.path.m_leg.Count(), 0u) << c.what;
    Ship::At at = s.Eval(1234);
    EXPECT_EQ(at.map, 0xFFFFFFFFu) << c.what;
    EXPECT_EQ(at.leg, 0u) << c.what;
  }
}

}  // namespace
