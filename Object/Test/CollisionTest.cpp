#include "Collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CollideInternal.h"
#include "Movement.h"
#include "MovementTestSpeeds.h"
#include "WorldFacetsDouble.h"

using NQuorrel::C3Vector;
using NQuorrel::C4Plane;
using NQuorrel::CFacet;

namespace {

// A synthetic world: solid facets and liquid surfaces handed out whole for any box.
struct Scene {
  std::vector<CFacet> solid;
  std::vector<CFacet> liquid;
  std::vector<uint64_t> owners;
};
Scene s_scene;
bool s_player;
uint32_t s_now;
int s_bogus;
std::vector<std::string> s_lines;

uint32_t Clock() { return s_now; }
bool IsPlayer(uint64_t) { return s_player; }
void Bogus(uint64_t) { ++s_bogus; }
void Line(const char* text) { s_lines.push_back(text); }

bool Query(const NQuorrel::CAaBox&, uint32_t flags, const CFacet** facets, const uint64_t** owners, uint32_t* count) {
  const std::vector<CFacet>& list = flags == COLLIDE_QUERY_LIQUID ? s_scene.liquid : s_scene.solid;
  s_scene.owners.assign(list.size(), 0);
  *facets = list.data();
  *owners = s_scene.owners.data();
  *count = uint32_t(list.size());
  return true;
}

// One triangle with its normal towards the free point.
void Triangle(std::vector<CFacet>& out, const C3Vector& a, const C3Vector& b, const C3Vector& c, const C3Vector& free) {
  CFacet f;
  ASSERT_TRUE(f.Set(a, b, c));
  if (NQuorrel::Dot(f.plane.normal, free) + f.plane.distance < 0.0f) {
    ASSERT_TRUE(f.Set(a, c, b));
  }
  out.push_back(f);
}
void Quad(std::vector<CFacet>& out, const C3Vector& a, const C3Vector& b, const C3Vector& c, const C3Vector& d,
          const C3Vector& free) {
  Triangle(out, a, b, c, free);
  Triangle(out, a, c, d, free);
}
// The horizontal rectangle x0..x1, y -50..50 at height z facing up (or down).
void Flat(std::vector<CFacet>& out, float x0, float x1, float z, bool up = true) {
  Quad(out, C3Vector(x0, -50, z), C3Vector(x1, -50, z), C3Vector(x1, 50, z), C3Vector(x0, 50, z),
       C3Vector((x0 + x1) * 0.5f, 0, z + (up ? 1.0f : -1.0f)));
}
// A vertical face across y at x from z0 to z1, facing -x.
void Wall(std::vector<CFacet>& out, float x, float z0, float z1) {
  Quad(out, C3Vector(x, -50, z0), C3Vector(x, 50, z0), C3Vector(x, 50, z1), C3Vector(x, -50, z1),
       C3Vector(x - 1, 0, z0));
}
// A ramp rising from (x0, 0) at the angle, up to x1.
void Ramp(std::vector<CFacet>& out, float x0, float x1, float degrees) {
  float z1 = (x1 - x0) * std::tan(degrees * 3.1415927f / 180.0f);
  Quad(out, C3Vector(x0, -50, 0), C3Vector(x1, -50, z1), C3Vector(x1, 50, z1), C3Vector(x0, 50, 0),
       C3Vector(x0, 0, 10));
}

enum SceneKind { FLOOR, WALL, LEDGE_09, LEDGE_11, RAMP_45, RAMP_60, CEILING, WATER, EDGE };

void Build(SceneKind kind) {
  s_scene = Scene();
  std::vector<CFacet>& s = s_scene.solid;
  switch (kind) {
    case FLOOR: Flat(s, -50, 50, 0); break;
    case WALL:
      Flat(s, -50, 50, 0);
      Wall(s, 3, 0, 10);
      break;
    case LEDGE_09:
    case LEDGE_11: {
      float h = kind == LEDGE_09 ? 0.9f : 1.1f;
      Flat(s, -50, 2, 0);
      Wall(s, 2, 0, h);
      Flat(s, 2, 50, h);
      break;
    }
    case RAMP_45:
    case RAMP_60:
      Flat(s, -50, 2, 0);
      Ramp(s, 2, 50, kind == RAMP_45 ? 45.0f : 60.0f);
      break;
    case CEILING:
      Flat(s, -50, 50, 0);
      Flat(s, -50, 50, 2.5f, false);
      break;
    case WATER:
      Flat(s, -50, 50, -20);
      Flat(s_scene.liquid, -50, 50, 0);
      break;
    case EDGE: Flat(s, -50, 3, 0); break;
  }
}

class CollisionTest : public ::testing::Test {
protected:
  void SetUp() override {
    s_now = 50000;
    s_bogus = 0;
    s_player = true;
    s_lines.clear();
    MovementSetClock(Clock);
    MOVEMENTHOOKS hooks = {};
    hooks.isPlayerControlled = IsPlayer;
    hooks.bogusPosition = Bogus;
    hooks.logLine = Line;
    MovementSetHooks(&hooks);
    MovementGlobalsCreate("", s_now);
    WorldFacetsDoubleSet(Query);
  }
  void TearDown() override {
    WorldFacetsDoubleSet(nullptr);
    MovementGlobalsDestroy();
    MovementSetHooks(nullptr);
    MovementSetClock(nullptr);
  }
  void Init(CMovement& m, const C3Vector& at, uint32_t flags, float facing = 0.0f) {
    CMovementInit init;
    init.status.flags = flags;
    init.status.facing = facing;
    init.status.position = at;
    SetTestSpeeds(init);
    ASSERT_EQ(MovementInitialize(m, init, s_now), 1);
  }
  void Run(uint32_t ms) {
    s_now += ms;
    MovementIdle();
  }
  uint64_t m_guid = 0xF130000000000001ull;
};

// End positions and flags after one second, reviewed once: the floor runs the full 7
// units; the wall stops the solid's side (radius 1/3) at it; the 0.9 ledge is stepped
// onto and the 1.1 one is not; a player climbs 45 but not 60 degrees, a creature both;
// a jump under a 2.5 ceiling comes back down; a swimmer's head stops a quarter of its
// height above the surface; off an edge the mover falls; running at a wall at 45
// degrees keeps the sliding part; a hovering mover stays 1 unit above the floor.
struct Golden {
  const char* name;
  SceneKind scene;
  bool player;
  uint32_t flags;
  bool jump;
  C3Vector end;
  uint32_t endFlags;  // of the flags checked: forward, falling, swimming, hover
  float top;          // the highest z of the feet over the second
  float facing;
};

const Golden kGoldens[] = {
    {"floor", FLOOR, true, MOVEFLAG_FORWARD, false, C3Vector(7, 0, 0), MOVEFLAG_FORWARD, 0, 0},
    {"wall", WALL, true, MOVEFLAG_FORWARD, false, C3Vector(2.6667f, 0, 0), MOVEFLAG_FORWARD, 0, 0},
    {"ledge 0.9", LEDGE_09, true, MOVEFLAG_FORWARD, false, C3Vector(7, 0, 0.9f), MOVEFLAG_FORWARD, 0.9f, 0},
    {"ledge 1.1", LEDGE_11, true, MOVEFLAG_FORWARD, false, C3Vector(1.6667f, 0, 0), MOVEFLAG_FORWARD, 0, 0},
    {"ramp 45 player", RAMP_45, true, MOVEFLAG_FORWARD, false, C3Vector(7, 0, 5), MOVEFLAG_FORWARD, 5, 0},
    {"ramp 45 creature", RAMP_45, false, MOVEFLAG_FORWARD, false, C3Vector(7, 0, 5), MOVEFLAG_FORWARD, 5, 0},
    {"ramp 60 player", RAMP_60, true, MOVEFLAG_FORWARD, false, C3Vector(2, 0, 0), MOVEFLAG_FORWARD, 0, 0},
    {"ramp 60 creature", RAMP_60, false, MOVEFLAG_FORWARD, false, C3Vector(7, 0, 8.6602f), MOVEFLAG_FORWARD, 8.6602f,
     0},
    {"ceiling jump", CEILING, true, 0, true, C3Vector(0, 0, 0), 0, 0.4722f, 0},
    {"water", WATER, true, MOVEFLAG_FORWARD | MOVEFLAG_SWIMMING, false, C3Vector(2.5502f, 0, -1.5208f),
     MOVEFLAG_FORWARD | MOVEFLAG_SWIMMING, -1.5208f, 0},
    {"edge", EDGE, true, MOVEFLAG_FORWARD, false, C3Vector(7, 0, -3.7337f), MOVEFLAG_FORWARD | MOVEFLAG_FALLING, 0, 0},
    {"wall slide", WALL, true, MOVEFLAG_FORWARD, false, C3Vector(2.6667f, 4.9497f, 0), MOVEFLAG_FORWARD, 0, 0.7853982f},
    {"hover", FLOOR, true, MOVEFLAG_FORWARD | MOVEFLAG_HOVER, false, C3Vector(7, 0, 1),
     MOVEFLAG_FORWARD | MOVEFLAG_HOVER, 1, 0},
};

}  // namespace

