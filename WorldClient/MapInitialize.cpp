// The map's start-up: the terrain shaders, the far terrain's shared index buffer, the
// map's pools and the start of every part the map owns; the shared graphics resources'
// release, which map teardown calls last.
#include "DetailDoodad.h"
#include "Gx/CGxDevice/CGxShader.h"
#include "Gx/GxApi/GxApi.h"
#include "Map.h"
#include "MapFootprint.h"
#include "MapLight.h"
#include "MapMemInternal.h"
#include "MapObj.h"
#include "MapWater.h"
#include "Os/OsSystem.h"
#include "Ripple.h"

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
  WaterRipplesInitialize();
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
