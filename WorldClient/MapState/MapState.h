// The map's state below the map: the load switches, the area table, the light and
// map-object placement lists, the lights chosen for drawing and the base objects'
// links, which the map's lower parts read and write without the map above them. The
// map (CMap, Map.h) derives from it, so CMap::s_bSyncLoad and CMapState::s_bSyncLoad
// are one variable.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

#include "MapBaseObj.h"
#include "MapGrid.h"

class CMapArea;
class CMapLight;

class CMapState {
public:
  // A placement's reference to an owner, from the map's link heap; never fails (a full
  // heap takes a new block). A null owner or link, or a link without its owner, is fatal.
  static CMapBaseObjLink* AllocBaseObjLink(CMapBaseObj* owner);
  static void FreeBaseObjLink(CMapBaseObjLink* link);

  static int32_t s_bActive;
  static int32_t s_bSyncLoad;  // files are read at once instead of asynchronously
  static CMapArea* s_areaTable[MAP_AREA_COUNT];
  static CMapBaseObjList s_lightList;
  static CMapBaseObjList s_mapObjDefHash;
  static uint8_t s_bSpecularWater;

  static CMapLight* s_globalLight;
  static CMapBaseObj* s_lightTarget;
};
