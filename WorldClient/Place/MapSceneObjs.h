// The placed objects the world scene sorts and draws besides chunks, liquids and
// low-detail areas: doodad placements, map-object placements and their groups, and
// entities (the client's objects in the world). They belong to the map code, which
// fills their bounds, matrices and lists; the scene writes their distance, moves them
// between its lists through their scene links and reads the rest. Each kind has its
// own header.
#pragma once

#include "MapDoodadDef.h"
#include "MapEntity.h"
#include "MapObjDef.h"
