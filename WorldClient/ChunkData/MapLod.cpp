/*
 * Produces terrain chunk triangles in two ways. BuildChunkLodTables fills fixed meshes for levels
 * 2 and 3, whose indices count slots in first-use order and are translated back by vertexMap.
 * BuildLodIndices instead walks a quad-tree and writes raw grid indices through the shared pointer
 * s_primPtr, which moves on with every triangle, so it must be set before each fresh index array.
 * Both draw a square as a fan of triangles around its centre vertex.
 */
#include "MapLod.h"

#include "SErr.h"

using NQuorrel::C2Vector;

// By 17r + c these are (0, 0), (8, 0), (0, 8) and (8, 8).
const uint16_t g_chunkLodCornerVertices[4] = {0, 8, 136, 144};

namespace {

CHUNKLOD s_lods[CHUNK_LOD_LEVELS];
uint16_t* s_primPtr = nullptr;

constexpr float ALPHA_STEP = 0.1220703125f;

uint16_t Corner(uint32_t c, uint32_t r) { return uint16_t(17 * r + c); }

// A grid index's slot in the mesh, numbering it on first use.
uint16_t Slot(CHUNKLOD& lod, uint16_t* slotOf, uint16_t grid) {
  // 0xFFFF marks a vertex without a slot; grid indices and slots stay below 145, so it cannot
  // clash.
  if (slotOf[grid] == 0xFFFF) {
    slotOf[grid] = uint16_t(lod.vertexCount);
    lod.vertexMap[lod.vertexCount++] = grid;
  }
  return slotOf[grid];
}

// Visits the units of size unit (cells or 2 x 2 blocks) of the square at (x, y) of side
// size in quad-tree order and emits each unit's fan of four triangles.
void EmitUnits(CHUNKLOD& lod, uint16_t* slotOf, uint32_t x, uint32_t y, uint32_t size, uint32_t unit) {
  // Unit 1 ends in 64 fans of 4 triangles, 768 indices, which fills the array exactly; unit 2 ends
  // in 16 fans, 192 indices.
  if (size > unit) {
    uint32_t h = size / 2;
    EmitUnits(lod, slotOf, x, y, h, unit);
    EmitUnits(lod, slotOf, x + h, y, h, unit);
    EmitUnits(lod, slotOf, x + h, y + h, h, unit);
    EmitUnits(lod, slotOf, x, y + h, h, unit);
    return;
  }
  // A single cell has its own centre vertex, while the middle of a 2 x 2 block is a corner vertex
  // of the grid.
  uint16_t m = unit == 1 ? uint16_t(17 * y + 9 + x) : Corner(x + 1, y + 1);
  uint16_t fan[5] = {Corner(x, y), Corner(x, y + unit), Corner(x + unit, y + unit), Corner(x + unit, y), Corner(x, y)};
  for (uint32_t i = 0; i < 4; ++i) {
    lod.indices[lod.indexCount++] = Slot(lod, slotOf, m);
    lod.indices[lod.indexCount++] = Slot(lod, slotOf, fan[i]);
    lod.indices[lod.indexCount++] = Slot(lod, slotOf, fan[i + 1]);
  }
}

void BuildLevel(CHUNKLOD& lod, uint32_t unit) {
  lod = CHUNKLOD{};
  uint16_t slotOf[CHUNK_VERTEX_COUNT];
  for (uint16_t& s : slotOf) s = 0xFFFF;
  EmitUnits(lod, slotOf, 0, 0, 8, unit);
  for (uint32_t slot = 0; slot < lod.vertexCount; ++slot) {
    uint32_t grid = lod.vertexMap[slot];
    uint32_t r = grid / 17, c = grid % 17;
    // Each row of 17 holds 9 corners, then 8 centres. Grid index 27 is row 1, remainder 10, so it
    // is the centre of cell (1, 1) with detail coordinates (1.5, 1.5).
    if (c < 9) {
      lod.detailCoords[slot] = C2Vector(float(c), float(r));
      lod.alphaCoords[slot] = C2Vector(float(c) * ALPHA_STEP, float(r) * ALPHA_STEP);
    } else {
      c -= 9;
      lod.detailCoords[slot] = C2Vector(float(c) + 0.5f, float(r) + 0.5f);
      lod.alphaCoords[slot] = C2Vector(0.0625f + float(c) * ALPHA_STEP, 0.0625f + float(r) * ALPHA_STEP);
    }
  }
  lod.batch.m_primType = GxPrim_Triangles;
  lod.batch.m_start = 0;
  lod.batch.m_count = uint16_t(lod.indexCount);
  lod.batch.m_minIndex = 0;
  lod.batch.m_maxIndex = uint16_t(lod.vertexCount - 1);
}

void Emit(uint32_t a, uint32_t b, uint32_t c) {
  *s_primPtr++ = uint16_t(a);
  *s_primPtr++ = uint16_t(b);
  *s_primPtr++ = uint16_t(c);
}

uint32_t Byte(uint32_t word, uint32_t i) { return (word >> (8 * i)) & 0xFF; }

// Neighbour word of child i: the two outer edges are the parent's, the inner two face
// siblings of the node's own level.
uint32_t ChildNeighbours(uint32_t nb, uint32_t lod, uint32_t child) {
  static const uint32_t s_outer[4] = {0xFF0000FF, 0x0000FFFF, 0x00FFFF00, 0xFFFF0000};
  // The level is repeated in all four bytes, so level 2 gives 0x02020202; child 0, at low x and
  // low y, then takes bytes 0 and 3 from the parent.
  uint32_t own = lod * 0x01010101u;
  return (nb & s_outer[child]) | (own & ~s_outer[child]);
}

}  // namespace

