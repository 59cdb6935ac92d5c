// The terrain cells a segment crosses and the chunk under a position.
#include <cmath>

#include "MapArea.h"
#include "MapChunk.h"
#include "MapQueries.h"
#include "MapState.h"
#include "WorldQuery.h"

using NQuorrel::C3Vector;

int32_t MapGridRound(float scaled) {
  // Ties to even, as the stored maps were cut.
  float shifted = scaled - 0.5f;
  if (!(std::fabs(shifted) < 2147483520.0f)) return shifted < 0.0f ? INT32_MIN : INT32_MAX;
  return static_cast<int32_t>(std::nearbyint(shifted));
}

int32_t MapGridIndex(float coord, float perUnit) {
  // Rounded to single precision before the half is taken off.
  volatile float f = (MAP_HALF_SIZE - coord) * perUnit;
  return MapGridRound(f);
}

CMapChunk* MapChunkAtCell(uint32_t x, uint32_t y) {
  // Off the map in either direction (negatives wrap to large values).
  if (x >= MAP_CELLS_PER_SIDE || y >= MAP_CELLS_PER_SIDE) return nullptr;
  CMapArea* area = CMapState::s_areaTable[(y >> 7 & 63) * 64 + (x >> 7 & 63)];
  return area ? area->m_chunkTable[(y >> 3 & 15) * 16 + (x >> 3 & 15)] : nullptr;
}

CMapChunk* CMapQueries::ChunkAt(const C3Vector& position) {
  return MapChunkAtCell(static_cast<uint32_t>(MapGridIndex(position.y, MAP_CELLS_PER_UNIT)),
                        static_cast<uint32_t>(MapGridIndex(position.x, MAP_CELLS_PER_UNIT)));
}

namespace {

// Appends one (x, y) pair; false once the list is full (the walk stops there).
bool PutCell(int32_t x, int32_t y) {
  if (CMapQueries::s_segmentCellCount + 2 > CMapQueries::s_segmentCells.Count()) return false;
  CMapQueries::s_segmentCells[CMapQueries::s_segmentCellCount++] = static_cast<uint32_t>(x);
  CMapQueries::s_segmentCells[CMapQueries::s_segmentCellCount++] = static_cast<uint32_t>(y);
  return true;
}

bool PutRun(int32_t fixed, int32_t from, int32_t to, bool fixedIsX) {
  int32_t step = to >= from ? 1 : -1;
  for (int32_t v = from;; v += step) {
    if (!(fixedIsX ? PutCell(fixed, v) : PutCell(v, fixed))) return false;
    if (v == to) return true;
  }
}

// The line walked along its major axis a (the other axis o): cells where it leaves
// each column, and the one beyond, then the end cell. With alongX the line is
// o = m a + b; otherwise a = (o - b) / m is inverted for o.
void WalkMajor(int32_t a0, int32_t o0, int32_t a1, int32_t o1, float m, float b, bool alongX) {
  int32_t s = a1 > a0 ? 1 : -1;
  auto put = [&](int32_t a, int32_t o) { return alongX ? PutCell(a, o) : PutCell(o, a); };
  if (!put(a0, o0)) return;
  float bound = (s > 0 ? static_cast<float>(a0 + 1) : static_cast<float>(a0)) * MAP_CELL_EDGE;
  int32_t o = o0;
  for (int32_t a = a0; a != a1 + s; a += s) {
    float other = alongX ? m * bound + b : (bound - b) / m;
    volatile float scaled = other * MAP_CELLS_PER_UNIT;
    int32_t next = MapGridRound(scaled);
    if (next != o && !put(a, next)) return;
    if (!put(a + s, next)) return;
    bound += static_cast<float>(s) * MAP_CELL_EDGE;
    o = next;
  }
  if (o != o1) put(a1, o1);
}

}  // namespace

void CMapQueries::BuildSegmentCells(const C3Vector& p0, const C3Vector& p1) {
  s_segmentCellCount = 0;
  int32_t x0 = MapGridIndex(p0.y, MAP_CELLS_PER_UNIT), y0 = MapGridIndex(p0.x, MAP_CELLS_PER_UNIT);
  int32_t x1 = MapGridIndex(p1.y, MAP_CELLS_PER_UNIT), y1 = MapGridIndex(p1.x, MAP_CELLS_PER_UNIT);
  // A segment reaching off the map (or not finite) lists its start cell alone: the walk
  // answers "nothing there" at the first cell beyond the edge anyway.
  if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0 || x0 >= MAP_CELLS_PER_SIDE || y0 >= MAP_CELLS_PER_SIDE ||
      x1 >= MAP_CELLS_PER_SIDE || y1 >= MAP_CELLS_PER_SIDE) {
    PutCell(x0, y0);
    if (x1 != x0 || y1 != y0) PutCell(x1, y1);
    return;
  }
  float gx0 = MAP_HALF_SIZE - p0.y, gy0 = MAP_HALF_SIZE - p0.x;
  float gx1 = MAP_HALF_SIZE - p1.y, gy1 = MAP_HALF_SIZE - p1.x;
  float dx = gx1 - gx0, dy = gy1 - gy0;
  if (std::fabs(dx) < 2.3841858e-7f || x0 == x1) {
    PutRun(x0, y0, y1, true);
    return;
  }
  if (std::fabs(dy) < 2.3841858e-7f || y0 == y1) {
    PutRun(y0, x0, x1, false);
    return;
  }
  float m = dy / dx;
  float b = gy0 - m * gx0;
  if (std::fabs(dx) > std::fabs(dy))
    WalkMajor(x0, y0, x1, y1, m, b, true);
  else
    WalkMajor(y0, x0, y1, x1, m, b, false);
}
