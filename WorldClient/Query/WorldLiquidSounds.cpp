// The water sounds' liquid search: terrain chunks around a position and map-object
// groups through their portals.
#include "WorldLiquid.h"

#include <cmath>

#include "ChunkLiquid.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapEntity.h"
#include "MapLiquid.h"
#include "MapObj.h"
#include "MapObjDef.h"
#include "MapState.h"
#include "SErr.h"

using NQuorrel::C3Vector;

namespace {

constexpr uint32_t kExteriorGroup = 0x8;

// Grid index of a product taken in single precision: nearest of value - 0.5, ties to even.
int32_t GridFloor(float value) { return int32_t(std::nearbyint(value - 0.5f)); }

// A tile type the result arrays hold, or false.
bool SoundType(uint8_t tile, uint32_t* type) {
  *type = tile & 0xFu;
  // Only the low four bits name a type, so a tile of 0x43 is type 3. Values 12 to 15 fail, which
  // drops the empty tile 15 and keeps the type a valid index into the result arrays.
  return *type < LIQUID_SOUND_TYPES;
}

// The present flag is set for each vertex offered, even one farther than the best so far. Distance
// and vector change together, and only on a strictly smaller value, so the first of two equally
// near vertices stays.
void Offer(uint32_t type, const C3Vector& d, const LIQUIDSOUNDS& out) {
  out.present[type] = 1;
  float distSq = d.x * d.x + d.y * d.y + d.z * d.z;
  if (distSq < out.distSq[type]) {
    out.distSq[type] = distSq;
    out.delta[type] = d;
  }
}

// The area's stored corner is its largest x and y, so the square reaches down from it by one area
// edge. Each axis gives the distance outside the square, or 0 within it: 10 past the corner in x
// and inside in y gives 100 against the squared radius. Touching counts.
bool CircleMeetsArea(const CMapArea* area, float x, float y, float radius) {
  float minX = area->m_corner.x - MAP_AREA_EDGE, minY = area->m_corner.y - MAP_AREA_EDGE;
  float dx = x < minX ? minX - x : x > area->m_corner.x ? x - area->m_corner.x : 0.0f;
  float dy = y < minY ? minY - y : y > area->m_corner.y ? y - area->m_corner.y : 0.0f;
  return dx * dx + dy * dy <= radius * radius;
}

// A terrain layer is treated as flat at the middle of its height range, so the vertical part is
// the same for all its tiles. Each tile offers just its first vertex. Rows step toward smaller x
// and columns toward smaller y, away from the chunk's position.
void QueryChunkLiquid(const CChunkLiquid* liquid, const C3Vector& chunk, const C3Vector& p, const LIQUIDSOUNDS& out) {
  float height = (liquid->m_minHeight + liquid->m_maxHeight) * 0.5f;
  for (uint32_t l = 0; l < MD_LIQUID_NPOLY; ++l)
    for (uint32_t m = 0; m < MD_LIQUID_NPOLY; ++m) {
      uint32_t type;
      if (!SoundType(liquid->m_tiles[l * MD_LIQUID_NPOLY + m], &type)) continue;
      Offer(type,
            C3Vector(chunk.x - float(l) * MAP_CELL_EDGE - p.x, chunk.y - float(m) * MAP_CELL_EDGE - p.y, height - p.z),
            out);
    }
}

void QueryAreaLiquids(const CMapArea* area, int32_t fr, int32_t fc, int32_t e, const C3Vector& p,
                      const LIQUIDSOUNDS& out) {
  int32_t last = MAP_CHUNKS_PER_AREA_SIDE - 1;
  // The window is cut to the area's 16 by 16 chunks: a centre row of 2 with an extent of 4 gives
  // rows 0 to 6.
  for (int32_t r = fr - e < 0 ? 0 : fr - e; r <= (fr + e > last ? last : fr + e); ++r)
    for (int32_t c = fc - e < 0 ? 0 : fc - e; c <= (fc + e > last ? last : fc + e); ++c) {
      const CMapChunk* chunk = area->m_chunkTable[r * MAP_CHUNKS_PER_AREA_SIDE + c];
      if (!chunk) continue;
      for (const CChunkLiquid* liquid : chunk->m_liquids)
        if (liquid && liquid->m_tiles) QueryChunkLiquid(liquid, chunk->m_chunkPosition, p, out);
    }
}

// The question over a building group's liquid tiles, local the point in the group's space.
void QueryGroupLiquid(const CMapObjGroup* group, const C3Vector& local, const LIQUIDSOUNDS& out) {
  if (!group->m_liquid || !group->m_liquidTiles || !group->m_liquidVerts) return;
  uint32_t columns = group->m_liquid->xtiles, rows = group->m_liquid->ytiles;
  const MOVEC3& corner = group->m_liquid->corner;
  for (uint32_t r = 0; r < rows; ++r)
    for (uint32_t c = 0; c < columns; ++c) {
      uint8_t tile = group->m_liquidTiles[r * columns + c];
      // The second test drops types 1, 5 and 9, whose low two bits equal 1, before they can set a
      // present flag.
      uint32_t type;
      // An ocean-class tile has no place in a building: skipped as damaged data.
      if (!SoundType(tile, &type) || (tile & 3) == 1) continue;
      // Vertex rows are one longer than tile rows: with 4 columns, the tile at row 2, column 1 is
      // tile 9 but its first vertex is 11. Unlike the terrain, each vertex brings its own height,
      // and x grows with columns and y with rows.
      float height = group->m_liquidVerts[r * (columns + 1) + c].height;
      Offer(type,
            C3Vector(corner.x + float(c) * MAP_CELL_EDGE - local.x, corner.y + float(r) * MAP_CELL_EDGE - local.y,
                     height - local.z),
            out);
    }
}

}  // namespace