void BuildChunkLodTables() {
  s_lods[0] = CHUNKLOD{};
  s_lods[1] = CHUNKLOD{};
  BuildLevel(s_lods[2], 2);
  BuildLevel(s_lods[3], 1);
}

const CHUNKLOD& ChunkLod(uint32_t level) {
  BRASK_VALIDATE(level < CHUNK_LOD_LEVELS, "level < CHUNK_LOD_LEVELS");
  return s_lods[level];
}

void MapLodSetPrimPtr(uint16_t* ptr) { s_primPtr = ptr; }

uint16_t* MapLodPrimPtr() { return s_primPtr; }

void BuildLodIndices(uint32_t depth, uint32_t lod, uint32_t nb, uint32_t holes, uint32_t x, uint32_t y) {
  BRASK_VALIDATE(s_primPtr, "primPtr");
  static const int32_t s_dx[4] = {-1, 1, 1, -1};
  static const int32_t s_dy[4] = {-1, -1, 1, 1};
  // Depth 2's children are cells, addressed by their top-left corner.
  static const int32_t s_cellDx[4] = {-1, 0, 0, -1};
  static const int32_t s_cellDy[4] = {-1, -1, 0, 0};
  // A hole bit covers one depth 2 node, so holes split a level 1 chunk one step further. Depth 3
  // is a single cell and never splits.
  if (depth < 3 && (depth < lod || (holes && depth == 1))) {
    for (uint32_t i = 0; i < 4; ++i) {
      uint32_t cx, cy;
      if (depth == 2) {
        cx = x + s_cellDx[i];
        cy = y + s_cellDy[i];
      } else {
        int32_t step = depth == 0 ? 2 : 1;
        cx = x + s_dx[i] * step;
        cy = y + s_dy[i] * step;
      }
      // Depth 2 centres are odd, 1 to 7. A child at (3, 5) gives 1 + 4 * 2, so bit 9 decides
      // whether it is left out.
      if (holes && depth == 1 && (holes >> (((cx - 1) >> 1) + 4 * ((cy - 1) >> 1)) & 1)) continue;
      BuildLodIndices(depth + 1, lod, ChildNeighbours(nb, lod, i), holes, cx, cy);
    }
    return;
  }
  uint32_t size = 8u >> depth;
  uint32_t g = 17 * size, f = size;
  uint32_t m, h;
  // At depth 3, x and y name the cell's top-left corner, not its centre, so h comes straight from
  // them. At depth 2, centre (1, 1) gives m = 18 and h = 18 - 1 - 17 = 0.
  if (depth == 3) {
    m = x + 17 * y + 9;
    h = x + 17 * y;
  } else {
    m = x + 17 * y;
    h = m - f / 2 - g / 2;
  }
  uint32_t tl = h, bl = h + g, br = h + g + f, tr = h + f;
  // A finer neighbour also uses the vertex in the middle of the shared edge, so this side is split
  // there to meet it. Neighbour bytes must not exceed 3, since a cell's edge has no middle vertex.
  if (Byte(nb, 3) > depth) {
    Emit(m, tl, tl + g / 2);
    Emit(m, tl + g / 2, bl);
  } else {
    Emit(m, tl, bl);
  }
  if (Byte(nb, 2) > depth) {
    Emit(m, bl, bl + f / 2);
    Emit(m, bl + f / 2, br);
  } else {
    Emit(m, bl, br);
  }
  if (Byte(nb, 1) > depth) {
    Emit(m, br, tr + g / 2);
    Emit(m, tr + g / 2, tr);
  } else {
    Emit(m, br, tr);
  }
  if (Byte(nb, 0) > depth) {
    Emit(m, tr, tl + f / 2);
    Emit(m, tl + f / 2, tl);
  } else {
    Emit(m, tr, tl);
  }
}
