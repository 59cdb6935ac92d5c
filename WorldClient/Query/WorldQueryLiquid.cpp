// Liquid at a position: the map objects' liquids, then the terrain chunk's four kinds
// with the surface height between the tile's corners and the current of its flow
// spheres.
#include <cmath>
#include <cstring>

#include "ChunkLiquid.h"
#include "MapChunk.h"
#include "MapObj.h"
#include "MapObjDef.h"
#include "MapQueries.h"
#include "MapState.h"
#include "WorldQuery.h"

using NQuorrel::C3Vector;

namespace {

// Vertices form rows of nine, eight bytes each, with the height in the second four. For x 2, y 3
// the offset is 29 * 8 + 4 = 236. Copied bytewise because the data is a raw byte array.
float VertexHeight(const CChunkLiquid* liquid, uint32_t x, uint32_t y) {
  float h;
  std::memcpy(&h, liquid->m_verts + (y * 9 + x) * 8 + 4, 4);
  return h;
}

struct Flow {
  C3Vector centre;
  float radius;
  C3Vector direction;
  float speed;
};

// Records are 40 bytes apart, of which the first 32 are read.
Flow FlowAt(const CChunkLiquid* liquid, uint32_t i) {
  float v[8];
  std::memcpy(v, liquid->m_flows + i * 40, sizeof(v));
  return {C3Vector(v[0], v[1], v[2]), v[3], C3Vector(v[4], v[5], v[6]), v[7]};
}

bool InSphere(const Flow& f, const C3Vector& p) { return (p - f.centre).SquaredMag() <= f.radius * f.radius; }

void Current(const CChunkLiquid* liquid, const C3Vector& p, C3Vector* current) {
  if (liquid->m_flowCount == 0 || !liquid->m_flows) {
    *current = C3Vector();
    return;
  }
  if (liquid->m_flowCount == 1) {
    Flow f = FlowAt(liquid, 0);
    *current = InSphere(f, p) ? f.direction * f.speed : C3Vector();
    return;
  }
  if (liquid->m_flowCount > 2) return;
  Flow a = FlowAt(liquid, 0), b = FlowAt(liquid, 1);
  bool inA = InSphere(a, p), inB = InSphere(b, p);
  if (inA && inB) {
    // Inside both spheres the directions are summed and scaled to the mean speed. Unit directions
    // along x and y with speeds 2 and 4 give about (2.12, 2.12, 0), of length 3.
    C3Vector sum = a.direction + b.direction;
    float len = std::sqrt(sum.SquaredMag());
    // Directions that cancel out leave no way to flow.
    *current = len > 1.1920929e-7f ? sum * ((a.speed + b.speed) * 0.5f / len) : C3Vector();
  } else if (inA) {
    *current = a.direction * a.speed;
  } else if (inB) {
    *current = b.direction * b.speed;
  } else {
    *current = C3Vector();
  }
}

}  // namespace

// The first placement in table order that reports liquid wins; later ones are not asked.
bool CMapQueries::FindMapObjLiquidAt(const C3Vector& position, uint32_t* kind, float* level, C3Vector* current) {
  for (CMapBaseObj* obj = CMapState::s_mapObjDefHash.Head(); obj; obj = CMapState::s_mapObjDefHash.Next(obj)) {
    CMapObjDef* def = static_cast<CMapObjDef*>(obj);
    // A placement still waiting for its map object has no liquid yet.
    if (!def->m_mapObj) continue;
    C3Vector local = position * def->m_invMat;
    float localLevel;
    if (!def->m_mapObj->QueryLiquid(0x2000, local, kind, &localLevel, current)) continue;
    *level = (C3Vector(0.0f, 0.0f, localLevel) * def->m_mat).z;
    return true;
  }
  return false;
}

// Map object liquid takes precedence over terrain. On false the level and tile flag may still have
// been overwritten by a layer that was tried, so callers should not read them.
bool CMapQueries::QueryLiquidAt(const C3Vector& position, uint32_t* kind, float* level, C3Vector* current,
                                uint32_t* tileFlag) {
  if (FindMapObjLiquidAt(position, kind, level, current)) {
    *tileFlag = 0;
    return true;
  }
  CMapChunk* chunk = ChunkAt(position);
  if (!chunk) return false;
  int32_t cx = MapGridIndex(position.y, MAP_CELLS_PER_UNIT), cy = MapGridIndex(position.x, MAP_CELLS_PER_UNIT);
  // The position's fraction within its cell: a scaled 5.25 gives cell 5 and 0.25.
  float fx = (MAP_HALF_SIZE - position.y) * MAP_CELLS_PER_UNIT - static_cast<float>(cx);
  float fy = (MAP_HALF_SIZE - position.x) * MAP_CELLS_PER_UNIT - static_cast<float>(cy);
  uint32_t tx = static_cast<uint32_t>(cx) & 7, ty = static_cast<uint32_t>(cy) & 7;
  for (const CChunkLiquid* liquid : chunk->m_liquids) {
    if (!liquid || !liquid->m_tiles || !liquid->m_verts) continue;
    // The top bit is the flag and the low four bits the type, 15 meaning no liquid. Tile 0x86
    // gives flag 1, type 6 and kind 2.
    uint8_t tile = liquid->m_tiles[ty * 8 + tx];
    *tileFlag = tile >> 7;
    uint32_t type = tile & 15u;
    if (type == 15) continue;
    if ((type & 3) == 1) {
      // Ocean: in it exactly below sea level, whatever the vertex heights.
      if (!(position.z < 0.0f)) continue;
      *level = 0.0f;
      *current = C3Vector();
      *kind = 1;
      return true;
    }
    float h00 = VertexHeight(liquid, tx, ty), h10 = VertexHeight(liquid, tx + 1, ty);
    float h01 = VertexHeight(liquid, tx, ty + 1), h11 = VertexHeight(liquid, tx + 1, ty + 1);
    // Blends along x on both edges, then along y. Heights 10 and 12, then 14 and 16, at fx 0.5 and
    // fy 0.25 give 11 and 15, so 12.
    float a = h00 + fx * (h10 - h00), b = h01 + fx * (h11 - h01);
    float surface = a + fy * (b - a);
    *level = surface;
    // A position exactly at the surface is not in the liquid, and the next layer is tried.
    if (!(position.z < surface)) continue;
    Current(liquid, position, current);
    *kind = type & 3;
    return true;
  }
  return false;
}