void QueryTerrainLiquidSounds(const C3Vector& position, float radius, const LIQUIDSOUNDS& out) {
  BRASK_VALIDATE(radius * 0.24f < 256.0f, "radius / (150.0f/36.0f) < 256.0f");
  // Map columns come from y and rows from x, both counted down from the half size. The range test
  // below is written as a negated "inside", so a NaN coordinate is turned away too, before any
  // index is computed.
  float mx = MAP_HALF_SIZE - position.y, my = MAP_HALF_SIZE - position.x;
  // Units stand where the server puts them: off the map there is no liquid.
  if (!(mx >= 0.0f && my >= 0.0f && mx < 2.0f * MAP_HALF_SIZE && my < 2.0f * MAP_HALF_SIZE)) return;
  // There are 128 cells to an area side, hence the shift by 7: mx of 1010 gives 242.4, cell 242
  // and area column 1.
  int32_t cx = GridFloor(mx * 0.24f), cy = GridFloor(my * 0.24f);
  int32_t ax = (cx >> 7) & 63, ay = (cy >> 7) & 63;
  int32_t e = int32_t(std::ceil(radius * 0.24f));
  // The chunk's place within its area: the same mx of 1010 gives chunk 30, and the mask leaves 14.
  int32_t fc = GridFloor(mx * MAP_INV_CHUNK_EDGE) & 15, fr = GridFloor(my * MAP_INV_CHUNK_EDGE) & 15;
  for (int32_t y = ay > 0 ? ay - 1 : 0; y <= (ay < 63 ? ay + 1 : 63); ++y)
    for (int32_t x = ax > 0 ? ax - 1 : 0; x <= (ax < 63 ? ax + 1 : 63); ++x) {
      const CMapArea* area = CMapState::s_areaTable[y * MAP_AREAS_PER_SIDE + x];
      if (area && CircleMeetsArea(area, position.x, position.y, radius))
        QueryAreaLiquids(area, fr, fc, e, position, out);
    }
}

void QueryMapObjLiquidSounds(const CMapObj* mapObj, uint32_t groupIndex, uint32_t fromGroup, uint32_t depth,
                             uint32_t* minExteriorDepth, const C3Vector& p, const LIQUIDSOUNDS& out) {
  // Depths 0, 1 and 2 are searched. This limit is also what ends the recursion when portals form a
  // loop, since only the group just left is excluded below.
  if (depth > LIQUID_SOUND_MAX_DEPTH) return;
  if (!mapObj->m_loaded || groupIndex >= mapObj->m_groupInfoCount) return;
  const MOBOX& box = mapObj->m_groupInfoList[groupIndex].bbox;
  if (!(p.x > box.min.x && p.x < box.max.x && p.y > box.min.y && p.y < box.max.y && p.z > box.min.z && p.z < box.max.z))
    return;
  const CMapObjGroup* group = mapObj->GetGroup(groupIndex);
  if (!group) return;
  // Recorded before the liquid is looked at, so an exterior group without liquid still counts.
  if ((group->m_flags & kExteriorGroup) && depth < *minExteriorDepth) *minExteriorDepth = depth;
  QueryGroupLiquid(group, p, out);
  uint32_t start = group->m_portalStart, count = group->m_portalCount;
  // The count is compared with what remains after start, because start + count could wrap around
  // and pass a plain comparison.
  if (start > mapObj->m_portalRefCount || count > mapObj->m_portalRefCount - start) return;
  for (uint32_t i = start; i < start + count; ++i) {
    uint32_t next = mapObj->m_portalRefList[i].groupIndex;
    if (next != 0xFFFF && next != fromGroup)
      QueryMapObjLiquidSounds(mapObj, next, groupIndex, depth + 1, minExteriorDepth, p, out);
  }
}

// An entity may be linked to several groups. Each linked group starts its own search at depth 0,
// and all of them narrow the same result arrays and the same smallest exterior depth, so the
// caller sets these up once beforehand.
void MapEntityQueryLiquidSounds(const CMapEntity* entity, const LIQUIDSOUNDS& out, uint32_t* minExteriorDepth) {
  if (!(entity->m_location & STATICENTITY_LOC_INSIDE)) return;
  for (CMapBaseObjLink* link = entity->m_parentLinkList.Head(); link; link = entity->m_parentLinkList.Next(link)) {
    const CMapBaseObj* container = static_cast<const CMapBaseObj*>(link->m_ref);
    if (!container || !(container->m_type & MAPOBJ_TYPE_MAPOBJDEFGROUP)) continue;
    const CMapObjDefGroup* group = static_cast<const CMapObjDefGroup*>(container);
    const CMapObjDef* def = group->m_parent;
    if (!def || !(def->m_type & MAPOBJ_TYPE_MAPOBJDEF))
      SErrDisplayError(BRASK_ERR_ASSERT, "MapEntity", __LINE__, "mapObjDef->GetType() & Type_MapObjDef", 0, 1);
    if (!def->m_mapObj) SErrDisplayError(BRASK_ERR_ASSERT, "MapEntity", __LINE__, "mapObj", 0, 1);
    const uint32_t index = static_cast<uint32_t>(group->m_groupIndex);
    // Passing the group as its own origin leaves all its portals to other groups open. The inverse
    // matrix takes the position into the map object's space, so the vectors written are in that
    // space as well.
    QueryMapObjLiquidSounds(def->m_mapObj, index, index, 0, minExteriorDepth, entity->m_position * def->m_invMat, out);
  }
}
