// What the camera asks of the world: the segment and volume queries of its
// collision, the liquid at its position, and the clock. Each entry defaults to the
// world's own query (or the OS clock); tests install a world of chosen facets and
// hits and a clock of their own. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

struct CWorldFacetResult;
struct CWorldQueryHull;

struct CAMERAWORLDQUERIES {
  // The first hit of start..end below *t (0..1): *t lowered to its fraction.
  bool (*intersectSegment)(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* t, uint32_t flags);
  // The world facets inside the volume (the result emptied first).
  bool (*queryVolumeFacets)(const CWorldQueryHull& hull, CWorldFacetResult* result, uint32_t flags);
  // The liquid kind at a point; 15 for none.
  uint32_t (*liquidAtPoint)(const NQuorrel::C3Vector& point);
  // Milliseconds.
  uint32_t (*now)();
};

// Installs the table (copied); null entries, or a null table, take the defaults.
void CameraSetWorldQueries(const CAMERAWORLDQUERIES* queries);
const CAMERAWORLDQUERIES& CameraWorld();

// The liquid kind that means none.
constexpr uint32_t CAMERA_NO_LIQUID = 15;
