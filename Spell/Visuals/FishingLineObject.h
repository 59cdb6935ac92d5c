// Fishing lines: a sagging line from the tip of the rod a fisher holds to its
// bobber, drawn every frame while the bobber is shown and the fisher plays its
// fishing loop. The unit code creates and destroys them. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Quorrel/C3Vector.h"

class CGObject_C;

// Points of a line's strip.
#define FISHINGLINE_POINTS 201u

struct FishingLineObject : public TSLinkedNode<FishingLineObject> {
  uint64_t bobber;
  uint64_t fisher;
  uint32_t color;  // 0xAARRGGBB
};

// Nothing for a null anchor (the fisher).
FishingLineObject* FishingLineObjectCreate(const CGObject_C* anchor, uint64_t bobber, uint64_t fisher, uint32_t color);
// Nothing for null.
void FishingLineObjectDestroy(FishingLineObject* line);
// The tables every line shares: the sag of each point and the strip's indices.
void FishingLineBuildSagTable();
void FishingLineBuildIndices();
// The strip from the rod's tip to the bobber, sagging by 0.05 of its length at most.
void FishingLineBuildVertices(const NQuorrel::C3Vector& tip, const NQuorrel::C3Vector& bobber,
                              NQuorrel::C3Vector out[FISHINGLINE_POINTS]);
// Every line drawn (camera: the world camera's position); nothing for a line whose
// fisher, bobber, rod or model is missing.
void FishingLinesRender(const NQuorrel::C3Vector& camera);
// Shutdown: the allocator reports the lines still out and lets its memory go.
void FishingLinesDestroy();
uint32_t FishingLineCount();
