// The map's pools: one object heap per kind, with the release checks that keep
// an object from going while anything still references it or it still owns
// something.
#include "Map.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapEntity.h"
#include "MapLiquid.h"
#include "MapMemInternal.h"
#include "MapObj.h"
#include "MapPlace.h"
#include "MapPool.h"
#include "MapSoundEmitter.h"
#include "MapTextureBytes.h"
#include "ObjectAlloc.h"
#include "SErr.h"
#include "SMem.h"

// The release checks report the members by their record's names.
#define MAPMEM_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapMem", __LINE__, text, 0, 1)

void MapMemCreatePools() {
  MapObjCreateHeaps();
  g_mapPools.baseObjLink = ObjectHeapCreate(PoolObjectSize(sizeof(CMapBaseObjLink)), 10000, "WBASEOBJLINK");
  g_mapPools.area = ObjectHeapCreate(PoolObjectSize(sizeof(CMapArea)), 8, "WAREA");
  g_mapPools.chunk = ObjectHeapCreate(PoolObjectSize(sizeof(CMapChunk)), 512, "WCHUNK");
  g_mapPools.chunkLiquid = ObjectHeapCreate(PoolObjectSize(sizeof(CChunkLiquid)), 64, "WCHUNKLIQUID");
  g_mapPools.soundEmitter = ObjectHeapCreate(PoolObjectSize(sizeof(CMapSoundEmitter)), 64, "WSOUNDEMITTER");
  MapPlaceCreatePools();
  // The game objects' entities.
  g_mapPools.entity = ObjectHeapCreate(PoolObjectSize(sizeof(CMapEntity)), 128, "WENTITY");
  // Goes up last, once the heaps are made; MapMemDestroyPools puts the whole record back to its
  // defaults.
  g_mapPools.created = true;
}

void MapMemDestroyPools() {
  // Layers come from SMemAlloc, not from a heap, so they are freed one by one. The list holds
  // recycled layers only: one still in use must pass through FreeChunkLayer first or it is missed.
  // The loop moves on because the destructor takes the layer off the list.
  while (CChunkLayer* layer = CMap::s_chunkLayerFreeList.Head()) {
    layer->~CChunkLayer();
    SMemFree(layer, "11CChunkLayer", -2, 0);
  }
  g_mapPools = SMapPools();
}

CMapArea* CMap::AllocArea() {
  CMapArea* area = PoolAlloc<CMapArea>(g_mapPools.area);
  s_areaList.LinkNode(area, BTPL_LINK_BEFORE);
  return area;
}

// The caller must first remove the parent and chunk links and drop the texture ids; each check
// reports one kind of leftover.
void CMap::FreeArea(CMapArea* area) {
  MAPMEM_CHECK(area, "area");
  MAPMEM_CHECK(!area->m_parentLinkList.Head(), "area->parentLinkList.Head() == __null");
  MAPMEM_CHECK(!area->m_chunkLinkList.Head(), "area->chunkLinkList.Head() == __null");
  MAPMEM_CHECK(area->m_texIdCount == 0, "area->texIdTable.Count() == 0");
  // Off s_areaList before the memory goes, or the list would keep a link into a freed area.
  area->m_link.Unlink();
  PoolFree(g_mapPools.area, area);
}

CMapChunk* CMap::AllocChunk() {
  CMapChunk* chunk = PoolAlloc<CMapChunk>(g_mapPools.chunk);
  s_chunkList.LinkNode(chunk, BTPL_LINK_BEFORE);
  return chunk;
}

// Nothing the chunk holds is released here: links, shadow texture, detail doodads and layers must
// be gone beforehand, with m_nLayers brought down to 0.
void CMap::FreeChunk(CMapChunk* chunk) {
  MAPMEM_CHECK(chunk, "chunk");
  MAPMEM_CHECK(!chunk->m_parentLinkList.Head(), "chunk->parentLinkList.Head() == __null");
  MAPMEM_CHECK(!chunk->m_doodadDefLinkList.Head(), "chunk->doodadDefLinkList.Head() == __null");
  MAPMEM_CHECK(!chunk->m_mapObjDefLinkList.Head(), "chunk->mapObjDefLinkList.Head() == __null");
  MAPMEM_CHECK(!chunk->m_entityLinkList.Head(), "chunk->entityLinkList.Head() == __null");
  MAPMEM_CHECK(!chunk->m_shadowGxTexture, "chunk->shadowGxTexture == __null");
  MAPMEM_CHECK(!chunk->m_detailDoodadInst, "chunk->detailDoodadInst == __null");
  MAPMEM_CHECK(chunk->m_nLayers == 0, "chunk->nLayers == 0");
  chunk->m_link.Unlink();
  PoolFree(g_mapPools.chunk, chunk);
}

