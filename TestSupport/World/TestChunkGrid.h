// Test support: where a free-standing test chunk puts its vertices, in the order the
// map's chunks keep them (rows of 9 outer then 8 inner vertices), from (0, 0) towards
// negative x and y a cell of 4.1666665 apart.
#pragma once

#include <cstdint>

#include "Quorrel/C2Vector.h"

// The chunk-local (x, y) of vertex i.
inline NQuorrel::C2Vector TestChunkVertexXY(uint32_t i) {
  const float cell = 4.1666665f;
  float row = float(i / 17), column = float(i % 17);
  if (i % 17 >= 9) {
    column -= 8.5f;
    row += 0.5f;
  }
  return NQuorrel::C2Vector(-row * cell, -column * cell);
}
