// The far terrain's cells against the horizon. An area the rectangle's pass keeps is
// drawn only in the cells that rise above the terrain before them: the cells of all
// kept areas are visited near to far, each one the horizon hides stays marked hidden
// in its area, each other one raises the horizon by its two sides away from the camera.
// The far terrain is one fog colour without a depth test and the near terrain covers
// it, so a cell under nearer ground of either kind changes no pixel; the driver shades
// a triangle's fragments before its depth test, so only the cells left out save any.
//
// Near to far is by the cells' grid steps from the camera's cell, rows and columns
// added: a line of sight from the camera to a cell crosses only cells no more rows
// and no more columns away, so every cell that can hide part of another comes first.
#include <cstdlib>

#include "MapAreaLow.h"
#include "MapGrid.h"
#include "WorldHorizon.h"
#include "WorldSceneInternal.h"
#include "WorldState.h"

using NQuorrel::C3Vector;
using NQuorrel::C4Vector;

namespace {

constexpr uint32_t kCells = MAP_AREA_LOW_CELLS_PER_SIDE * MAP_AREA_LOW_CELLS_PER_SIDE;
// Grid steps from the camera's cell to the farthest cell of the map.
constexpr uint32_t kMostSteps = 2 * MAP_CHUNKS_PER_SIDE;

// The kept cells in visiting order, each (area slot << 8) | cell.
uint32_t s_order[WORLD_SCENE_FAR_AREAS * kCells];
uint32_t s_perSteps[kMostSteps + 1];

struct Cell {
  int32_t gy, gx;  // global row and column
};

Cell CellOf(const WSFarArea& far, uint32_t cell) {
  return {far.row * MAP_AREA_LOW_CELLS_PER_SIDE + int32_t(cell / MAP_AREA_LOW_CELLS_PER_SIDE),
          far.col * MAP_AREA_LOW_CELLS_PER_SIDE + int32_t(cell % MAP_AREA_LOW_CELLS_PER_SIDE)};
}

uint32_t Steps(const Cell& cell, const Cell& camera) {
  uint32_t steps = uint32_t(std::abs(cell.gy - camera.gy) + std::abs(cell.gx - camera.gx));
  return steps < kMostSteps ? steps : kMostSteps;
}

// The cells of the areas sorted by their steps from the camera (a counting sort).
uint32_t Order(const WSFarArea* areas, uint32_t count, const Cell& camera) {
  uint32_t most = 0;
  for (uint32_t& n : s_perSteps) n = 0;
  for (uint32_t a = 0; a < count; ++a)
    for (uint32_t cell = 0; cell < kCells; ++cell) {
      uint32_t steps = Steps(CellOf(areas[a], cell), camera);
      ++s_perSteps[steps];
      if (steps > most) most = steps;
    }
  uint32_t start = 0;
  for (uint32_t steps = 0; steps <= most; ++steps) {
    uint32_t n = s_perSteps[steps];
    s_perSteps[steps] = start;
    start += n;
  }
  for (uint32_t a = 0; a < count; ++a)
    for (uint32_t cell = 0; cell < kCells; ++cell)
      s_order[s_perSteps[Steps(CellOf(areas[a], cell), camera)]++] = a << 8 | cell;
  return start;
}

// The cell's four corners (0, 1 along the row, 2, 3 on the next row) and its centre,
// at the positions the far terrain's vertices are given.
void CellPoints(const CMapAreaLow& area, uint32_t i, uint32_t j, C4Vector points[5]) {
  const C3Vector& o = area.m_origin;
  for (uint32_t k = 0; k < 4; ++k) {
    uint32_t r = i + k / 2, c = j + k % 2;
    points[k] = WorldSceneHorizonProject(
        C3Vector(o.x - float(r) * MAP_CHUNK_EDGE, o.y - float(c) * MAP_CHUNK_EDGE, area.m_heights[r * 17 + c]));
  }
  points[4] = WorldSceneHorizonProject(C3Vector(o.x - MAP_CHUNK_EDGE / 2 - float(i) * MAP_CHUNK_EDGE,
                                                o.y - MAP_CHUNK_EDGE / 2 - float(j) * MAP_CHUNK_EDGE,
                                                area.m_heights[289 + i * 16 + j]));
}

// Whether the cell shows: not when it lies wholly nearer than the far projection's
// near plane (it draws nothing), nor when the horizon hides it.
bool Shows(const C4Vector points[5], float nearW) {
  bool beyondNear = false;
  for (uint32_t k = 0; k < 5; ++k) beyondNear = beyondNear || points[k].w >= nearW;
  if (!beyondNear) return false;
  float lowX = 0.0f, highX = 0.0f, top = 0.0f;
  for (uint32_t k = 0; k < 5; ++k) {
    const C4Vector& p = points[k];
    float x = p.x / p.w + 1.0f, y = p.y / p.w;
    if (k == 0 || x < lowX) lowX = x;
    if (k == 0 || x > highX) highX = x;
    if (k == 0 || y > top) top = y;
  }
  return !WorldSceneHorizonCullRange(lowX, highX, top);
}

}  // namespace

void WorldSceneCullFarCells(const WSFarArea* areas, uint32_t count) {
  const C3Vector& eye = g_worldScene.camera.position;
  const Cell camera{MapChunkIndexFromWorld(eye.x), MapChunkIndexFromWorld(eye.y)};
  // A yard inside the near plane for the driver's rounding.
  const float nearW = CWorldState::s_farClip - 33.0f - 1.0f;
  uint32_t cells = Order(areas, count, camera);
  for (uint32_t n = 0; n < cells; ++n) {
    const WSFarArea& far = areas[s_order[n] >> 8];
    uint32_t cell = s_order[n] & 0xFF;
    uint32_t i = cell / MAP_AREA_LOW_CELLS_PER_SIDE, j = cell % MAP_AREA_LOW_CELLS_PER_SIDE;
    C4Vector points[5];
    CellPoints(*far.area, i, j, points);
    if (!Shows(points, nearW)) continue;
    far.area->m_hiddenCells[i] &= uint16_t(~(1u << j));
    // The row side and the column side away from the camera.
    Cell at = CellOf(far, cell);
    uint32_t row = at.gy >= camera.gy ? 2u : 0u;
    uint32_t column = at.gx >= camera.gx ? 1u : 0u;
    WorldSceneHorizonAddSegment(points[row], points[row + 1]);
    WorldSceneHorizonAddSegment(points[column], points[column + 2]);
  }
}
