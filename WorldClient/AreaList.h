// The area tracker: follows the zone and subzone the active player stands in (or,
// inside a building, its group), tells the server each change of zone, subzone or
// map, switches the zone sounds and hands the zone texts to the game interface. It
// also answers whether breath shows at a position and starts doodads' sounds from
// their models' events. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

class CMapEntity;

// From the active player's periodic check: its position, map and map entity (null
// is fatal). Standing still sends, plays and shows nothing.
void AreaListUpdate(const NQuorrel::C3Vector* position, int32_t mapId, CMapEntity* worldObject);
// On leaving the world: the next update is never taken for an unchanged one.
void AreaListReset();
// Writes the area's localised name into buffer ("<area>, <parent>" with withParent when
// its parent area exists); 1 when written, 0 for an unknown area (buffer empty), no
// buffer or a size of 0.
int32_t AreaListGetAreaName(int32_t areaId, char* buffer, uint32_t size, bool withParent);
// Whether breath is visible at the position (mapId is not read).
bool AreaListShowsBreath(CMapEntity* worldObject, int32_t mapId, const NQuorrel::C3Vector* position);
// The model event callback of doodads (param: the CMapDoodadDef): "$DSO<id>" plays the
// sound once where the event is, "$DSL<id>" starts the doodad's looping sound once.
void DoodadSoundEventCallback(const char* name, const NQuorrel::C3Vector& position, void* param, int32_t sinceKey);