TEST_F(CollisionTest, GoldenEndPositionsAndFlags) {
  for (const Golden& g : kGoldens) {
    SCOPED_TRACE(g.name);
    Build(g.scene);
    s_player = g.player;
    CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
    C3Vector start = g.scene == WATER ? C3Vector(0, 0, -3) : C3Vector(0, 0, 0);
    Init(m, start, g.flags, g.facing);
    if (g.scene == WATER) MovementSetPitch(m, 1.0f);
    MovementActivate(m);
    if (g.jump) {
      Run(100);  // a new mover first drops onto the ground
      ASSERT_EQ(MovementJump(m), 1);
      MovementActivate(m);
    }
    float top = m.m_position.z;
    for (int i = 0; i < 10; ++i) {
      Run(100);
      top = std::fmax(top, m.m_position.z);
    }
    const uint32_t checked = MOVEFLAG_FORWARD | MOVEFLAG_FALLING | MOVEFLAG_SWIMMING | MOVEFLAG_HOVER;
    EXPECT_NEAR(top, g.top, 2e-3f);
    EXPECT_NEAR(m.m_position.x, g.end.x, 2e-3f);
    EXPECT_NEAR(m.m_position.y, g.end.y, 2e-3f);
    EXPECT_NEAR(m.m_position.z, g.end.z, 2e-3f);
    EXPECT_EQ(m.m_flags & checked, g.endFlags);
    EXPECT_EQ(s_bogus, 0);
    MovementReset(m);
  }
}

