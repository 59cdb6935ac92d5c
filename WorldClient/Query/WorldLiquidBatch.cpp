// A terrain liquid layer's triangles for the world's box queries: one batch of the
// query batch list per layer, over the layer's own positions.
#include "ChunkLiquid.h"
#include "MapChunk.h"
#include "MapGrid.h"
#include "MapLiquid.h"
#include "WorldLiquid.h"
#include "WorldQuery.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

constexpr uint8_t kNoLiquid = 15;
// The tile's two triangles as offsets from its first vertex.
constexpr uint16_t kTileTriangles[2][3] = {{0, 9, 10}, {0, 10, 1}};

bool InTiles(int32_t v) { return v >= 0 && v < int32_t(MD_LIQUID_NPOLY); }

}  // namespace

bool ChunkLiquidCollectQueryBatch(CChunkLiquid* liquid, const C3Vector& corner, const CiRect& rect) {
  // The rectangle comes from a box over the chunk; one beyond the tiles has none.
  if (!liquid->m_tiles || !liquid->m_owner || !InTiles(rect.miny) || !InTiles(rect.minx) || !InTiles(rect.maxy) ||
      !InTiles(rect.maxx) || rect.miny > rect.maxy || rect.minx > rect.maxx)
    return false;
  bool below[CHUNK_LIQUID_VERTEX_COUNT] = {};
  for (int32_t r = rect.miny; r <= rect.maxy + 1; ++r)
    for (int32_t c = rect.minx; c <= rect.maxx + 1; ++c) {
      uint32_t v = uint32_t(r) * MD_LIQUID_NVERT + uint32_t(c);
      below[v] = liquid->m_positions[v].z - corner.z + WORLD_QUERY_OUTCODE_EPSILON < 0.0f;
    }
  bool found = false, started = false;
  SQueryBatch* batch = nullptr;
  bool indexed = false;
  for (int32_t r = rect.miny; r <= rect.maxy; ++r)
    for (int32_t c = rect.minx; c <= rect.maxx; ++c) {
      if ((liquid->m_tiles[r * int32_t(MD_LIQUID_NPOLY) + c] & 0xF) == kNoLiquid) continue;
      uint16_t first = uint16_t(r * int32_t(MD_LIQUID_NVERT) + c);
      for (const uint16_t* tri : kTileTriangles) {
        if (below[first + tri[0]] && below[first + tri[1]] && below[first + tri[2]]) continue;
        found = true;
        if (!started) {
          started = true;
          C44Matrix xform;
          const C3Vector& origin = liquid->m_owner->m_chunkPosition;
          xform.d0 = origin.x;
          xform.d1 = origin.y;
          xform.d2 = origin.z;
          batch = QueryBatchAdd(xform, liquid->m_positions, nullptr, liquid->m_owner);
          uint32_t tiles = uint32_t(rect.maxx - rect.minx + 1) * uint32_t(rect.maxy - rect.miny + 1);
          indexed = batch && QueryBatchReserve(batch, tiles * 2, false);
        }
        if (indexed)
          QueryBatchAddTriangle(batch, uint16_t(first + tri[0]), uint16_t(first + tri[1]), uint16_t(first + tri[2]), 0);
      }
    }
  return found;
}

bool ChunkLiquidCollectBatches(CMapChunk* chunk, const C3Vector& corner, const CiRect& cells) {
  bool found = false;
  for (CChunkLiquid* liquid : chunk->m_liquids)
    if (liquid && ChunkLiquidCollectQueryBatch(liquid, corner, cells)) found = true;
  return found;
}
