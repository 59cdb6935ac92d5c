// The map's state below the map: the load switches, the area table, the light and
// map-object placement lists, the lights chosen for drawing, the terrain shaders, the
// far terrain's areas and buffers and the base objects' links, which the map's lower
// parts read and write without the map above them. The map (CMap, Map.h) derives from
// it, so CMap::s_bSyncLoad and CMapState::s_bSyncLoad are one variable.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

#include "MapBaseObj.h"
#include "MapGrid.h"

class CGxBuf;
class CGxPixelShader;
class CGxShaderParam;
class CMapArea;
class CMapAreaLow;
class CMapLight;
class FVBBList;

#define MAP_NAME_MAX 256

// Indices of CMapState::s_terrainShaders.
enum {
  MAP_SHADER_TERRAINP,
  MAP_SHADER_TERRAINP_S,
  MAP_SHADER_TERRAINP_US,
  MAP_SHADER_TERRAINP_U,
  MAP_SHADER_TERRAIN1,                              // to MAP_SHADER_TERRAIN1 + 3
  MAP_SHADER_TERRAIN1_S = MAP_SHADER_TERRAIN1 + 4,  // to MAP_SHADER_TERRAIN1_S + 3
  MAP_SHADER_COUNT = MAP_SHADER_TERRAIN1_S + 4,
};

class CMapState {
public:
  // A placement's reference to an owner, from the map's link heap; never fails (a full
  // heap takes a new block). A null owner or link, or a link without its owner, is fatal.
  static CMapBaseObjLink* AllocBaseObjLink(CMapBaseObj* owner);
  static void FreeBaseObjLink(CMapBaseObjLink* link);
  // A tile's bytes: a plain heap block, not zero-filled.
  static void* AllocAreaData(uint32_t size);
  static void FreeAreaData(void* block);

  static int32_t s_bActive;
  static int32_t s_bSyncLoad;      // files are read at once instead of asynchronously
  static int32_t s_bGlobalMapObj;  // the map is one global map object, without terrain
  static CMapArea* s_areaTable[MAP_AREA_COUNT];
  static CMapBaseObjList s_chunkList;  // every chunk the map holds
  static CMapBaseObjList s_lightList;
  static CMapBaseObjList s_mapObjDefHash;
  static uint8_t s_bSpecularWater;
  static char s_mapName[MAP_NAME_MAX];
  // The far terrain: each area's low-detail heights from the ".wdl" file, the shared
  // index list of a whole area and the vertex blocks, 24 of 545 16-byte vertices.
  static CMapAreaLow* s_wdlAreas[MAP_AREA_COUNT];
  static CGxBuf* s_indexBuffer;
  static FVBBList s_farVertexBlocks;

  static CMapLight* s_globalLight;
  static CMapBaseObj* s_lightTarget;

  // The terrain shaders map initialisation loads and the flags map load settles from
  // them and the world's switches, which decide how the chunks are drawn.
  static CGxPixelShader* s_terrainShaders[MAP_SHADER_COUNT];
  static CGxShaderParam* s_layerMaskParams[4];  // of the four terrainp shaders
  static uint8_t s_enableSpecularTerrain;
  static uint8_t s_enableTerrainShader;
  static bool EnableTerrainShader() { return s_enableTerrainShader != 0; }
  static bool EnableSpecularTerrain() { return s_enableSpecularTerrain != 0; }
};
