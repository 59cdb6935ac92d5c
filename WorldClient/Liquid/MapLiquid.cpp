/*
 * Turns a chunk layer's file records into the vertices and indices the device draws.
 * ChunkLiquidBuildPositions has to run before FillLiquidVertices, which copies the cached
 * m_positions, and BuildLiquidDepthAlpha before any water or ocean fill, which reads the depth
 * tables. LiquidStripIndices works from the tile bytes alone. At the end of a layer's life its
 * buffers go back before ChunkLiquidDestroy.
 */
#include "MapLiquid.h"

#include <cstring>

#include "Gx/GxApi/GxApi.h"
#include "MapGrid.h"
#include "MapLiquidBuf.h"
#include "SErr.h"

using NQuorrel::C3Vector;

float g_waterDepthAlpha[256];
float g_oceanDepthAlpha[256];

namespace {

// File records may sit at any byte offset of the tile.
float VertexHeight(const CChunkLiquid* liquid, uint32_t i) {
  // The bytes are copied because reading a float through an unaligned address is undefined.
  float height;
  std::memcpy(&height, liquid->m_verts + i * sizeof(SLiquidVertex) + offsetof(SLiquidVertex, height), 4);
  return height;
}

const uint8_t* VertexData(const CChunkLiquid* liquid, uint32_t i) {
  return liquid->m_verts + i * sizeof(SLiquidVertex);
}

// One eighth of the step from a chunk's corner to the next one's along a grid axis.
float CellStep(int32_t index) {
  // Both corners are rounded floats, so the step carries their rounding at this index. It is
  // negative: about -33.333 / 8 = -4.1667.
  float corner = MAP_HALF_SIZE - float(index) * MAP_CHUNK_EDGE;
  float next = MAP_HALF_SIZE - float(index + 1) * MAP_CHUNK_EDGE;
  return (next - corner) * 0.125f;
}

}  // namespace

void BuildLiquidDepthAlpha() {
  for (uint32_t d = 0; d < 256; ++d) {
    float ocean = float(d) * 0.5833333f;
    // Ocean rises by 0.5833333 * 0.0375 = 0.021875 a step: depth 45 gives 0.984, and 46 passes the
    // limit.
    g_oceanDepthAlpha[d] = ocean > 26.666666f ? 1.0f : ocean * 0.0375f;
    float water = float(d) * 0.11111111f;
    // Water rises by 1/42 a step: depth 21 gives 2.3333 * 0.21428572 = 0.5.
    g_waterDepthAlpha[d] = water > 4.6666665f ? 1.0f : water * 0.21428572f;
  }
}

void ChunkLiquidBuildPositions(CChunkLiquid* liquid, int32_t gx, int32_t gy, float chunkZ) {
  // The axes cross: rows run along x, which follows gy, and columns along y, which follows gx.
  float sx = CellStep(gy);
  float sy = CellStep(gx);
  for (uint32_t r = 0; r < MD_LIQUID_NVERT; ++r) {
    for (uint32_t c = 0; c < MD_LIQUID_NVERT; ++c) {
      uint32_t i = r * MD_LIQUID_NVERT + c;
      liquid->m_positions[i] = C3Vector(float(r) * sx, float(c) * sy, VertexHeight(liquid, i) - chunkZ);
    }
  }
}

void ChunkLiquidReleaseBuffers(CChunkLiquid* liquid) {
  // m_vertexBuf stands for the pair; the return nulls both, so a second call does nothing.
  if (liquid->m_vertexBuf) ReturnLiquidBuffers(&liquid->m_vertexBuf, &liquid->m_indexBuf);
}

void ChunkLiquidDestroy(CChunkLiquid* liquid) {
  GX_ASSERTT(liquid->m_vertexBuf == nullptr && liquid->m_indexBuf == nullptr, "vtxBuf == __null && idxBuf == __null");
  liquid->m_renderLink.Unlink();
  liquid->m_listLink.Unlink();
}

uint32_t LiquidKindType(uint32_t kind) {
  static const uint32_t s_types[LQ_LAST] = {4, 1, 6, 3};
  BRASK_VALIDATE(kind < LQ_LAST, "type < LQ_LAST");
  return s_types[kind];
}

uint32_t LiquidStripIndices(const uint8_t* tiles, uint32_t type, uint16_t* out) {
  // A run of n tiles writes 3 + 2n + 1 indices, an even number, so every run starts at the same
  // parity and its triangles face the same way.
  uint16_t* start = out;
  bool inStrip = false;
  uint16_t last = 0;
  for (uint32_t y = 0; y < MD_LIQUID_NPOLY; ++y) {
    for (uint32_t x = 0; x < MD_LIQUID_NPOLY; ++x) {
      uint16_t b = uint16_t(y * MD_LIQUID_NVERT + x);
      if ((tiles[y * MD_LIQUID_NPOLY + x] & 0xF) == type) {
        if (!inStrip) {
          // The doubled first index joins this run to the previous one by empty triangles.
          *out++ = b;
          *out++ = b;
          *out++ = uint16_t(b + 9);
          inStrip = true;
        }
        *out++ = uint16_t(b + 1);
        *out++ = uint16_t(b + 10);
        last = uint16_t(b + 10);
      } else if (inStrip) {
        *out++ = last;
        inStrip = false;
      }
    }
    // A run ends with its row, as the next row's first tile does not touch it.
    if (inStrip) {
      *out++ = last;
      inStrip = false;
    }
  }
  return uint32_t(out - start);
}

void FillLiquidVertices(const CChunkLiquid* liquid, uint32_t kind, SLiquidGxVertex* out) {
  const float* depthAlpha = kind == LQ_OCEAN ? g_oceanDepthAlpha : g_waterDepthAlpha;
  for (uint32_t i = 0; i < MD_LIQUID_NVERT * MD_LIQUID_NVERT; ++i) {
    SLiquidGxVertex& v = out[i];
    v.position = liquid->m_positions[i];
    v.normal = C3Vector(0.0f, 0.0f, 1.0f);
    const uint8_t* data = VertexData(liquid, i);
    if (kind == LQ_MAGMA) {
      uint16_t s, t;
      std::memcpy(&s, data, 2);
      std::memcpy(&t, data + 2, 2);
      v.u = float(s) * 0.01171875f;
      v.v = float(t) * 0.01171875f;
    } else {
      // u is the middle of the ramp's width and v takes the opacity as the place along its rows.
      v.u = 0.5f;
      v.v = depthAlpha[data[0]];
    }
  }
}

void WaterUpdate() {}