namespace {

// A wall across y at x facing -x, spanning z0..z1, as two facets.
std::vector<CFacet> WallAt(float x, float z0, float z1) {
  std::vector<CFacet> out;
  Wall(out, x, z0, z1);
  return out;
}

void Use(const std::vector<CFacet>& facets) {
  CollideSetFacets(COLLIDE_LIST_SOLID, facets.data(), nullptr, uint32_t(facets.size()));
}

}  // namespace

TEST_F(CollisionTest, ObstacleTestDistancesAndContacts) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);  // radius 1/3, height 2.0277779
  const C3Vector east(1, 0, 0);
  struct Case {
    const char* name;
    std::vector<CFacet> facets;
    C3Vector direction;
    float distance;
    float free;
    bool hit;
    uint32_t contacts;
  };
  std::vector<CFacet> closer = WallAt(1.0f, 0, 3);
  std::vector<CFacet> high = WallAt(0.998f, 1.5f, 2.0f);  // above the pyramid: only the side face meets it
  closer.insert(closer.end(), high.begin(), high.end());
  std::vector<CFacet> floor;
  Flat(floor, -50, 50, 0);
  std::vector<CFacet> away;
  Quad(away, C3Vector(1, -50, 0), C3Vector(1, 50, 0), C3Vector(1, 50, 3), C3Vector(1, -50, 3), C3Vector(2, 0, 0));
  const Case cases[] = {
      // The side and the pyramid face below it reach a wall together.
      {"wall", WallAt(1.0f, 0, 3), east, 2.0f, 1.0f - 0.33333334f, true, 2},
      {"a nearer facet replaces both", closer, east, 2.0f, 0.998f - 0.33333334f, true, 1},
      {"short move capped", WallAt(0.3333f + 0.02f, 0, 3), east, 0.01f, 0.01f, false, 0},
      {"short move hits within it", WallAt(0.3333f + 0.005f, 0, 3), east, 0.01f, 0.0049667f, true, 2},
      {"parallel floor", floor, east, 2.0f, 2.0f, false, 0},
      {"facing away", away, east, 2.0f, 2.0f, false, 0},
      {"floor below", floor, C3Vector(0, 0, -1), 1.0f, 0.0f, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.m_position = c.name == std::string("floor below") ? C3Vector(0, 0, 0.5f) : C3Vector(0, 0, 0.1f);
    Use(c.facets);
    uint32_t hit = 99;
    CCollideContacts contacts;
    float free = CollideObstacleTest(m, COLLIDE_LIST_SOLID, c.direction, c.distance, &hit, &contacts);
    float expected = c.name == std::string("floor below") ? 0.5f : c.free;
    EXPECT_NEAR(free, expected, 1e-4f);
    EXPECT_EQ(hit < c.facets.size(), c.hit);
    EXPECT_EQ(contacts.count, c.contacts);
  }
  MovementReset(m);
}

