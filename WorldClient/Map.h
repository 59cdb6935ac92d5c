// The one map state: which map is loaded, its 64 × 64 area tables, the lists of
// map objects and the pools they come from, the terrain shaders and the flags
// that decide how terrain is drawn, and the scratch of the world's queries.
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
// objects' links are CMapState's (MapState.h); the scene's own calls CMapScene's
// (WorldSceneMap.h).
class CMap : public CMapState, public CMapScene {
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
  // The segment probes of the scene, the sky and the entities: the world's own queries
  // (WorldQuery.h) unless a test stands one in through WorldMapObjCalls.h.
  static bool IntersectTerrainSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction,
                                      uint32_t flags, class CMapChunk** chunk);
  static bool FindMapObjAtSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction,
                                  struct MAPOBJSEGMENTHIT* hit);
  // Records the facet's triangle (through transform when given) in the frame's debug
  // triangles; once a frame holds DEBUG_MAX_VERTICES vertices further ones are dropped.
  static void AddDebugTriangle(const NQuorrel::CFacet& facet, NQuorrel::CImVector colour,
                               const NQuorrel::C44Matrix* transform);

  // World query workers (WorldQuery*.cpp). Flags are CWorld::WQF_* words.
  // The first hit of p0..p1 below *t over map objects, terrain, doodads and entities.
  static bool IntersectSegment(const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1, NQuorrel::C3Vector* hitPoint,
                               float* t, uint32_t flags);
  // Every map-object placement; groupFilter goes to the map objects' tests unchanged.
  static bool IntersectMapObjDefs(const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1, uint32_t flags,
                                  uint32_t groupFilter, float* t, CMapObjSegmentHit* hit, CMapObj** mapObj,
                                  CMapObjDef** def);
  // Map objects and terrain triangles with the plane of the nearest surface.
  static bool Intersect(const CMapSegment& segment, float* t, NQuorrel::C4Plane* plane, uint32_t flags);
  // The terrain cells p0..p1 crosses, in walk order, into s_segmentCells.
  static void BuildSegmentCells(const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1);
  // The terrain chunk under a position, null off the map or when not loaded.
  static CMapChunk* ChunkAt(const NQuorrel::C3Vector& position);
  static int32_t GetAreaIdAt(const NQuorrel::C3Vector& position);
  // The ground type of the cell's texture layer; false over holes, cells without a
  // layer effect or an effect without a row.
  static bool GetGroundTypeAt(const NQuorrel::C3Vector& position, uint32_t* groundType);
  // Whether the position lies in liquid: map-object liquids first (tile flag 0), then the
  // terrain's four kinds; kind, surface height and current of the first found.
  static bool QueryLiquidAt(const NQuorrel::C3Vector& position, uint32_t* kind, float* level,
                            NQuorrel::C3Vector* current, uint32_t* tileFlag);
  static bool FindMapObjLiquidAt(const NQuorrel::C3Vector& position, uint32_t* kind, float* level,
                                 NQuorrel::C3Vector* current);
  static bool IsInTerrainShadow(const NQuorrel::C3Vector& position);
  static bool QueryFacets(const NQuorrel::CAaBox& box, CWorldFacetResult* result, uint32_t flags, int32_t* status);
  static bool QueryVolumeFacets(const CWorldQueryHull& hull, CWorldFacetResult* result, uint32_t flags,
                                int32_t* status);
  static bool QueryBatches(const NQuorrel::CAaBox& box, uint8_t* result, uint32_t flags);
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

  // Query scratch.
  static TSGrowableArray<uint32_t> s_segmentCells;
  static uint32_t s_segmentCellCount;
  static int32_t s_queryStamp;
  static int32_t s_facetQueryCount;
};