CChunkLiquid* CMap::AllocChunkLiquid() {
  CChunkLiquid* liquid = PoolAlloc<CChunkLiquid>(g_mapPools.chunkLiquid);
  s_chunkLiquidList.LinkNode(liquid, BTPL_LINK_BEFORE);
  return liquid;
}

// Takes the address of the caller's pointer so that it can be nulled. The liquid leaves
// s_chunkLiquidList and is torn down before the heap gets its memory back.
void CMap::FreeChunkLiquid(CChunkLiquid** slot) {
  CChunkLiquid* cl = *slot;
  MAPMEM_CHECK(cl, "cl");
  cl->m_listLink.Unlink();
  ChunkLiquidDestroy(cl);
  PoolFree(g_mapPools.chunkLiquid, cl);
  *slot = nullptr;
}

// Unlike areas, chunks and liquids, an emitter is not put on a list here; linking is left to the
// caller.
CMapSoundEmitter* CMap::AllocSoundEmitter() { return PoolAlloc<CMapSoundEmitter>(g_mapPools.soundEmitter); }

void CMap::FreeSoundEmitter(CMapSoundEmitter* soundEmitter) {
  MAPMEM_CHECK(soundEmitter, "soundEmitter");
  soundEmitter->m_link.Unlink();
  PoolFree(g_mapPools.soundEmitter, soundEmitter);
}

// A new layer is first put on the free list and counted there, so that new and recycled layers
// leave by the same steps. From an empty list the free count goes 0, 1, 0 and the in-use count
// rises by one.
CChunkLayer* CMap::AllocChunkLayer() {
  CChunkLayer* layer = s_chunkLayerFreeList.Head();
  if (!layer) {
    void* memory = SMemAlloc(sizeof(CChunkLayer), "11CChunkLayer", -2, SMEM_FLAG_ZERO);
    layer = new (memory) CChunkLayer;
    MAPMEM_CHECK(layer, "layer");
    s_chunkLayerFreeList.LinkNode(layer, BTPL_LINK_AFTER);
    s_memFree[MAP_MEMSTAT_LAYER]++;
  }
  s_chunkLayerFreeList.UnlinkNode(layer);
  s_memFree[MAP_MEMSTAT_LAYER]--;
  s_memInUse[MAP_MEMSTAT_LAYER]++;
  return layer;
}

// The layer is kept without running its destructor or clearing it, so a later AllocChunkLayer can
// return it with its old contents.
void CMap::FreeChunkLayer(CChunkLayer* layer) {
  MAPMEM_CHECK(layer, "layer");
  s_chunkLayerFreeList.LinkNode(layer, BTPL_LINK_AFTER);
  s_memInUse[MAP_MEMSTAT_LAYER]--;
  s_memFree[MAP_MEMSTAT_LAYER]++;
}

// Reaches areas through s_areaLinkList and chunks through each area's links. The casts of m_owner
// rely on those lists holding nothing but areas and chunks.
uint32_t CMap::GetTerrainTextureBytes() {
  MAPTEXTUREBYTES total;
  for (CMapBaseObjLink* areaLink = s_areaLinkList.Head(); areaLink; areaLink = s_areaLinkList.Next(areaLink)) {
    auto* area = static_cast<CMapArea*>(areaLink->m_owner);
    if (!area) SErrDisplayError(BRASK_ERR_ASSERT, "Map", __LINE__, "area", 0, 1);
    for (CMapBaseObjLink* link = area->m_chunkLinkList.Head(); link; link = area->m_chunkLinkList.Next(link))
      MapTextureBytesAddChunk(static_cast<CMapChunk*>(link->m_owner), &total);
  }
  return MapTextureBytesTotal(total);
}