TEST_F(CollisionTest, ClippingKeepsTheInsideAndDropsGrazes) {
  const C4Plane plane(C3Vector(1, 0, 0), -1.0f);  // keeps x <= 1
  struct Case {
    const char* name;
    float x[3];
    uint32_t verts;
    float depth;
  };
  const Case cases[] = {
      {"inside", {0.0f, 0.5f, 0.0f}, 3, 1.0f},
      {"cut through two edges", {0.0f, 2.0f, 0.0f}, 4, 1.0f},
      {"tip kept", {0.5f, 2.0f, 2.0f}, 3, 0.5f},
      {"outside", {1.5f, 2.0f, 3.0f}, 0, 0.0f},
      {"graze within the band", {1.0005f, 1.001f, 1.0009f}, 0, 0.0f},
      {"touching only", {1.0f, 1.0f, 2.0f}, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCollidePolygon poly;
    poly.verts[0] = C3Vector(c.x[0], 0, 0);
    poly.verts[1] = C3Vector(c.x[1], 1, 0);
    poly.verts[2] = C3Vector(c.x[2], 1, 1);
    poly.numVerts = 3;
    EXPECT_NEAR(CollideClipPolygon(plane, poly, 7), c.depth, 1e-5f);
    EXPECT_EQ(poly.numVerts, c.verts);
    for (uint32_t i = 0; i < poly.numVerts; ++i) EXPECT_LE(poly.verts[i].x, 1.0f + 1e-5f);
  }
}

TEST_F(CollisionTest, SegmentsCrossPlanesOnlyWithinTheirLength) {
  const C4Plane plane(C3Vector(0, 0, 1), -1.0f);  // z = 1
  struct Case {
    C3Vector a, b;
    bool crosses;
    float z;
  };
  const Case cases[] = {{C3Vector(0, 0, 0), C3Vector(0, 0, 2), true, 1.0f},
                        {C3Vector(0, 0, 0), C3Vector(0, 0, 0.5f), false, 0},
                        {C3Vector(0, 0, 0), C3Vector(1, 0, 0), false, 0},  // parallel
                        {C3Vector(0, 0, 0), C3Vector(0, 0, 0), false, 0}};
  for (const Case& c : cases) {
    C3Vector p;
    EXPECT_EQ(CollideSegmentPlane(plane, c.a, c.b, &p), c.crosses);
    if (c.crosses) {
      EXPECT_NEAR(p.z, c.z, 1e-6f);
    }
  }
}

TEST_F(CollisionTest, OffTheMapAndTooFastAreRefusedNotFatal) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  struct Case {
    float x, y;
    bool inside;
  };
  const Case cases[] = {{17066.0f, 0, true},    {17066.7f, 0, false}, {-17066.0f, 0, true},
                        {-17066.67f, 0, false}, {0, 17066.7f, false}, {0, -17066.0f, true}};
  int refused = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(CollideCheckMapBounds(m, C3Vector(c.x, c.y, 0)), c.inside) << c.x << "," << c.y;
    if (!c.inside) ++refused;
  }
  EXPECT_EQ(s_bogus, refused);
  EXPECT_EQ(s_lines.size(), size_t(refused));
  Build(FLOOR);
  C3Vector u(1, 0, 0);
  EXPECT_TRUE(CollideQueryFacets(m, 5.9f, 0, 100, u));
  // A fall at terminal velocity passes; 60 units a millisecond does not.
  EXPECT_TRUE(CollideQueryFacets(m, MOVEMENT_TERMINAL_VELOCITY * 0.1f, 0, 100, u));
  EXPECT_TRUE(CollideQueryFacets(m, 5999.0f, 0, 100, u));
  EXPECT_FALSE(CollideQueryFacets(m, 6000.0f, 0, 100, u));
  EXPECT_EQ(s_bogus, refused + 1);
  m.m_position = C3Vector(17066.5f, 0, 0);
  EXPECT_FALSE(CollideQueryFacets(m, 0.5f, 0, 100, u));  // the move would leave the map
  EXPECT_EQ(s_bogus, refused + 2);
  MovementReset(m);
}

