// The low-detail heights of one area, read from the map's ".wdl" file for far
// terrain: 17 × 17 outer points, then 16 × 16 inner points, row by row.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "MapTexture.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CAaBox.h"

#define MAP_AREA_LOW_HEIGHTS 545
#define MAP_AREA_LOW_CELLS_PER_SIDE 16

class CMapAreaLow {
public:
  NQuorrel::CAaBox m_bounds;
  NQuorrel::C3Vector m_center;
  float m_radius = 0.0f;
  NQuorrel::C3Vector m_origin;      // the largest X and Y, Z 0: where the heights are laid out from
  TSLink<CMapAreaLow> m_sceneLink;  // the world scene's list of visible low-detail areas
  float m_heights[MAP_AREA_LOW_HEIGHTS] = {};
  void* m_blockLink[2] = {};                 // while drawn with a far-terrain vertex block
  FVBBList::Block* m_vertexBlock = nullptr;  // that block, from CMapState::s_farVertexBlocks
  // The cells left out of the drawing, which the world scene found hidden by the
  // terrain before them: bit c of row r for the cell between outer rows r, r + 1 and
  // columns c, c + 1.
  uint16_t m_hiddenCells[MAP_AREA_LOW_CELLS_PER_SIDE] = {};
};
