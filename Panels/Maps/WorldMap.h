// The world map's model: the continents and their zones from the client tables, each
// continent's grid of the zone under every point of its picture (its .zmp file), the
// landmarks and explored-area overlays of the selected map, and the transforms
// between world and map positions. The window is script and layout; this module
// answers its script functions and fires WORLD_MAP_UPDATE after every selection.
//
// Map positions are fractions of the map picture, x from the left, y from the top.
// Continent and zone indices are 0-based here, -1 for none. Main thread only.
#pragma once

#include <cstdint>

// Builds the continents, zones and grids once the client tables are loaded; a
// missing or short .zmp leaves its continent without zones under any point.
void WorldMapInitialize();
void WorldMapShutdown();
// Every stay in the world: the explored areas of the active player re-select the map.
void WorldMapEnterWorld();
void WorldMapLeaveWorld();
void WorldMapRegisterScriptFunctions();
void WorldMapUnregisterScriptFunctions();

// Selects a continent (out of range: the world view) and a zone of it (out of
// range: the continent view), rebuilds the landmarks and overlays, fires the event.
void WorldMapSelect(int32_t continent, int32_t zone);
// The continent and zone the player stands in (the world view without either).
void WorldMapSetToCurrentZone();
// The map position of world (x, y) on map mapId in the selected view; false (and
// (0, 0)) when the map is not shown there.
bool WorldMapWorldToMap(float worldX, float worldY, uint32_t mapId, float* mapX, float* mapY);
// The WorldMapArea id of the zone under a map point of the selected continent, 0 for
// none (also in the world view).
uint32_t WorldMapZoneAtPoint(float x, float y);
