#include "WorldHorizon.h"

#include <cmath>

#include "Gx/CGxDevice/CGxTypes.h"
#include "MapChunk.h"
#include "Quorrel/C4Vector.h"
#include "WorldState.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::C4Vector;

namespace {

// Edges nearer than this along w are left out: they would spread over the whole screen.
constexpr float kEdgeNearW = 2.777778f;
// Objects nearer than this along w are never hidden (unless asked).
constexpr float kNearW = 50.0f;

float s_horizon[WORLD_HORIZON_COLUMNS];
C44Matrix s_cullViewProjection;
C44Matrix s_projection;
C3Vector s_camera;
C3Vector s_target;

bool Enabled() { return (CWorldState::s_enables & CWorldState::Enable_TerrainCull) != 0; }

// The point (w = 1) times the cull view-projection, written out here: the frame
// projects thousands of edge points and box corners, and the out-of-line product
// cost more in its call than in its arithmetic. Same sums in the same order.
C4Vector Project(const C3Vector& p) {
  const C44Matrix& m = s_cullViewProjection;
  return C4Vector(p.x * m.a0 + p.y * m.b0 + p.z * m.c0 + m.d0, p.x * m.a1 + p.y * m.b1 + p.z * m.c1 + m.d1,
                  p.x * m.a2 + p.y * m.b2 + p.z * m.c2 + m.d2, p.x * m.a3 + p.y * m.b3 + p.z * m.c3 + m.d3);
}

// True when top stays at or below the horizon over columns first..last once they are
// cut to the screen; a range with nothing left on screen is hidden.
bool BelowHorizon(int32_t first, int32_t last, float top) {
  if (first < 0) first = 0;
  if (last > int32_t(WORLD_HORIZON_COLUMNS) - 1) last = int32_t(WORLD_HORIZON_COLUMNS) - 1;
  for (int32_t c = first; c <= last; ++c)
    if (!(top <= s_horizon[c])) return false;
  return true;
}

}  // namespace

void WorldSceneHorizonSetView(const C44Matrix& cullViewProjection, const C44Matrix& projection, const C3Vector& camera,
                              const C3Vector& target) {
  s_cullViewProjection = cullViewProjection;
  s_projection = projection;
  s_camera = camera;
  s_target = target;
}

void WorldSceneHorizonReset() {
  for (float& column : s_horizon) column = -1.0f;
}

int32_t WorldSceneHorizonColumn(float x) {
  float c = std::nearbyint(x * 64.0f - 0.5f);
  // Far off screen (or not a number) the exact column does not matter, only its side;
  // -2 keeps a range ending one column beyond it off screen too.
  if (!(c >= -2.0f)) return -2;
  if (c > float(WORLD_HORIZON_COLUMNS)) return int32_t(WORLD_HORIZON_COLUMNS);
  return int32_t(c);
}

C4Vector WorldSceneHorizonProject(const C3Vector& p) { return Project(p); }

void WorldSceneHorizonAddSegment(const C4Vector& a, const C4Vector& b) {
  if (!Enabled() || !(a.w >= kEdgeNearW && b.w >= kEdgeNearW)) return;
  float ya = a.y / a.w, yb = b.y / b.w;
  float h = ya < yb ? ya : yb;
  int32_t first = WorldSceneHorizonColumn(a.x / a.w + 1.0f);
  int32_t last = WorldSceneHorizonColumn(b.x / b.w + 1.0f);
  if (first > last) {
    int32_t swap = first;
    first = last;
    last = swap;
  }
  if (first < 0) first = 0;
  if (last > int32_t(WORLD_HORIZON_COLUMNS) - 1) last = int32_t(WORLD_HORIZON_COLUMNS) - 1;
  for (int32_t c = first; c <= last; ++c)
    if (s_horizon[c] < h) s_horizon[c] = h;
}

