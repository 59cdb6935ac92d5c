#include "Map.h"

#include "DetailDoodad.h"
#include "Gx/CGxDevice/CGxShader.h"
#include "Gx/GxApi/GxApi.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapDoodadDef.h"
#include "MapFootprint.h"
#include "MapLight.h"
#include "MapLiquid.h"
#include "MapMemInternal.h"
#include "MapObj.h"
#include "MapTexture.h"
#include "MapWater.h"
#include "Os/OsSystem.h"
#include "SErr.h"

int32_t CMap::s_mapId = -1;
int32_t CMap::s_bActive = 0;
int32_t CMap::s_bGlobalMapObj = 0;
int32_t CMap::s_bSyncLoad = 0;
uint32_t CMap::s_wdtVersion = 0;
uint32_t CMap::s_wdtHeader[8] = {};
SMAreaInfo CMap::s_areaInfo[MAP_AREA_COUNT] = {};
CAsyncObject* CMap::s_areaReads[MAP_AREA_COUNT] = {};
CMapArea* CMap::s_areaTable[MAP_AREA_COUNT] = {};
uint32_t CMap::s_wdlOffsets[MAP_AREA_COUNT] = {};
CMapAreaLow* CMap::s_wdlAreas[MAP_AREA_COUNT] = {};
char CMap::s_mapDirectory[MAP_NAME_MAX] = {};
char CMap::s_mapName[MAP_NAME_MAX] = {};
char CMap::s_wdtFileName[MAP_NAME_MAX] = {};
int32_t CMap::s_nextLocalUniqueId = -2;
MAPLOADPROGRESSCALLBACK CMap::s_loadProgressCallback = nullptr;
void* CMap::s_loadProgressUserArg = nullptr;
char CMap::s_globalMapObjName[MAP_NAME_MAX] = {};
SMMapObjDef CMap::s_globalMapObjDef = {};

CMapBaseObjList CMap::s_areaList;
CMapBaseObjList CMap::s_chunkList;
CMapBaseObjList CMap::s_doodadDefHash;
CMapBaseObjList CMap::s_entityList;
CMapBaseObjList CMap::s_lightList;
CMapBaseObjList CMap::s_mapObjDefGroupList;
CMapBaseObjList CMap::s_mapObjDefHash;
CChunkLiquidList CMap::s_chunkLiquidList;
CChunkLayerList CMap::s_chunkLayerFreeList;
CMapBaseObjChildList CMap::s_areaLinkList;
CMapBaseObjChildList CMap::s_doodadDefLinkList;
CMapBaseObjChildList CMap::s_mapObjDefLinkList;
CMapDoodadDefUpdateList CMap::s_doodadDefUpdateList;

int32_t CMap::s_memInUse[MAP_MEMSTAT_KINDS] = {};
int32_t CMap::s_memFree[MAP_MEMSTAT_KINDS] = {};

CGxPixelShader* CMap::s_terrainShaders[MAP_SHADER_COUNT] = {};
CGxShaderParam* CMap::s_layerMaskParams[4] = {};
uint8_t CMap::s_bPixelShaders = 0;
uint8_t CMap::s_bSpecularShaders = 0;
uint8_t CMap::s_enableSpecularTerrain = 0;
uint8_t CMap::s_enableTerrainShader = 0;
uint8_t CMap::s_bSpecularWater = 0;
uint8_t CMap::s_bTriangleStrips = 0;
int32_t CMap::s_bUseSSE = 0;

CGxPool* CMap::s_indexPool = nullptr;
CGxBuf* CMap::s_indexBuffer = nullptr;
FVBBList CMap::s_farVertexBlocks;

TSGrowableArray<uint32_t> CMap::s_segmentCells;
uint32_t CMap::s_segmentCellCount = 0;
int32_t CMap::s_queryStamp = 0;
int32_t CMap::s_facetQueryCount = 0;

CMapLight* CMap::s_globalLight = nullptr;
CMapBaseObj* CMap::s_lightTarget = nullptr;

