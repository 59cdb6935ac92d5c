// A link-time double of what the camera asks of the world and its clock
// (CameraWorld.h): a test linking CameraWorldDouble has those questions answered
// by the functions it sets (the linker wraps them). A null entry, and every entry
// while none are set, is the world's own query or the OS clock.
#pragma once

#include <cstdint>

#include "Camera/CameraWorld.h"

struct CAMERAWORLDDOUBLE {
  bool (*intersectSegment)(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* t, uint32_t flags);
  bool (*queryVolumeFacets)(const CWorldQueryHull& hull, CWorldFacetResult* result, uint32_t flags);
  uint32_t (*liquidAtPoint)(const NQuorrel::C3Vector& point);
  uint32_t (*now)();
};
// Copies the table; null puts the world's queries and the OS clock back.
void CameraWorldDoubleSet(const CAMERAWORLDDOUBLE* world);
