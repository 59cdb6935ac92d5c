// The two-room map object of MapWriter read through the readers, for the BSP and face
// query tests, the damaged-file tables and the benches.
#pragma once

#include <cstdint>
#include <vector>

#include "MapObj.h"
#include "TwoRoomWmo.h"

using MapObjBytes = std::vector<uint8_t>;

// Gives o a copy of bytes as its image (a block of exactly their size) and reads it.
bool MapObjTestReadRoot(CMapObj* o, const MapObjBytes& bytes);
// The same for group index of a read root (triangle strips on, overbright off).
bool MapObjTestReadGroup(CMapObj* o, uint32_t index, const MapObjBytes& bytes);
// Reads the written root and both rooms; false when any image is refused.
bool MapObjTestReadTwoRooms(CMapObj* o);
