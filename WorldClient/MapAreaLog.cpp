/*
 * Builds an area's tile file name from the loaded map's directory and name, and puts it before
 * each log message; a message longer than 511 characters is cut.
 */
#include "MapAreaLog.h"

#include <cstdarg>
#include <cstdio>

#include "Map.h"
#include "MapArea.h"
#include "WorldLog.h"

void MapAreaTileName(int32_t ax, int32_t ay, char* name, size_t size) {
  snprintf(name, size, "%s\\%s_%d_%d.adt", CMap::s_mapDirectory, CMap::s_mapName, ax, ay);
}

void MapAreaLog(const CMapArea* area, const char* format, ...) {
  char name[MAP_AREA_TILE_NAME_MAX];
  MapAreaTileName(area->m_ax, area->m_ay, name, sizeof(name));
  char text[512];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  WorldLogWrite("%s: %s", name, text);
}
