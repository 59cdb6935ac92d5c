// The terrain loader's lines in the world log (WorldLog.h): each damaged tile or chunk left out
// is reported once, with the tile's file name.
#pragma once

#include <cstddef>
#include <cstdint>

class CMapArea;

// Room for a tile name: the map's directory and name (each under MAP_NAME_MAX) and the numbers.
#define MAP_AREA_TILE_NAME_MAX (2 * 256 + 32)

// The tile file name of area (ax, ay) of the loaded map: "<directory>\<name>_<ax>_<ay>.adt".
void MapAreaTileName(int32_t ax, int32_t ay, char* name, size_t size);
// One line: the area's tile name, ": " and the formatted text. Main thread.
void MapAreaLog(const CMapArea* area, const char* format, ...) __attribute__((format(printf, 2, 3)));
