/*
 * Holds the map's shared static state and makes and frees the links between containers and
 * objects. A new link raises its owner's count and joins the owner's parent list; the caller then
 * sets m_ref and puts it in the container's child list. Freeing undoes both, which keeps the count
 * equal to the parent list's length.
 */
#include "MapState.h"

#include "MapPool.h"
#include "MapPools.h"
#include "MapTexture.h"
#include "SErr.h"
#include "SMem.h"

// The release checks report the members by their record's names.
#define MAPSTATE_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapMem", __LINE__, text, 0, 1)

SMapPools g_mapPools;

int32_t CMapState::s_bActive = 0;
int32_t CMapState::s_bSyncLoad = 0;
int32_t CMapState::s_bGlobalMapObj = 0;
CMapArea* CMapState::s_areaTable[MAP_AREA_COUNT] = {};
CMapBaseObjList CMapState::s_chunkList;
CMapBaseObjList CMapState::s_lightList;
CMapBaseObjList CMapState::s_mapObjDefHash;
uint8_t CMapState::s_bSpecularWater = 0;
char CMapState::s_mapName[MAP_NAME_MAX] = {};
CMapAreaLow* CMapState::s_wdlAreas[MAP_AREA_COUNT] = {};
CGxBuf* CMapState::s_indexBuffer = nullptr;
FVBBList CMapState::s_farVertexBlocks;
CMapLight* CMapState::s_globalLight = nullptr;
CMapBaseObj* CMapState::s_lightTarget = nullptr;
CGxPixelShader* CMapState::s_terrainShaders[MAP_SHADER_COUNT] = {};
CGxShaderParam* CMapState::s_layerMaskParams[4] = {};
uint8_t CMapState::s_enableSpecularTerrain = 0;
uint8_t CMapState::s_enableTerrainShader = 0;

CMapBaseObjLink* CMapState::AllocBaseObjLink(CMapBaseObj* owner) {
  MAPSTATE_CHECK(owner, "owner");
  CMapBaseObjLink* link = PoolAlloc<CMapBaseObjLink>(g_mapPools.baseObjLink);
  link->m_owner = owner;
  owner->m_refCount++;
  // Nodes join at the end, so a first link stays the head and a second follows it.
  owner->m_parentLinkList.LinkNode(link, BTPL_LINK_BEFORE);
  return link;
}

void CMapState::FreeBaseObjLink(CMapBaseObjLink* link) {
  MAPSTATE_CHECK(link, "link");
  // Both nodes leave their lists before the slot returns to the pool, or neighbours would point
  // into freed memory. A link that never joined a child list may be freed too.
  link->m_ownerLink.Unlink();
  link->m_refLink.Unlink();
  CMapBaseObj* owner = link->m_owner;
  MAPSTATE_CHECK(owner, "owner");
  owner->m_refCount--;
  link->m_owner = nullptr;
  link->m_ref = nullptr;
  PoolFree(g_mapPools.baseObjLink, link);
}

void* CMapState::AllocAreaData(uint32_t size) { return SMemAlloc(size, "MapMem", 596, 0); }

void CMapState::FreeAreaData(void* block) { SMemFree(block, "MapMem", 596, 0); }
