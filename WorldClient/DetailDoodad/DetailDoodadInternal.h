// What the detail-doodad units share: the fatal check of programming errors, the
// geometry pool and the model path.
#pragma once

#include <cstdint>

#include "SErr.h"

struct CDetailDoodadGeom;

#define DETAIL_DOODAD_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "DetailDoodad", __LINE__, text, 0, 1)

// A model read is refused beyond this size: one texture and one geoset of at most
// 65,535 vertices fit well inside it.
constexpr uint32_t DETAIL_DOODAD_MAX_FILE = 4u << 20;

// A geometry from the free list (emptied) or new; back to the tail of the list.
CDetailDoodadGeom* DetailDoodadGeomCreate();
void DetailDoodadGeomRelease(CDetailDoodadGeom* geom);
// "World\NoDXT\Detail\" + fileName into 260 characters, a final 'l' or 'L' made 'x'.
void DetailDoodadModelPath(const char* fileName, char* path);