TEST_F(CollisionTest, WalkableSlopesDependOnWhoMoves) {
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  struct Case {
    float degrees;
    bool player;
    bool walkable;
  };
  const Case cases[] = {{45, true, true}, {55, true, false}, {55, false, true}, {85, false, false}};
  for (const Case& c : cases) {
    std::vector<CFacet> ramp;
    Ramp(ramp, -5, 5, c.degrees);
    Use(ramp);
    s_player = c.player;
    m.m_flags &= ~uint32_t(MOVEFLAG_STEPPING_UP);
    EXPECT_EQ(CollideHitWalkable(m, 0), c.walkable) << c.degrees;
    float z = 5 * std::tan(c.degrees * 3.1415927f / 180.0f);
    EXPECT_EQ(CollideWalkableNearApex(m, C3Vector(0, 0, z), 0) == 0, c.walkable) << c.degrees;
  }
  MovementReset(m);
}

namespace {

const uint64_t kShip = 0x77;
bool ShipFrame(uint64_t guid, C3Vector* position, float* facing) {
  if (guid != kShip) return false;
  *position = C3Vector(100, 200, 10);
  *facing = 1.0f;
  return true;
}
bool OnDeck(uint64_t, const C3Vector&) { return true; }

}  // namespace

TEST_F(CollisionTest, APassengerWalksOnTheTransportsDeckInItsFrame) {
  MOVEMENTHOOKS hooks = {};
  hooks.isPlayerControlled = IsPlayer;
  hooks.transportFrame = ShipFrame;
  hooks.pointInsideTransport = OnDeck;
  MovementSetHooks(&hooks);
  // The deck in world coordinates: z = 10 around the ship, a rail 4 units ahead of
  // the passenger along the ship's facing.
  s_scene = Scene();
  Quad(s_scene.solid, C3Vector(50, 150, 10), C3Vector(150, 150, 10), C3Vector(150, 250, 10), C3Vector(50, 250, 10),
       C3Vector(100, 200, 11));
  const float c = std::cos(1.0f), s = std::sin(1.0f);
  C3Vector rail(100 + 4 * c, 200 + 4 * s, 10);
  C3Vector across(-s * 20, c * 20, 0);
  Quad(s_scene.solid, rail - across, rail + across, rail + across + C3Vector(0, 0, 5),
       rail - across + C3Vector(0, 0, 5), C3Vector(100, 200, 10));
  CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
  CMovementInit init;
  init.status.flags = MOVEFLAG_FORWARD | MOVEFLAG_ON_TRANSPORT;
  init.status.transport = kShip;
  init.status.transportPosition = C3Vector(0, 0, 0);
  SetTestSpeeds(init);
  ASSERT_EQ(MovementInitialize(m, init, s_now), 1);
  MovementActivate(m);
  for (int i = 0; i < 10; ++i) Run(100);
  EXPECT_EQ(m.m_transportGUID, kShip);
  EXPECT_NEAR(m.m_position.x, 4.0f - 0.33333334f, 2e-3f);
  EXPECT_NEAR(m.m_position.y, 0.0f, 2e-3f);
  EXPECT_NEAR(m.m_position.z, 0.0f, 2e-3f);
  EXPECT_FALSE(m.IsFalling());
  MovementReset(m);
}

