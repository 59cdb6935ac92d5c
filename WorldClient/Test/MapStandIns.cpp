// Until the tile reader, chunk creation and the liquid textures are in the
// library, the map tests link these. An area is complete the moment it is
// prepared (no read); a chunk is an empty square linked with its neighbours.
#include "Map.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapLiquidTex.h"

namespace {

// Takes chunk coordinates counted over the whole map: the bits above the low four pick the area
// and the low four the chunk in it, so 520 is chunk 8 of area 32. The range test comes first
// because a neighbour asked for at the map's edge would index outside the tables.
CMapChunk* ChunkAt(int32_t gx, int32_t gy) {
  if (gx < 0 || gy < 0 || gx >= MAP_CHUNKS_PER_SIDE || gy >= MAP_CHUNKS_PER_SIDE) return nullptr;
  CMapArea* area = CMap::s_areaTable[(gy >> 4) * MAP_AREAS_PER_SIDE + (gx >> 4)];
  return area ? area->m_chunkTable[(gy & 15) * MAP_CHUNKS_PER_AREA_SIDE + (gx & 15)] : nullptr;
}

}  // namespace

void PrepareMapArea(int32_t ax, int32_t ay) {
  int32_t index = ay * MAP_AREAS_PER_SIDE + ax;
  CMap::s_areaInfo[index].flags |= SMAreaInfo::FLAG_PREPARED;
  CMapArea* area = CMap::AllocArea();
  CMap::s_areaLinkList.LinkNode(CMap::AllocBaseObjLink(area), BTPL_LINK_BEFORE);
  area->m_ax = ax;
  area->m_ay = ay;
  area->m_index = index;
  area->m_firstChunkX = ax * 16;
  area->m_firstChunkY = ay * 16;
  MapAreaCorner(ax, ay, &area->m_corner.x, &area->m_corner.y);
  area->m_texIdCount = 0;
  CMap::s_areaTable[index] = area;
}

void PrepareMapChunk(CMapArea* area, int32_t cx, int32_t cy) {
  CMapChunk* chunk = CMap::AllocChunk();
  CMapBaseObjLink* link = CMap::AllocBaseObjLink(chunk);
  link->m_ref = area;
  area->m_chunkLinkList.LinkNode(link, BTPL_LINK_BEFORE);
  chunk->m_index = cy * MAP_CHUNKS_PER_AREA_SIDE + cx;
  chunk->m_cx = cx;
  chunk->m_cy = cy;
  chunk->m_gx = cx + 16 * area->m_ax;
  chunk->m_gy = cy + 16 * area->m_ay;
  MapChunkCorner(chunk->m_gx, chunk->m_gy, &chunk->m_chunkPosition.x, &chunk->m_chunkPosition.y);
  // The position is the corner with the largest x and y, so the box reaches toward smaller values;
  // with no heights read, its lowest and highest z are equal.
  chunk->m_bounds.max = chunk->m_chunkPosition;
  chunk->m_bounds.min = chunk->m_chunkPosition - NQuorrel::C3Vector(MAP_CHUNK_EDGE, MAP_CHUNK_EDGE, 0.0f);
  chunk->m_flags = MAPOBJ_FLAG_RELIGHT | MAPOBJ_FLAG_COMPLETE;
  area->m_chunkTable[chunk->m_index] = chunk;
  const int32_t step[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (int32_t i = 0; i < 4; ++i) {
    CMapChunk* neighbour = ChunkAt(chunk->m_gx + step[i][0], chunk->m_gy + step[i][1]);
    if (!neighbour) continue;
    chunk->m_neighbours[i] = neighbour;
    // The directions run round the square, so the opposite one is two steps on: 1 pairs with 3,
    // and 3 gives 5 & 3 = 1. Both ends are set here because the neighbour was created earlier and
    // does not look again.
    neighbour->m_neighbours[(i + 2) & 3] = chunk;
  }
}

HTEXTURE GetLiquidTexture(uint32_t) { return nullptr; }
CGxTex* g_waterColorRamp = nullptr;
CGxTex* g_oceanColorRamp = nullptr;
