// Where placements meet the terrain: placing a tile's records and linking them to
// their chunks, and the releases that destroy a placement once its last
// chunk or group reference is gone (placements the world made for game objects stay
// until the world removes them or the map unloads).
#include "Map.h"
#include "MapChunk.h"
#include "MapLight.h"
#include "MapMemInternal.h"
#include "MapObj.h"
#include "MapPlace.h"
#include "MapPlaceShared.h"
#include "MapPool.h"

void MapPlaceChunkDoodad(CMapChunk* chunk, const char* modelName, const SMDoodadDef& record) {
  CMapDoodadDef* def = CreateDoodadDefFromFile(modelName, record, nullptr);
  CMapBaseObjLink* link = CMap::AllocBaseObjLink(def);
  link->m_ref = chunk;
  chunk->m_doodadDefLinkList.LinkNode(link, BTPL_LINK_BEFORE);
}

void MapPlaceChunkMapObj(CMapChunk* chunk, const char* fileName, const SMMapObjDef& record) {
  CMapObjDef* def = CreateMapObjDefFromFile(fileName, record, nullptr);
  CMapBaseObjLink* link = CMap::AllocBaseObjLink(def);
  link->m_ref = chunk;
  chunk->m_mapObjDefLinkList.LinkNode(link, BTPL_LINK_BEFORE);
}

namespace {

void FreeLinks(CMapBaseObjChildList* list) {
  while (CMapBaseObjLink* link = list->Head()) CMap::FreeBaseObjLink(link);
}

// Frees the links and releases each placement they held last.
void FreeLinksReleasing(CMapBaseObjChildList* list) {
  while (CMapBaseObjLink* link = list->Head()) {
    CMapBaseObj* owner = link->m_owner;
    CMap::FreeBaseObjLink(link);
    if (owner->m_refCount || (owner->m_type & MAPOBJ_TYPE_GAMEOBJECT)) continue;
    if (owner->m_type & MAPOBJ_TYPE_MAPOBJDEF) {
      ReleaseMapObjDef(static_cast<CMapObjDef*>(owner));
    } else if (owner->m_type & MAPOBJ_TYPE_DOODADDEF) {
      ReleaseDoodadDef(static_cast<CMapDoodadDef*>(owner));
    }
  }
}

}  // namespace

void MapPlaceFreeChunkLinks(CMapChunk* chunk) {
  FreeLinksReleasing(&chunk->m_doodadDefLinkList);
  FreeLinksReleasing(&chunk->m_mapObjDefLinkList);
}

void ReleaseMapObjDef(CMapObjDef* def) {
  while (CMapBaseObjLink* link = def->m_parentLinkList.Head()) CMap::FreeBaseObjLink(link);
  while (CMapObjDefGroup* group = def->m_groupLinkList.Head()) {
    group->m_visLink.Unlink();
    FreeLinks(&group->m_lightLinkList);
    // Entities standing in the building look for their ground again.
    FreeLinks(&group->m_entityLinkList);
    FreeLinksReleasing(&group->m_doodadDefLinkList);
    while (CMapBaseObjLink* link = group->m_parentLinkList.Head()) CMap::FreeBaseObjLink(link);
    PoolFree(g_mapPools.mapObjDefGroup, group);
  }
  for (uint32_t i = 0; i < def->m_lights.Count(); ++i) {
    CMapLight* light = def->m_lights[i];
    if (!light) continue;
    while (CMapBaseObjLink* link = light->m_parentLinkList.Head()) CMap::FreeBaseObjLink(link);
    MapLightDestroy(light);
    def->m_lights[i] = nullptr;
  }
  if (def->m_mapObj) {
    def->m_mapObj->Release();
    def->m_mapObj = nullptr;
  }
  PoolFree(g_mapPools.mapObjDef, def);
}

void DestroyAllPlacements() {
  // Buildings first: their groups hold the last references of their doodads.
  // A game object's reference left behind ends with the map.
  while (CMapBaseObj* def = CMap::s_mapObjDefHash.Head()) {
    while (CMapBaseObjLink* link = def->m_parentLinkList.Head()) CMap::FreeBaseObjLink(link);
    def->m_refCount = 0;
    ReleaseMapObjDef(static_cast<CMapObjDef*>(def));
  }
  while (CMapBaseObj* def = CMap::s_doodadDefHash.Head()) {
    while (CMapBaseObjLink* link = def->m_parentLinkList.Head()) CMap::FreeBaseObjLink(link);
    def->m_refCount = 0;
    ReleaseDoodadDef(static_cast<CMapDoodadDef*>(def));
  }
  MapPlaceClearKeys();
}
