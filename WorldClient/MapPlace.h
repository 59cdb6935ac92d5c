// Making, finishing, moving and destroying placements: doodads and map objects from
// tile records, the world table, a map object's groups and the world's object
// interface; their keys, transforms, bounds, models and group placements; and the
// per-frame passes that complete them once their files have loaded.
//
// File-space positions convert to world space as X = 17066.666 - p[2],
// Y = 17066.666 - p[0], Z = p[1]. Main thread only.
#pragma once

#include <cstdint>

#include "MapDefs.h"
#include "MapDoodadDef.h"
#include "MapObjDef.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

class CMapChunk;
class CMapObj;
class CMapObjGroup;
struct MODOODADDEF;

// The placements' heaps, with the map's other pools.
void MapPlaceCreatePools();
// A tile's doodad or map-object record placed (or the placement of its unique id
// found) and linked into the chunk's list: what chunk creation does with each record
// the chunk lists (a test of chunk creation links ChunkPlacementDouble in their place).
void MapPlaceChunkDoodad(CMapChunk* chunk, const char* modelName, const SMDoodadDef& record);
void MapPlaceChunkMapObj(CMapChunk* chunk, const char* fileName, const SMMapObjDef& record);
// The chunk purge's: frees the chunk's placement links, releasing what they held last.
void MapPlaceFreeChunkLinks(CMapChunk* chunk);

// Doodad placements. A missing model leaves the placement model-less.
CMapDoodadDef* CreateDoodadDefFromName(const char* fileName, const NQuorrel::C3Vector* position, float facing);
CMapDoodadDef* CreateDoodadDefFromFile(const char* fileName, const SMDoodadDef& record,
                                       const NQuorrel::C3Vector* origin);
CMapDoodadDef* CreateMapObjDoodadDef(uint32_t index, const MODOODADDEF& record, const char* fileName, uint32_t ownerKey,
                                     const NQuorrel::C44Matrix* ownerTransform);
// The model-creation flags of a doodad model under the world's switches.
uint32_t DoodadModelFlags(int32_t forceFlag);
int32_t CreateDoodadModel(const char* fileName, CMapDoodadDef* doodad, int32_t forceFlag);
void UpdateDoodadDefBounds(CMapDoodadDef* doodad);
void ApplyDoodadFullAlpha(int32_t enable);

// Map-object placements and their groups.
CMapObjDef* CreateMapObjDefFromName(const char* fileName, const NQuorrel::C3Vector* position, float facing,
                                    int32_t waitForLoad);
CMapObjDef* CreateMapObjDefFromFile(const char* fileName, const SMMapObjDef& record, const NQuorrel::C3Vector* origin);
void CreateMapObjDefGroups(CMapObj* mapObj, CMapObjDef* def);
void AddMapObjGroupDoodads(CMapObj* mapObj, CMapObjGroup* group, CMapObjDef* def, CMapObjDefGroup* defGroup);
void AddMapObjGroupLights(CMapObj* mapObj, CMapObjGroup* group, CMapObjDef* def, CMapObjDefGroup* defGroup);
void FinishMapObjDef(CMapObjDef* def, CMapObj* mapObj);

// The per-frame passes of the map update.
void UpdateDoodadDefs();
void UpdateMapObjDefs(int32_t update);
void UpdateEntities(int32_t update);

// Placing the world's objects again.
void PlaceDoodadDef(CMapDoodadDef* def, const NQuorrel::C3Vector& position, float angle);
void PlaceMapObjDef(CMapObjDef* def, const NQuorrel::C3Vector& position, float angle);
// Relinks a doodad placement to the interior groups it stands in or else the chunks it
// overlaps; whether the last linking step found what it stands on.
bool MapDoodadDefLinkToMap(CMapDoodadDef* def);
// Moves position so that the placed object's box corner lies on the terrain cell grid.
void SnapPlacementToCellGrid(CMapBaseObj* placement, NQuorrel::C3Vector* position, float angle);

// Destruction of placements nothing references any more (the chunk purge and the
// world's object interface call these after freeing their links).
void ReleaseDoodadDef(CMapDoodadDef* def);
void ReleaseMapObjDef(CMapObjDef* def);
// Destroys every placement left (the map's unload, after the areas are purged).
void DestroyAllPlacements();
