// Collision costs, each beside its reference in the same run: the idle pass of 200
// turning movers on a floor of 1,000 facets against the same pass placing them
// directly followed by a plain collision of each move (the facets around it asked of
// the same provider, its box swept along the move and then down onto the ground, each
// facet clipped to the sweep); and one obstacle test through 1,000 facets against a
// plain loop of nine dot products per facet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BenchCompare.h"
#include "Collision.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "WorldFacetsDouble.h"

using namespace testupdate;
using NQuorrel::C3Vector;
using NQuorrel::CFacet;

namespace {

const uint64_t kUnit = 0xF130000000000000ull;
const uint32_t kMovers = 200;

// 1,000 floor triangles over x -10..240, y -10..10: 50 by 10 cells of 5 by 2 units.
std::vector<CFacet> FloorFacets() {
  std::vector<CFacet> out;
  for (int i = 0; i < 50; ++i) {
    for (int j = 0; j < 10; ++j) {
      float x0 = -10.0f + 5.0f * float(i), y0 = -10.0f + 2.0f * float(j);
      C3Vector a(x0, y0, 0), b(x0 + 5, y0, 0), c(x0 + 5, y0 + 2, 0), d(x0, y0 + 2, 0);
      CFacet f;
      f.Set(a, b, c);
      out.push_back(f);
      f.Set(a, c, d);
      out.push_back(f);
    }
  }
  return out;
}

std::vector<CFacet> s_floor;
std::vector<CFacet> s_found;
std::vector<uint64_t> s_owners;

// The world's part: the floor cells the box meets (the grid gives them directly).
bool FloorQuery(const NQuorrel::CAaBox& box, uint32_t, const CFacet** facets, const uint64_t** owners,
                uint32_t* count) {
  s_found.clear();
  if (box.min.z <= 0.0f && box.max.z >= 0.0f) {
    int i0 = std::max(0, int(std::floor((box.min.x + 10.0f) / 5.0f)));
    int i1 = std::min(49, int(std::floor((box.max.x + 10.0f) / 5.0f)));
    int j0 = std::max(0, int(std::floor((box.min.y + 10.0f) / 2.0f)));
    int j1 = std::min(9, int(std::floor((box.max.y + 10.0f) / 2.0f)));
    for (int i = i0; i <= i1; ++i) {
      for (int j = j0; j <= j1; ++j) {
        s_found.push_back(s_floor[size_t(i * 10 + j) * 2]);
        s_found.push_back(s_floor[size_t(i * 10 + j) * 2 + 1]);
      }
    }
  }
  s_owners.assign(s_found.size(), 0);
  *facets = s_found.data();
  *owners = s_owners.data();
  *count = uint32_t(s_found.size());
  return true;
}

// A convex polygon for the plain clip: a triangle cut by at most four planes.
struct PlainPolygon {
  C3Vector v[8];
  uint32_t n;
};

// Keeps the part of poly behind the plane (n.p + d <= 0); false when nothing is left.
bool PlainClip(PlainPolygon& poly, const NQuorrel::C4Plane& p) {
  PlainPolygon out;
  out.n = 0;
  for (uint32_t i = 0; i < poly.n; ++i) {
    const C3Vector& a = poly.v[i];
    const C3Vector& b = poly.v[i + 1 == poly.n ? 0 : i + 1];
    float da = NQuorrel::Dot(p.normal, a) + p.distance, db = NQuorrel::Dot(p.normal, b) + p.distance;
    if (da <= 0.0f && out.n < 8) out.v[out.n++] = a;
    if ((da < 0.0f) != (db < 0.0f) && da != db && out.n < 8) out.v[out.n++] = a + (b - a) * (da / (da - db));
  }
  poly = out;
  return out.n >= 3;
}

// The box's face with outward normal `normal` (four corners) swept along move: the
// nearest distance along the normal to the part of any facet facing the move that lies
// within the swept face, clipped against the sweep's four sides; limit when none.
float PlainSweepFace(const C3Vector* corners, const C3Vector& normal, float offset, const C3Vector& move,
                     const CFacet* facets, uint32_t count, float limit) {
  NQuorrel::C4Plane sides[4];
  C3Vector centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
  for (uint32_t k = 0; k < 4; ++k) {
    const C3Vector& a = corners[k];
    C3Vector n = NQuorrel::Cross(corners[(k + 1) % 4] - a, move);
    n *= 1.0f / n.Mag();
    if (NQuorrel::Dot(n, centre - a) > 0.0f) n = C3Vector(-n.x, -n.y, -n.z);
    sides[k] = NQuorrel::C4Plane(n, -NQuorrel::Dot(n, a));
  }
  float best = limit;
  for (uint32_t f = 0; f < count; ++f) {
    if (NQuorrel::Dot(facets[f].plane.normal, move) >= 0.0f) continue;
    PlainPolygon poly = {{facets[f].vertices[0], facets[f].vertices[1], facets[f].vertices[2]}, 3};
    bool kept = true;
    for (uint32_t k = 0; k < 4 && kept; ++k) kept = PlainClip(poly, sides[k]);
    if (!kept) continue;
    for (uint32_t i = 0; i < poly.n; ++i) {
      float t = NQuorrel::Dot(normal, poly.v[i]) - offset;
      if (t > -1e-3f) best = std::fmin(best, std::fmax(t, 0.0f));
    }
  }
  return best;
}

// The plain collision with the polygon clip: the box of the mover's radius and height
// swept along the move through each leading face, each facet facing the motion clipped
// to the sweep, stopping at the nearest; then its bottom swept down a step onto the
// ground the same way.
C3Vector PlainClipCollide(const C3Vector& from, const C3Vector& to, float r, float h) {
  const float step = 1.0f;
  NQuorrel::CAaBox box(
      C3Vector(std::fmin(from.x, to.x) - r, std::fmin(from.y, to.y) - r, std::fmin(from.z, to.z) - step),
      C3Vector(std::fmax(from.x, to.x) + r, std::fmax(from.y, to.y) + r, std::fmax(from.z, to.z) + h));
  const CFacet* facets;
  const uint64_t* owners;
  uint32_t count;
  if (!FloorQuery(box, 0, &facets, &owners, &count)) return to;
  C3Vector move = to - from;
  const float length = move.Mag();
  C3Vector at = from;
  if (length > 1e-6f) {
    const C3Vector u = move * (1.0f / length);
    float free = length;
    // The six faces: -x, +x, -y, +y, bottom, top; a face leads when the move points out of it.
    for (uint32_t face = 0; face < 6; ++face) {
      const uint32_t axis = face / 2;
      const float sign = face % 2 ? 1.0f : -1.0f;
      C3Vector normal;
      normal[axis] = sign;
      const float nu = NQuorrel::Dot(normal, u);
      if (nu <= 0.0f) continue;
      const float lo[3] = {from.x - r, from.y - r, from.z}, hi[3] = {from.x + r, from.y + r, from.z + h};
      const uint32_t a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
      C3Vector corners[4];
      for (uint32_t k = 0; k < 4; ++k) {
        corners[k][axis] = sign > 0.0f ? hi[axis] : lo[axis];
        corners[k][a1] = k == 1 || k == 2 ? hi[a1] : lo[a1];
        corners[k][a2] = k >= 2 ? hi[a2] : lo[a2];
      }
      const float offset = NQuorrel::Dot(normal, corners[0]);
      const float d = PlainSweepFace(corners, normal, offset, move, facets, count, length * nu);
      free = std::fmin(free, d / nu);
    }
    at = from + u * free;
  }
  // The bottom swept down a step from a step above.
  const C3Vector down(0.0f, 0.0f, -2.0f * step);
  const C3Vector corners[4] = {C3Vector(at.x - r, at.y - r, at.z + step), C3Vector(at.x + r, at.y - r, at.z + step),
                               C3Vector(at.x + r, at.y + r, at.z + step), C3Vector(at.x - r, at.y + r, at.z + step)};
  const float drop =
      PlainSweepFace(corners, C3Vector(0.0f, 0.0f, -1.0f), -(at.z + step), down, facets, count, 2.0f * step);
  if (drop < 2.0f * step) at.z += step - drop;
  return at;
}

// The idle pass of the movers: with the floor's provider, the real collision; without
// it, each move placed directly and then, when plain is given, collided by it.
using PlainCollision = C3Vector (*)(const C3Vector& from, const C3Vector& to, float r, float h);

void IdlePass(benchmark::State& state, bool provider, PlainCollision plain) {
  NetClient client;
  objtest::EnterWorld(&client);
  ObjectClientSetHooks(nullptr);
  s_floor = FloorFacets();
  WorldFacetsDoubleSet(provider ? FloorQuery : nullptr);
  std::vector<Bytes> blocks;
  for (uint32_t k = 0; k < kMovers; ++k) {
    Move m;
    m.flags = MOVEFLAG_FORWARD | MOVEFLAG_TURN_LEFT;  // circles of about 3 units stay on the floor
    m.x = float(k);
    blocks.push_back(Create(kUnit + k, 3, m, {}));
  }
  objtest::DispatchUpdate(&client, blocks, false);
  std::vector<CMovement*> movers;
  for (uint32_t k = 0; k < kMovers; ++k)
    if (CGObject_C* o = ClntObjMgrFindObject(kUnit + k)) movers.push_back(&static_cast<CGUnit_C*>(o)->m_move);
  std::vector<C3Vector> before(movers.size());
  for (auto _ : state) {
    objtest::g_now += 16;
    if (plain)
      for (size_t i = 0; i < movers.size(); ++i) before[i] = movers[i]->m_position;
    MovementIdle();
    if (plain) {
      for (size_t i = 0; i < movers.size(); ++i) {
        const CMovement& m = *movers[i];
        benchmark::DoNotOptimize(plain(before[i], m.m_position, m.m_collisionRadius, m.m_collisionHeight));
      }
    }
  }
  state.counters["movers"] = double(MovementGetActiveCount());
  WorldFacetsDoubleSet(nullptr);
  objtest::LeaveWorld();
}

void BM_MovementIdle200Collide(benchmark::State& state) { IdlePass(state, true, nullptr); }
BENCHMARK(BM_MovementIdle200Collide)->Unit(benchmark::kMicrosecond);

void BM_MovementIdle200Direct(benchmark::State& state) { IdlePass(state, false, nullptr); }
BENCHMARK(BM_MovementIdle200Direct)->Unit(benchmark::kMicrosecond);

void BM_MovementIdle200PlainClip(benchmark::State& state) { IdlePass(state, false, PlainClipCollide); }
BENCHMARK(BM_MovementIdle200PlainClip)->Unit(benchmark::kMicrosecond);
BENCH_COMPARE(BM_MovementIdle200Collide, BM_MovementIdle200PlainClip);

// A wall of 1,000 facets ahead: half face the mover, half face away.
std::vector<CFacet> WallFacets() {
  std::vector<CFacet> out;
  for (int i = 0; i < 500; ++i) {
    float y = -250.0f + float(i);
    C3Vector a(3, y, 0), b(3, y + 1, 0), c(3, y + 1, 3);
    CFacet f;
    f.Set(a, c, b);  // facing -x, towards the mover
    out.push_back(f);
    f.Set(a, b, c);
    out.push_back(f);
  }
  return out;
}

void BM_CollideObstacleTest(benchmark::State& state) {
  MovementGlobalsCreate("", 0);
  std::vector<CFacet> wall = WallFacets();
  CollideSetFacets(COLLIDE_LIST_SOLID, wall.data(), nullptr, uint32_t(wall.size()));
  uint64_t guid = kUnit;
  CMovement m(C3Vector(0, 0, 0.1f), 0, &guid);
  const C3Vector east(1, 0, 0);
  for (auto _ : state) {
    uint32_t hit;
    CCollideContacts contacts;
    benchmark::DoNotOptimize(CollideObstacleTest(m, COLLIDE_LIST_SOLID, east, 2.0f, &hit, &contacts));
  }
  MovementReset(m);
  MovementGlobalsDestroy();
}
BENCHMARK(BM_CollideObstacleTest)->Unit(benchmark::kMicrosecond);

// Nine dot products per facet: each face's normal against the facet's normal.
void BM_ReferenceNineDots(benchmark::State& state) {
  std::vector<CFacet> wall = WallFacets();
  const C3Vector faces[9] = {C3Vector(-0.88f, 0, -0.48f), C3Vector(0, 0.88f, -0.48f), C3Vector(0.88f, 0, -0.48f),
                             C3Vector(0, -0.88f, -0.48f), C3Vector(-1, 0, 0),         C3Vector(0, 1, 0),
                             C3Vector(1, 0, 0),           C3Vector(0, -1, 0),         C3Vector(0, 0, 1)};
  for (auto _ : state) {
    float sum = 0.0f;
    for (const CFacet& f : wall) {
      for (const C3Vector& n : faces) sum += NQuorrel::Dot(n, f.plane.normal);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReferenceNineDots)->Unit(benchmark::kMicrosecond);
BENCH_COMPARE(BM_CollideObstacleTest, BM_ReferenceNineDots);

}  // namespace
