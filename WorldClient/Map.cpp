/*
 * Gives the map's static state its storage and starting values, with pointers, tables and counters
 * at zero, and copies the memory counters out for callers that show them.
 */
#include "Map.h"

int32_t CMap::s_mapId = -1;
uint32_t CMap::s_wdtVersion = 0;
uint32_t CMap::s_wdtHeader[8] = {};
SMAreaInfo CMap::s_areaInfo[MAP_AREA_COUNT] = {};
CAsyncObject* CMap::s_areaReads[MAP_AREA_COUNT] = {};
uint32_t CMap::s_wdlOffsets[MAP_AREA_COUNT] = {};
char CMap::s_mapDirectory[MAP_NAME_MAX] = {};
char CMap::s_wdtFileName[MAP_NAME_MAX] = {};
int32_t CMap::s_nextLocalUniqueId = -2;
MAPLOADPROGRESSCALLBACK CMap::s_loadProgressCallback = nullptr;
void* CMap::s_loadProgressUserArg = nullptr;
char CMap::s_globalMapObjName[MAP_NAME_MAX] = {};
SMMapObjDef CMap::s_globalMapObjDef = {};

CMapBaseObjList CMap::s_areaList;
CMapBaseObjList CMap::s_doodadDefHash;
CMapBaseObjList CMap::s_entityList;
CMapBaseObjList CMap::s_mapObjDefGroupList;
CChunkLiquidList CMap::s_chunkLiquidList;
CChunkLayerList CMap::s_chunkLayerFreeList;
CMapBaseObjChildList CMap::s_areaLinkList;
CMapBaseObjChildList CMap::s_doodadDefLinkList;
CMapBaseObjChildList CMap::s_mapObjDefLinkList;

int32_t CMap::s_memInUse[MAP_MEMSTAT_KINDS] = {};
int32_t CMap::s_memFree[MAP_MEMSTAT_KINDS] = {};

uint8_t CMap::s_bPixelShaders = 0;
uint8_t CMap::s_bSpecularShaders = 0;
uint8_t CMap::s_bTriangleStrips = 0;
int32_t CMap::s_bUseSSE = 0;

CGxPool* CMap::s_indexPool = nullptr;

// The caller supplies room for 22 values, as nothing here checks the size. In-use counts fill 0 to
// 10 and free counts 11 to 21, so the layer kind (3) is at out[3] and out[14].
void CMap::GetMemStats(int32_t* out) {
  for (int32_t i = 0; i < MAP_MEMSTAT_KINDS; ++i) {
    out[i] = s_memInUse[i];
    out[MAP_MEMSTAT_KINDS + i] = s_memFree[i];
  }
}