// The ground normal counts a facet exactly when its triangle survives the mover's box
// (x ± r, y ± r, z .. z + H) clipped plane by plane: facets placed around the box's
// faces, corners just inside, within the band and beyond it, near the origin and far
// out where the coordinates' rounding is coarser than the band.
TEST_F(CollisionTest, GroundNormalCountsTheFacetsTheBoxKeeps) {
  const C3Vector centres[] = {C3Vector(0, 0, 0), C3Vector(16000.5f, -16000.25f, 300), C3Vector(-9000.5f, 123.25f, -50)};
  const float offsets[] = {-0.3f,  -0.01f, -0.003f, -0.002f, -0.0007f, 0.0f, 0.0007f,
                           0.002f, 0.003f, 0.01f,   0.3f,    1.0f,     -1.0f};
  const uint32_t kOffsets = sizeof(offsets) / sizeof(offsets[0]);
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  uint32_t kept = 0, dropped = 0;
  for (const C3Vector& p : centres) {
    CMovement m(p, 0, &m_guid);
    const float r = m.m_collisionRadius, h = m.m_collisionHeight;
    const C4Plane box[6] = {C4Plane(C3Vector(-1, 0, 0), p.x - r), C4Plane(C3Vector(1, 0, 0), -p.x - r),
                            C4Plane(C3Vector(0, -1, 0), p.y - r), C4Plane(C3Vector(0, 1, 0), -p.y - r),
                            C4Plane(C3Vector(0, 0, -1), p.z),     C4Plane(C3Vector(0, 0, 1), -p.z - h)};
    for (int n = 0; n < 3000; ++n) {
      // Each corner on one of the box's bounds (or its middle) in each axis, moved by an offset.
      C3Vector v[3];
      for (C3Vector& c : v) {
        const float lo[3] = {p.x - r, p.y - r, p.z}, hi[3] = {p.x + r, p.y + r, p.z + h};
        for (uint32_t axis = 0; axis < 3; ++axis) {
          uint32_t pick = next(3);
          float base = pick == 0 ? lo[axis] : pick == 1 ? hi[axis] : (lo[axis] + hi[axis]) * 0.5f;
          float off = offsets[next(kOffsets)];
          c[axis] = base + (pick == 0 ? -off : off);
        }
      }
      CFacet f;
      if (!f.Set(v[0], v[1], v[2])) continue;
      if (f.plane.normal.z < 0.0f && !f.Set(v[0], v[2], v[1])) continue;
      if (!(f.plane.normal.z > 0.05f)) continue;
      CCollidePolygon poly;
      for (uint32_t i = 0; i < 3; ++i) poly.verts[i] = f.vertices[i];
      poly.numVerts = 3;
      bool expected = CollideClipPolygonByPlanes(box, 6, poly);
      // A tilted facet in the middle of the box is always counted; the facet under test
      // changes the average only when it is counted too.
      CFacet facets[2] = {CFacet(), f};
      ASSERT_TRUE(facets[0].Set(C3Vector(p.x - 0.1f, p.y - 0.1f, p.z + 0.5f),
                                C3Vector(p.x + 0.1f, p.y - 0.1f, p.z + 0.6f), C3Vector(p.x, p.y + 0.1f, p.z + 0.55f)));
      if (f.plane.normal == facets[0].plane.normal) continue;
      CollideSetFacets(COLLIDE_LIST_SOLID, facets, nullptr, 1);
      CollideGroundNormal(m);
      const C3Vector alone = m.m_up;
      CollideSetFacets(COLLIDE_LIST_SOLID, facets, nullptr, 2);
      CollideGroundNormal(m);
      bool counted = !(m.m_up == alone);
      ASSERT_EQ(counted, expected) << "facet " << n << " at " << p.x << "," << p.y << "," << p.z;
      ++(expected ? kept : dropped);
    }
    MovementReset(m);
  }
  // Both outcomes occur often enough for the comparison to mean something.
  EXPECT_GT(kept, 500u);
  EXPECT_GT(dropped, 500u);
}

