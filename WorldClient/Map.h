// The one map state: which map is loaded, its 64 × 64 area tables, the lists of
// map objects and the pools they come from, the terrain shaders and the flags
// that decide how terrain is drawn.
// Main thread only. Every check of the release functions is a fatal assertion:
// an object is released only after everything referencing it and everything it
// owns has been.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "ChunkLayer.h"
#include "ChunkLiquid.h"
#include "MapBaseObj.h"
#include "MapDefs.h"
#include "MapGrid.h"
#include "MapQueries.h"
#include "MapState.h"
#include "MapTexture.h"
#include "Quorrel/C4Plane.h"
#include "Quorrel/CImVector.h"
#include "WorldSceneMap.h"

class CGxPool;
class CMapArea;
class CMapChunk;
class CMapDoodadDef;
class CMapLight;
class CMapObj;
class CMapObjDef;
class CMapSoundEmitter;
struct CAsyncObject;
struct CMapObjSegmentHit;
struct CMapSegment;
struct CWorldFacetResult;
struct CWorldQueryHull;
namespace NQuorrel {
class C44Matrix;
class CFacet;
}  // namespace NQuorrel

typedef void (*MAPLOADPROGRESSCALLBACK)(float progress, void* userArg);

// Kinds counted by the memory statistics.
#define MAP_MEMSTAT_KINDS 11
#define MAP_MEMSTAT_LAYER 3
#define MAP_MEMSTAT_TEXTURE 4

class CMapObj;
class CMapObjGroup;

// The load switches, the area table, the light and placement lists and the base
// objects' links are CMapState's (MapState.h), the queries and their scratch
// CMapQueries' (MapQueries.h), the scene's own calls CMapScene's (WorldSceneMap.h).
class CMap : public CMapState, public CMapQueries, public CMapScene {
public:
  // Creates the state: pools, shaders, shared buffers. Once, from the world's
  // initialisation.
  static void Initialize();
  // Unloads a map still loaded, checks that every collection is empty (fatal
  // otherwise) and tears the state down.
  static void Destroy();

  // Loads the map named mapName ("World\Maps\<name>\<name>.wdt", its ".wdl" and
  // every area of the prepare rectangle). False, with the reason logged to
  // World.log and the map left unloaded, when its world table is missing or
  // damaged. mapName must not be null (fatal).
  static bool LoadMap(const char* mapName, int32_t mapId);
  // Reloads everything around the current prepare rectangle at once.
  static void PreloadMap();
  // Releases the loaded map.
  static void UnloadMap();

  // memInUse then memFree: 2 × MAP_MEMSTAT_KINDS values.
  static void GetMemStats(int32_t* out);

  // The estimate of terrain texture memory: the chunks' textures and the recycled
  // ones, at the sizes the shadow and alpha settings give them.
  static uint32_t GetTerrainTextureBytes();

  // Pools. Allocation never fails (a full heap takes a new block); each release
  // checks its object's references first.
  static CMapArea* AllocArea();
  static void FreeArea(CMapArea* area);
  static CMapChunk* AllocChunk();
  static void FreeChunk(CMapChunk* chunk);
  static CChunkLiquid* AllocChunkLiquid();
  // Takes the address of the chunk's liquid slot, which it clears.
  static void FreeChunkLiquid(CChunkLiquid** slot);
  static CMapSoundEmitter* AllocSoundEmitter();
  static void FreeSoundEmitter(CMapSoundEmitter* emitter);
  static CChunkLayer* AllocChunkLayer();
  static void FreeChunkLayer(CChunkLayer* layer);

  // Identity and load state.
  static int32_t s_mapId;
  static uint32_t s_wdtVersion;
  static uint32_t s_wdtHeader[8];  // word 0: flags (bit 0: one global map object)
  static SMAreaInfo s_areaInfo[MAP_AREA_COUNT];
  static CAsyncObject* s_areaReads[MAP_AREA_COUNT];  // each area's pending tile read
  static uint32_t s_wdlOffsets[MAP_AREA_COUNT];
  static char s_mapDirectory[MAP_NAME_MAX];
  static char s_wdtFileName[MAP_NAME_MAX];
  static int32_t s_nextLocalUniqueId;
  static MAPLOADPROGRESSCALLBACK s_loadProgressCallback;
  static void* s_loadProgressUserArg;
  // The world table's global map object, kept for its placement.
  static char s_globalMapObjName[MAP_NAME_MAX];
  static SMMapObjDef s_globalMapObjDef;

  // Collections. The placement kinds' hash tables are plain lists until their
  // records exist.
  static CMapBaseObjList s_areaList;
  static CMapBaseObjList s_doodadDefHash;
  static CMapBaseObjList s_entityList;
  static CMapBaseObjList s_mapObjDefGroupList;
  static CChunkLiquidList s_chunkLiquidList;
  static CChunkLayerList s_chunkLayerFreeList;
  static CMapBaseObjChildList s_areaLinkList;
  static CMapBaseObjChildList s_doodadDefLinkList;
  static CMapBaseObjChildList s_mapObjDefLinkList;

  static int32_t s_memInUse[MAP_MEMSTAT_KINDS];
  static int32_t s_memFree[MAP_MEMSTAT_KINDS];

  // The shader switches LoadMap settles the terrain's flags from (CMapState).
  static uint8_t s_bPixelShaders;
  static uint8_t s_bSpecularShaders;
  static uint8_t s_bTriangleStrips;
  static int32_t s_bUseSSE;

  static CGxPool* s_indexPool;
};
