// Readers of the map's two tables, over a file image in memory: the world table
// (".wdt": which areas exist, and the map's one global map object if it is one)
// and the low-detail heights (".wdl", far terrain). Every chunk is checked against
// the image: a damaged table is refused with a reason, never read past its end.
#pragma once

#include <cstdint>

#include "MapDefs.h"
#include "MapGrid.h"

class CMapAreaLow;

#define MAP_WDL_VERSION 0x12u

struct SMapWdtImage {
  uint32_t version = 0;
  uint32_t header[8] = {};                   // word 0: flags
  SMAreaInfo areaInfo[MAP_AREA_COUNT] = {};  // the streaming bit cleared
  bool hasGlobalMapObj = false;              // the header's flag, with a usable name and record
  char globalMapObjName[256] = {};
  SMMapObjDef globalMapObjDef = {};
  // Why a global map object the header announces was left out, else null.
  const char* globalMapObjSkipped = nullptr;
};

// Reads a world table image. False, with *error set, when MVER, MPHD or MAIN is
// missing, out of order or short. A global map object whose name is not shorter
// than 256 bytes, is not terminated, or whose MODF is missing or short, is left
// out (globalMapObjSkipped says why) and the table still loads.
bool MapParseWdt(const uint8_t* data, uint32_t size, SMapWdtImage* out, const char** error);

// Reads a low-detail heights image: the per-area offsets into offsets and, for
// each area with a usable MARE chunk, a new record in areas (null elsewhere; free
// them with MapFreeAreaLow). False, with *error set and nothing allocated, when
// MVER is not version 0x12 or MAOF is missing or short. *leftOut counts the areas
// whose offset points at no MARE chunk inside the image.
bool MapParseWdl(const uint8_t* data, uint32_t size, uint32_t offsets[MAP_AREA_COUNT],
                 CMapAreaLow* areas[MAP_AREA_COUNT], uint32_t* leftOut, const char** error);

// Frees a record of MapParseWdl.
void MapFreeAreaLow(CMapAreaLow* area);
