#include "Collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Movement.h"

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

COLLIDEFACETPROVIDER s_provider = {Query};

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
    CollideSetFacetProvider(&s_provider);
  }
  void TearDown() override {
    CollideSetFacetProvider(nullptr);
    MovementGlobalsDestroy();
    MovementSetHooks(nullptr);
    MovementSetClock(nullptr);
  }
  void Init(CMovement& m, const C3Vector& at, uint32_t flags) {
    CMovementInit init;
    init.status.flags = flags;
    init.status.position = at;
    init.walkSpeed = 2.5f;
    init.runSpeed = 7.0f;
    init.runBackSpeed = 4.5f;
    init.swimSpeed = 4.72f;
    init.swimBackSpeed = 2.5f;
    init.turnRate = 3.1415927f;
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
// height above the surface; off an edge the mover falls.
struct Golden {
  const char* name;
  SceneKind scene;
  bool player;
  uint32_t flags;
  bool jump;
  C3Vector end;
  uint32_t endFlags;
  float top;  // the highest z of the feet over the second  // the flags checked: forward, falling, swimming
};

const Golden kGoldens[] = {
    {"floor", FLOOR, true, MOVEFLAG_FORWARD, false, C3Vector(7, 0, 0), MOVEFLAG_FORWARD, 0},
    {"wall", WALL, true, MOVEFLAG_FORWARD, false, C3Vector(2.6667f, 0, 0), MOVEFLAG_FORWARD, 0},
    {"ledge 0.9", LEDGE_09, true, MOVEFLAG_FORWARD, false, C3Vector(7, 0, 0.9f), MOVEFLAG_FORWARD, 0.9f},
    {"ledge 1.1", LEDGE_11, true, MOVEFLAG_FORWARD, false, C3Vector(1.6667f, 0, 0), MOVEFLAG_FORWARD, 0},
    {"ramp 45 player", RAMP_45, true, MOVEFLAG_FORWARD, false, C3Vector(7, 0, 5), MOVEFLAG_FORWARD, 5},
    {"ramp 45 creature", RAMP_45, false, MOVEFLAG_FORWARD, false, C3Vector(7, 0, 5), MOVEFLAG_FORWARD, 5},
    {"ramp 60 player", RAMP_60, true, MOVEFLAG_FORWARD, false, C3Vector(2, 0, 0), MOVEFLAG_FORWARD, 0},
    {"ramp 60 creature", RAMP_60, false, MOVEFLAG_FORWARD, false, C3Vector(7, 0, 8.6602f), MOVEFLAG_FORWARD, 8.6602f},
    {"ceiling jump", CEILING, true, 0, true, C3Vector(0, 0, 0), 0, 0.4722f},
    {"water", WATER, true, MOVEFLAG_FORWARD | MOVEFLAG_SWIMMING, false, C3Vector(2.5502f, 0, -1.5208f),
     MOVEFLAG_FORWARD | MOVEFLAG_SWIMMING, -1.5208f},
    {"edge", EDGE, true, MOVEFLAG_FORWARD, false, C3Vector(7, 0, -3.7337f), MOVEFLAG_FORWARD | MOVEFLAG_FALLING, 0},
};

}  // namespace

TEST_F(CollisionTest, GoldenEndPositionsAndFlags) {
  for (const Golden& g : kGoldens) {
    SCOPED_TRACE(g.name);
    Build(g.scene);
    s_player = g.player;
    CMovement m(C3Vector(0, 0, 0), 0, &m_guid);
    C3Vector start = g.scene == WATER ? C3Vector(0, 0, -3) : C3Vector(0, 0, 0);
    Init(m, start, g.flags);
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
    const uint32_t checked = MOVEFLAG_FORWARD | MOVEFLAG_FALLING | MOVEFLAG_SWIMMING;
    EXPECT_NEAR(top, g.top, 2e-3f);
    EXPECT_NEAR(m.m_position.x, g.end.x, 2e-3f);
    EXPECT_NEAR(m.m_position.y, g.end.y, 2e-3f);
    EXPECT_NEAR(m.m_position.z, g.end.z, 2e-3f);
    EXPECT_EQ(m.m_flags & checked, g.endFlags);
    EXPECT_EQ(s_bogus, 0);
    MovementReset(m);
  }
}
