// Fishing lines: a sagging line from the tip of the rod a fisher holds to its
// bobber, drawn every frame while both show the fishing state. The unit code
// creates and destroys them. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLList.h"

// Points of a line strip.
#define FISHINGLINE_POINTS 201u

struct FishingLineObject : public TSLinkedNode<FishingLineObject> {
  uint64_t bobber;
  uint64_t fisher;
  uint32_t color;  // 0xAARRGGBB
};

// Nothing for a null anchor (the fisher's unit).
FishingLineObject* FishingLineObjectCreate(const void* anchor, uint64_t bobber, uint64_t fisher, uint32_t color);
void FishingLineObjectDestroy(FishingLineObject* line);
// The tables every line shares: the sag per point and the strip's indices.
void FishingLineBuildSagTable();
void FishingLineBuildIndices();
const float* FishingLineSagTable();
// Every line drawn; nothing for a line whose fisher, bobber, rod or model is missing.
void FishingLinesRender();
// Shutdown: every line freed.
void FishingLinesDestroyAll();
uint32_t FishingLineCount();