void WorldSceneHorizonAddEdge(const C3Vector* vertices, const uint16_t* indices, uint32_t count,
                              const C3Vector& origin) {
  GX_ASSERTT(vertices, "vertices");
  GX_ASSERTT(indices, "indicies");
  GX_ASSERTT(count <= WORLD_HORIZON_EDGE_POINTS, "count <= 9");
  if (!Enabled()) return;
  C4Vector points[WORLD_HORIZON_EDGE_POINTS];
  for (uint32_t k = 0; k < count; ++k) points[k] = Project(vertices[indices[k]] + origin);
  for (uint32_t k = 0; k + 1 < count; ++k) WorldSceneHorizonAddSegment(points[k], points[k + 1]);
}

bool WorldSceneHorizonCullRange(float lowX, float highX, float top) {
  if (!Enabled()) return false;
  if (top > 1.0f) top = 1.0f;
  return BelowHorizon(WorldSceneHorizonColumn(lowX), WorldSceneHorizonColumn(highX) + 1, top);
}

bool WorldSceneHorizonCullSphere(const C3Vector& centre, float radius, uint32_t flags) {
  if (!Enabled() || std::fabs(radius) < 2.3841858e-7f) return false;
  C4Vector p = Project(centre);
  C4Vector r = C4Vector(radius, radius, 0.0f, 1.0f) * s_projection;
  if (!(flags & WORLD_HORIZON_NO_NEAR_PASS) && p.w < kNearW) return false;
  float x = p.x / p.w + 1.0f;
  float rx = r.x / p.w;
  float ry = r.y / p.w;
  float top = p.y / p.w + ry;
  if (top > 1.0f) top = 1.0f;
  if ((flags & WORLD_HORIZON_SMALL_CULL) && rx < CWorldState::s_smallCull && ry < CWorldState::s_smallCull) return true;
  return BelowHorizon(WorldSceneHorizonColumn(x - rx), WorldSceneHorizonColumn(x + rx) + 1, top);
}

bool WorldSceneHorizonCullBox(const C3Vector& minimum, const C3Vector& maximum, uint32_t flags) {
  if (!Enabled()) return false;
  float lowX = 0.0f, highX = 0.0f, top = 0.0f;
  for (uint32_t i = 0; i < 8; ++i) {
    C3Vector corner(i & 1 ? maximum.x : minimum.x, i & 2 ? maximum.y : minimum.y, i & 4 ? maximum.z : minimum.z);
    C4Vector p = Project(corner);
    if (!(flags & WORLD_HORIZON_NO_NEAR_PASS) && p.w < kNearW) return false;
    float x = p.x / p.w, y = p.y / p.w;
    if (i == 0 || x < lowX) lowX = x;
    if (i == 0 || x > highX) highX = x;
    if (i == 0 || y > top) top = y;
  }
  return WorldSceneHorizonCullRange(lowX + 1.0f, highX + 1.0f, top);
}

const float* WorldSceneHorizonColumns() { return s_horizon; }

void WorldSceneHorizonAddChunkEdges(CMapChunk* chunk) {
  static const uint32_t kCounts[4] = {2, 3, 5, 9};
  static const uint32_t kSteps[4] = {8, 4, 2, 1};
  uint32_t lod = chunk->m_lod < 0 ? 0u : chunk->m_lod > 3 ? 3u : uint32_t(chunk->m_lod);
  uint32_t count = kCounts[lod], step = kSteps[lod];
  uint16_t row[WORLD_HORIZON_EDGE_POINTS], column[WORLD_HORIZON_EDGE_POINTS];
  // The outer row and column on the chunk's far side from the camera.
  uint32_t rowBase = s_camera.x > s_target.x ? 136u : 0u;
  uint32_t columnBase = s_camera.y > s_target.y ? 8u : 0u;
  for (uint32_t k = 0; k < count; ++k) {
    row[k] = uint16_t(rowBase + k * step);
    column[k] = uint16_t(columnBase + k * 17 * step);
  }
  WorldSceneHorizonAddEdge(chunk->m_vertices, row, count, chunk->m_chunkPosition);
  WorldSceneHorizonAddEdge(chunk->m_vertices, column, count, chunk->m_chunkPosition);
}
