// Bowstrings: the lines and quivering quads of every unit drawing a bow or having
// just shot one, collected by the units during the frame and drawn in one call each
// by the world frame's render pass, relative to the camera. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

// A quivering quad's vertex: position and colour (0xAARRGGBB).
struct BOWSTRINGVERTEX {
  NQuorrel::C3Vector position;
  uint32_t color;
};
static_assert(sizeof(BOWSTRINGVERTEX) == 16, "16-byte vertices");

// Draw and empty this frame's collection.
void UnitDrawBowstrings(const NQuorrel::C3Vector& camera);
void UnitDrawBowstringVibrations(const NQuorrel::C3Vector& camera);
// This frame's collection so far.
uint32_t UnitBowstringLineVertices(const NQuorrel::C3Vector** vertices, const uint16_t** indices, uint32_t* indexCount);
uint32_t UnitBowstringQuadVertices(const BOWSTRINGVERTEX** vertices, const uint16_t** indices, uint32_t* indexCount);