// A sweep passes over a facet without clipping it only when clipping it would leave
// nothing: the sides of the solid's faces swept along random directions, and facets
// with corners just inside, on and beyond each side's band, near the origin and far out.
TEST_F(CollisionTest, SweepsPassOverOnlyFacetsTheClipWouldEmpty) {
  const C3Vector centres[] = {C3Vector(0, 0, 0), C3Vector(16000.5f, -16000.25f, 300), C3Vector(-9000.5f, 123.25f, -50)};
  const float offsets[] = {-0.3f, -0.003f, -0.0015f, -0.0013f, -0.0007f, 0.0f, 0.0007f, 0.0013f, 0.0015f, 0.003f, 0.3f};
  const uint32_t kOffsets = sizeof(offsets) / sizeof(offsets[0]);
  uint32_t seed = 777;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  uint32_t passed = 0, clipped = 0;
  for (const C3Vector& p : centres) {
    for (int n = 0; n < 4000; ++n) {
      // A triangle or square face around p swept along a random direction.
      const uint32_t count = 3 + next(2);
      C3Vector face[4];
      for (uint32_t i = 0; i < count; ++i) {
        const float angle = 6.2831855f * float(i) / float(count);
        face[i] = p + C3Vector(0.4f * std::cos(angle), 0.4f * std::sin(angle), 0.3f * float(next(3)) - 0.3f);
      }
      const C3Vector move(float(next(21)) - 10.0f, float(next(21)) - 10.0f, float(next(21)) - 10.0f);
      C4Plane sides[4];
      if (!CollideSweptPrism(face, count, move, sides)) continue;
      // Each corner a face corner or the centre, moved off a side along its normal.
      C3Vector v[3];
      for (C3Vector& c : v) {
        const uint32_t at = next(count + 1);
        const C4Plane& side = sides[next(count)];
        const C3Vector base = at == count ? p : face[at];
        const float along = NQuorrel::Dot(side.normal, base) + side.distance;
        c = base + side.normal * (offsets[next(kOffsets)] - along) + move * (0.1f * float(next(5)));
      }
      CFacet f;
      if (!f.Set(v[0], v[1], v[2])) continue;
      CCollidePolygon poly;
      CollideFacetPolygon(f, poly);
      const bool kept = CollideClipPolygonByPlanes(sides, count, poly);
      const float scale = std::fmax(std::fabs(p.x), std::fmax(std::fabs(p.y), std::fabs(p.z))) + 15.0f;
      if (CollideClipSurelyEmpty(f, sides, count, scale)) {
        ASSERT_FALSE(kept) << "facet " << n << " at " << p.x << "," << p.y << "," << p.z;
        ++passed;
      } else {
        clipped += kept;
      }
    }
  }
  // Both kinds occur often enough for the comparison to mean something.

  EXPECT_GT(passed, 500u);
  EXPECT_GT(clipped, 500u);
}