namespace {

const char* const kTerrainShaderFiles[MAP_SHADER_COUNT] = {
    "Shaders\\Pixel\\terrainp.bls",   "Shaders\\Pixel\\terrainp_s.bls", "Shaders\\Pixel\\terrainp_us.bls",
    "Shaders\\Pixel\\terrainp_u.bls", "Shaders\\Pixel\\terrain1.bls",   "Shaders\\Pixel\\terrain2.bls",
    "Shaders\\Pixel\\terrain3.bls",   "Shaders\\Pixel\\terrain4.bls",   "Shaders\\Pixel\\terrain1_s.bls",
    "Shaders\\Pixel\\terrain2_s.bls", "Shaders\\Pixel\\terrain3_s.bls", "Shaders\\Pixel\\terrain4_s.bls",
};

// Far terrain's shared index buffer: 3,072 16-bit indices.
const uint32_t kIndexPoolBytes = 6144;
const uint32_t kIndexCount = 3072;

}  // namespace

void CMap::Initialize() {
  WaterInitialize();
  for (int32_t i = 0; i < MAP_MEMSTAT_KINDS; ++i) s_memInUse[i] = s_memFree[i] = 0;
  for (uint32_t i = 0; i < MAP_AREA_COUNT; ++i) {
    s_areaTable[i] = nullptr;
    s_areaInfo[i] = SMAreaInfo{0, 0};
    s_areaReads[i] = nullptr;
  }
  s_segmentCells.SetCount(2048);
  s_segmentCellCount = 0;
  s_queryStamp = 0;
  s_nextLocalUniqueId = -2;
  s_mapId = -1;
  s_bGlobalMapObj = 0;
  s_bActive = 0;
  s_lightTarget = nullptr;
  // A shader file that cannot be loaded leaves a shader that reports so; the
  // flags that need it then stay off (LoadMap).
  for (int32_t i = 0; i < MAP_SHADER_COUNT; ++i) {
    GxPixelShaderCreate(&s_terrainShaders[i], kTerrainShaderFiles[i]);
    if (i <= MAP_SHADER_TERRAINP_U && s_terrainShaders[i])
      s_layerMaskParams[i] = GxShaderParamFind(s_terrainShaders[i], "layerMask");
  }
  s_indexPool = GxPoolCreate(GxPoolTarget_Index, GxPoolUsage_Static, kIndexPoolBytes);
  s_indexBuffer = GxBufCreate(s_indexPool, 2, kIndexCount, 0);
  s_farVertexBlocks.Init(GxPoolTarget_Vertex, GxPoolUsage_Dynamic, 16, 545, 24);
  MapMemCreatePools();
  MapObjInitialize();
  MapLightInitialize();
  DetailDoodadInitialize();
  MapFootprintInitialize();
  uint32_t vendor = 0;
  s_bUseSSE = (OsGetProcessorFeatures(&vendor) & 0x4u) ? 1 : 0;
}

void MapReleaseSharedResources() {
  for (int32_t i = 0; i < MAP_SHADER_COUNT; ++i) {
    GxPixelShaderRelease(&CMap::s_terrainShaders[i]);
    CMap::s_terrainShaders[i] = nullptr;
    if (i <= MAP_SHADER_TERRAINP_U) CMap::s_layerMaskParams[i] = nullptr;
  }
  if (CMap::s_indexBuffer) GxBufDestroy(CMap::s_indexBuffer);
  if (CMap::s_indexPool) GxPoolDestroy(CMap::s_indexPool);
  CMap::s_indexBuffer = nullptr;
  CMap::s_indexPool = nullptr;
  CMap::s_farVertexBlocks.Destroy();
}

void CMap::GetMemStats(int32_t* out) {
  for (int32_t i = 0; i < MAP_MEMSTAT_KINDS; ++i) {
    out[i] = s_memInUse[i];
    out[MAP_MEMSTAT_KINDS + i] = s_memFree[i];
  }
}
