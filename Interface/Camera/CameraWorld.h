// What the camera asks of the world: the segment and volume queries of its
// collision, the liquid at its position, and the clock: the world's own queries and
// the OS clock (CameraWorld.cpp). A test of chosen facets, hits and times links a
// double in their place (TestSupport/CameraWorld). Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

struct CWorldFacetResult;
struct CWorldQueryHull;

// The first hit of start..end below *t (0..1): *t lowered to its fraction.
bool CameraWorldIntersectSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* t,
                                 uint32_t flags);
// The world facets inside the volume (the result emptied first).
bool CameraWorldQueryVolumeFacets(const CWorldQueryHull& hull, CWorldFacetResult* result, uint32_t flags);
// The liquid kind at a point; 15 for none.
uint32_t CameraWorldLiquidAtPoint(const NQuorrel::C3Vector& point);
// Milliseconds.
uint32_t CameraWorldNow();

// The liquid kind that means none.
constexpr uint32_t CAMERA_NO_LIQUID = 15;
