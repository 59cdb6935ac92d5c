// Destroying what streaming drops, in the order the pools' release checks demand:
// a chunk gives back its layers, neighbour links, textures, buffers, liquids,
// references and emitters before its record goes; an area its pending read, its
// chunks and its textures.
#include <cstring>

#include "Base/Handle.h"
#include "ChunkLayer.h"
#include "ChunkLiquid.h"
#include "DetailDoodad.h"
#include "Map.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapChunkHooks.h"
#include "MapLiquid.h"
#include "MapPlace.h"
#include "MapSoundEmitter.h"
#include "MapStream.h"
#include "SErr.h"
#include "SFile.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"

#define MAPPURGE_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapPurge", __LINE__, text, 0, 1)

namespace {

// Frees only the links, not what they join; the loop ends because freeing a link takes it off the
// list.
void FreeChildLinks(CMapBaseObjChildList* list) {
  while (CMapBaseObjLink* link = list->Head()) CMap::FreeBaseObjLink(link);
}

void FreeParentLinks(CMapBaseObj* object) {
  while (CMapBaseObjLink* link = object->m_parentLinkList.Head()) CMap::FreeBaseObjLink(link);
}

}  // namespace

void ReleaseChunkLayer(CMapChunk*, CChunkLayer* layer) {
  MAPPURGE_CHECK(layer, "layer");
  // The texture pointer is merely cleared, while the alpha texture is given back; both must happen
  // before the layer's record goes.
  layer->m_texture = nullptr;
  layer->m_flags = 0;
  if (layer->m_alphaTexture) {
    ReleaseAlphaTexture(layer->m_alphaTexture);
    layer->m_alphaTexture = nullptr;
  }
  CMap::FreeChunkLayer(layer);
}

// Empties the chunk but keeps its record, which DestroyMapChunk frees afterwards.
void PurgeMapChunk(CMapChunk* chunk) {
  for (uint32_t i = 0; i < chunk->m_nLayers && i < MAP_CHUNK_MAX_LAYERS; ++i) {
    ReleaseChunkLayer(chunk, chunk->m_layerList[i]);
    chunk->m_layerList[i] = nullptr;
  }
  chunk->m_nLayers = 0;
  DetailDoodadChunkDestroy(chunk);
  for (uint32_t i = 0; i < 4; ++i) {
    CMapChunk* neighbour = chunk->m_neighbours[i];
    if (!neighbour) continue;
    // The opposite side is two steps round: side 1 faces 3, and side 3 faces (3 + 2) & 3 = 1. Both
    // pointers are cleared, or the neighbour would keep one to a freed chunk.
    MAPPURGE_CHECK(neighbour->m_neighbours[(i + 2) & 3] == chunk, "neighbor[i]->neighbor[backwardsNeighbor] == this");
    neighbour->m_neighbours[(i + 2) & 3] = nullptr;
    chunk->m_neighbours[i] = nullptr;
  }
  if (chunk->m_vtxBuf || chunk->m_idxBuf) ReleaseChunkBuffers(&chunk->m_vtxBuf, &chunk->m_idxBuf);
  if (chunk->m_shadowGxTexture) {
    ReleaseShadowTexture(chunk->m_shadowGxTexture);
    chunk->m_shadowGxTexture = nullptr;
  }
  if (chunk->m_shaderGxTexture) {
    ReleaseShadowTexture(chunk->m_shaderGxTexture);
    chunk->m_shaderGxTexture = nullptr;
  }
  // Bound by reference, so FreeChunkLiquid receives the address of the chunk's own slot and not of
  // a copy.
  for (CChunkLiquid*& liquid : chunk->m_liquids) {
    if (!liquid) continue;
    ChunkLiquidReleaseBuffers(liquid);
    CMap::FreeChunkLiquid(&liquid);
  }
  // This may destroy placements whose last reference was this chunk, unlike the entity and light
  // lists below, where only the links go.
  MapPlaceFreeChunkLinks(chunk);
  FreeParentLinks(chunk);
  FreeChildLinks(&chunk->m_entityLinkList);
  FreeChildLinks(&chunk->m_lightLinkList);
  // The sound layer forgets each emitter before its record goes.
  while (CMapSoundEmitter* emitter = chunk->m_soundEmitterList.Head()) {
    // The hook is optional. It is given the first four bytes of the record's head, copied out
    // because the record is freed right after.
    if (MapChunkGetHooks().soundEmitterRemoved) {
      uint32_t firstWord;
      memcpy(&firstWord, emitter->m_record.head, sizeof(firstWord));
      MapChunkGetHooks().soundEmitterRemoved(firstWord);
    }
    CMap::FreeSoundEmitter(emitter);
  }
}

void DestroyMapChunk(CMapChunk* chunk) {
  PurgeMapChunk(chunk);
  CMap::FreeChunk(chunk);
}

void PurgeMapArea(CMapArea* area) {
  if (area->m_asyncObject) {
    // The read is destroyed before its file is closed, as it may still be using it. Both pointers
    // end null, which the CMapArea destructor checks.
    AsyncFileReadDestroyObject(area->m_asyncObject);
    area->m_asyncObject = nullptr;
    CMap::s_areaReads[area->m_index] = nullptr;
    MAPPURGE_CHECK(area->m_adtFile, "adtFile");
    SFileCloseFile(area->m_adtFile);
    area->m_adtFile = nullptr;
  }
  while (CMapBaseObjLink* link = area->m_chunkLinkList.Head()) {
    // The chunk is taken from the link before the link is freed, and its table slot is cleared
    // while its index can still be read.
    CMapChunk* chunk = static_cast<CMapChunk*>(link->m_owner);
    area->m_chunkTable[chunk->m_index] = nullptr;
    CMap::FreeBaseObjLink(link);
    DestroyMapChunk(chunk);
  }
  for (uint32_t i = 0; i < area->m_texIdCount && i < MAP_AREA_MAX_TEXTURES; ++i) {
    // A slot may be null, since a new area counts its full table before any handle is set.
    if (area->m_texIdTable[i]) HandleRelease(area->m_texIdTable[i]);
    area->m_texIdTable[i] = nullptr;
  }
  area->m_texIdCount = 0;
  FreeParentLinks(area);
}

void DestroyMapArea(CMapArea* area) {
  PurgeMapArea(area);
  CMap::FreeArea(area);
}

// Forgets an area in the map's tables, then destroys it.
void UnloadMapArea(CMapBaseObjLink* link) {
  CMapArea* area = static_cast<CMapArea*>(link->m_owner);
  // The index is needed for the flag and both tables, so they are dealt with before the area is
  // destroyed.
  SMAreaInfo& info = CMap::s_areaInfo[area->m_index];
  info.flags &= ~static_cast<uint32_t>(SMAreaInfo::FLAG_PREPARED);
  CMap::s_areaTable[area->m_index] = nullptr;
  CMap::s_areaReads[area->m_index] = nullptr;
  CMap::FreeBaseObjLink(link);
  DestroyMapArea(area);
}

// Each round frees the head link, so the list shrinks until it is empty.
void PurgeAllMapAreas() {
  while (CMapBaseObjLink* link = CMap::s_areaLinkList.Head()) UnloadMapArea(link);
}
