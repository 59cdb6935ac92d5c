// Position queries over the terrain chunk under a point (area id, baked shadow), the
// map-object area table lookup, and the world's zone id at a position.
#include <cstddef>
#include <cstring>

#include "DBClient.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapChunkFormat.h"
#include "MapEntity.h"
#include "MapObj.h"
#include "MapQueries.h"
#include "MapSceneObjs.h"
#include "MapState.h"
#include "SErr.h"
#include "WorldQueries.h"
#include "WorldQuery.h"
#include "WorldState.h"

using NQuorrel::C3Vector;

namespace {

// The chunk under a position at the chunk grid's own rounding.
CMapChunk* ChunkAtChunkGrid(const C3Vector& position) {
  // A negative index becomes a huge unsigned number, so the single upper bound below rejects both
  // sides of the map.
  uint32_t gx = static_cast<uint32_t>(MapGridIndex(position.y, MAP_INV_CHUNK_EDGE));
  uint32_t gy = static_cast<uint32_t>(MapGridIndex(position.x, MAP_INV_CHUNK_EDGE));
  if (gx >= MAP_CHUNKS_PER_SIDE || gy >= MAP_CHUNKS_PER_SIDE) return nullptr;
  // The high bits choose the area and the low four the chunk in it: column 30 is area column 1,
  // chunk column 14.
  CMapArea* area = CMapState::s_areaTable[(gy >> 4 & 63) * 64 + (gx >> 4 & 63)];
  return area ? area->m_chunkTable[(gy & 15) * 16 + (gx & 15)] : nullptr;
}

}  // namespace

// An area id of 0 stands for no chunk under the position.
int32_t CMapQueries::GetAreaIdAt(const C3Vector& position) {
  const CMapChunk* chunk = ChunkAtChunkGrid(position);
  return chunk ? static_cast<int32_t>(chunk->m_areaId) : 0;
}

// The output is written only on success; each early return leaves the caller's value as it was.
bool CMapQueries::GetGroundTypeAt(const C3Vector& position, uint32_t* groundType) {
  const CMapChunk* chunk = ChunkAt(position);
  if (!chunk || !chunk->m_nLayers || !chunk->m_mcly || !chunk->m_cellLayerMap) return false;
  uint32_t cx = static_cast<uint32_t>(MapGridIndex(position.y, MAP_CELLS_PER_UNIT));
  uint32_t cy = static_cast<uint32_t>(MapGridIndex(position.x, MAP_CELLS_PER_UNIT));
  // Each hole bit covers two by two cells. Cell column 5, row 2 tests bit 1 * 4 + 2 = 6; a cell in
  // a hole has no ground to name.
  if ((chunk->Holes() >> ((cy >> 1 & 3) * 4 + (cx >> 1 & 3))) & 1) return false;
  uint16_t row;
  std::memcpy(&row, chunk->m_cellLayerMap + (cy & 7), 2);
  // A row packs eight cells at two bits each, lowest first, so column 5 is read from bits 10 and
  // 11.
  uint32_t layer = (row >> (2 * (cx & 7))) & 3;
  // A layer index past the chunk's layers names no texture.
  if (layer >= chunk->m_nLayers) return false;
  SMLayer record;
  std::memcpy(&record, chunk->m_mcly + layer, sizeof(record));
  uint32_t effect = record.effectId & 0xFFFFu;
  if (effect == 0xFFFFu) return false;
  const GroundEffectTextureRec* rec = g_groundEffectTextureDB.GetRecord(static_cast<int32_t>(effect));
  if (!rec) return false;
  *groundType = static_cast<uint32_t>(rec->m_col10);
  return true;
}

bool CMapQueries::IsInTerrainShadow(const C3Vector& position) {
  const CMapChunk* chunk = ChunkAtChunkGrid(position);
  if (!chunk || !chunk->m_header) return false;
  // The header sits in the tile's bytes at whatever alignment the file gave it.
  uint32_t flags;
  std::memcpy(&flags, reinterpret_cast<const uint8_t*>(chunk->m_header) + offsetof(SMChunk, flags), sizeof(flags));
  // A chunk without a full shadow map has no texel to read.
  if (!(flags & 1u) || !chunk->m_mcsh || chunk->m_mcshSize < 512) return false;
  // A chunk side has 64 texels, one bit each, so a row takes 8 bytes and the map the 512 checked
  // above. Texel column 77 becomes 13 in the chunk: byte 1 of its row, bit 5, counted from the
  // lowest.
  uint32_t sx = static_cast<uint32_t>(MapGridIndex(position.y, 1.92f));
  uint32_t sy = static_cast<uint32_t>(MapGridIndex(position.x, 1.92f));
  uint8_t byte = chunk->m_mcsh[(sy & 63) * 8 + ((sx & 63) >> 3)];
  return (byte >> (sx & 7)) & 1;
}

int32_t CWorldQueries::GetAreaId(const C3Vector* position) {
  // The segment starts slightly above the position so that a surface right at its height is still
  // crossed. Terrain and map objects are tested along the same two points, which is what makes
  // their hit fractions comparable.
  C3Vector p0(position->x, position->y, position->z + 0.33f);
  C3Vector p1(position->x, position->y, position->z - 1760.0f);
  float tTerrain = 1.0f;
  bool terrainHit = CMapQueries::IntersectTerrainSegment(p0, p1, &tTerrain, 0x111, nullptr);
  float tMapObj = 1.0f;
  bool mapObjHit = false;
  CMapObj* mapObj = nullptr;
  CMapObjDef* def = nullptr;
  if (CWorldState::s_enables & CWorldState::Enable_MapObjects)
    mapObjHit = CMapQueries::IntersectMapObjDefs(p0, p1, 0x111, 0, &tMapObj, nullptr, &mapObj, &def);
  // On equal fractions the terrain wins.
  if (mapObjHit && mapObj && mapObj->m_header && (!terrainHit || tTerrain > tMapObj)) {
    // A building decides only when its hit is strictly nearer or the terrain was missed. If it has
    // no area row, or the row's value is 0, the terrain's id below answers instead.
    const WMOAreaTableRec* row;
    if (WMOAreaTableLookup(static_cast<int32_t>(mapObj->m_header->mapObjId), def->m_nameSet, -1, &row) && row->m_col10)
      return row->m_col10;
  }
  return CMapQueries::GetAreaIdAt(*position);
}

// No search is made here: the answer is copied from what the entity already stores, so it is as
// fresh as those fields. When the entity is not marked as in liquid, none of the outputs is
// written.
bool CWorldQueries::GetEntityLiquid(CMapEntity* entity, int32_t* liquidType, float* level, C3Vector* surface,
                                    int32_t* flag) {
  BRASK_VALIDATE(entity, "entity");
  BRASK_VALIDATE(entity->m_type & MAPOBJ_TYPE_ENTITY, "entity->GetType() & CMapBaseObj::Type_Entity");
  if (!(entity->m_location & ENTITY_LOC_IN_LIQUID)) return false;
  *liquidType = static_cast<int32_t>(entity->m_liquidType);
  *level = entity->m_liquidHeight;
  *surface = entity->m_liquidNormal;
  *flag = (entity->m_location & ENTITY_LOC_LIQUID_DEEP) ? 1 : 0;
  return true;
}
