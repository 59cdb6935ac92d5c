/*
 * Defines the map options and answers the BSP node cache's calls with one flag.
 */
#include "MapOptions.h"

MAPOPTIONS g_mapOptions;

namespace {

bool s_bspNodeCache = false;

}  // namespace

void BspNodeCacheCreate() { s_bspNodeCache = true; }

void BspNodeCacheClear() {}

void BspNodeCacheDestroy() { s_bspNodeCache = false; }

bool BspNodeCacheExists() { return s_bspNodeCache; }
