// The world map's state and table helpers, shared by its model and its script
// functions. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"

struct AreaTableRec;
struct WorldMapAreaRec;
struct WorldMapContinentRec;

#define WORLDMAP_GRID 128u
#define WORLDMAP_ZMP_BYTES (WORLDMAP_GRID * WORLDMAP_GRID * 4u)
static_assert(WORLDMAP_ZMP_BYTES == 65536u, "a .zmp file is 128 x 128 little-endian area ids");

struct WorldMapContinentInfo {
  uint32_t mapId;
  uint32_t areaId;                 // the WorldMapArea id of the continent's own entry
  TSFixedArray<uint32_t> zones;    // WorldMapArea ids, sorted by area name
  TSFixedArray<uint32_t> grid;     // WORLDMAP_GRID rows of WorldMapArea ids (0 none), row 0 north
  float top, left, bottom, right;  // the continent's box on the world picture
};

struct WorldMapLandmarkInfo {
  uint32_t poiId;
  float x, y;
  uint32_t kind;
};

struct WORLDMAPSTATE {
  TSFixedArray<WorldMapContinentInfo> continents;
  int32_t continent = -1;
  int32_t zone = -1;
  TSGrowableArray<WorldMapLandmarkInfo> landmarks;
  TSGrowableArray<uint32_t> overlays;  // WorldMapOverlay ids
};

WORLDMAPSTATE& WorldMapState();

// The four edges of a WorldMapArea record: left, right (world y), top, bottom (world x).
struct WORLDMAPEDGES {
  float left, right, top, bottom;
};
WORLDMAPEDGES WorldMapAreaEdges(const WorldMapAreaRec& rec);
// The selected map's record: the zone's, or the continent entry's with no zone; null
// in the world view or when the record is missing.
const WorldMapAreaRec* WorldMapSelectedArea();
// The last (last = true) or first WorldMapContinent record of a map, or null.
const WorldMapContinentRec* WorldMapFindContinentRec(uint32_t mapId, bool last);
// Localised names in the client's locale; null when the record or its text is missing.
const char* WorldMapAreaName(int32_t areaId);
const char* WorldMapMapName(int32_t mapId);
// Whether the active player has explored the area (false without a player or record).
bool WorldMapAreaExplored(int32_t areaId);
// Fills the continent's grid from a .zmp's bytes: area ids become the WorldMapArea ids
// of their zones (sub-areas count as their zone). Anything but 65,536 bytes leaves it
// all zero and returns false.
bool WorldMapReadGrid(WorldMapContinentInfo& c, const uint8_t* bytes, uint32_t size);
// A float column the table catalogue keeps as an integer.
float WorldMapColumnFloat(int32_t bits);
