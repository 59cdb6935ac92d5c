#include "FishingLineObject.h"

FishingLineObject* FishingLineObjectCreate(const void*, uint64_t, uint64_t, uint32_t) { return nullptr; }
void FishingLineObjectDestroy(FishingLineObject*) {}
void FishingLineBuildSagTable() {}
void FishingLineBuildIndices() {}
const float* FishingLineSagTable() { return nullptr; }
void FishingLinesRender() {}
void FishingLinesDestroyAll() {}
uint32_t FishingLineCount() { return 0; }
