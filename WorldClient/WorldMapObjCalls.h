// The segment probes of the scene, the sky and the entities (CMap's, Map.h): what a
// probe hit of the map objects. A test of the scene links WorldSceneDouble
// (TestSupport/WorldScene) to stand in for the probes.
#pragma once

#include <cstdint>

#include "MapObjWalk.h"

class CMapObjDef;

// The segment probes: the fraction along start..end of the first hit (below the one
// given in *fraction) and what was hit; false when nothing was.
struct MAPOBJSEGMENTHIT {
  CMapObjDef* def = nullptr;
  uint32_t groups[2] = {MAPOBJ_NO_GROUP, MAPOBJ_NO_GROUP};
};
