// What the day and night asks of the world above it: the map-object fog at the camera
// for the fog, and whether a segment hits the world for the glares. CWorld::Initialize
// fills the table (tests install their own); every entry may be null, and then the
// answer is "no" (no map-object fog, nothing hides a glare).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "MapObjFile.h"
#include "Quorrel/C3Vector.h"

struct DAYNIGHTWORLDCALLS {
  // The fogs (outside and in a liquid) of the map-object group the camera is in and the
  // factor they take; false outside any group with a fog.
  bool (*queryMapObjFog)(MOFOGSETTING fogs[2], float* factor);
  // Whether the segment hits the world under the query flags; *t is the hit's fraction.
  bool (*intersectSegment)(const NQuorrel::C3Vector* start, const NQuorrel::C3Vector* end, NQuorrel::C3Vector* hit,
                           float* t, uint32_t flags);
};

// Copy the table; null restores the empty one.
void DayNightSetWorldCalls(const DAYNIGHTWORLDCALLS* calls);
const DAYNIGHTWORLDCALLS& DayNightWorldCalls();
