// Far terrain: each low-detail area drawn as a silhouette in full fog, behind
// everything, from a cached vertex block or the stream buffer for the frame; all its
// cells from the shared index list, or only those the scene left in from a stream one.
#include "MapRender.h"

#include "DayNight.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "Gx/GxApi/GxApi.h"
#include "MapAreaLow.h"
#include "MapObjPortal.h"
#include "MapState.h"
#include "MapTexture.h"
#include "SErr.h"

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

constexpr float kChunk = 33.333332f;
constexpr float kHalfChunk = 16.666666f;
constexpr uint32_t kIndexCount = 3072;

struct FarVertex {
  C3Vector position;
  CImVector color;
};
static_assert(sizeof(FarVertex) == 16, "vertex format 7 is 16 bytes");

void FillVertices(const CMapAreaLow* area, FarVertex* out) {
  const CImVector white(0xFF, 0xFF, 0xFF, 0xFF);
  const C3Vector& o = area->m_origin;
  uint32_t n = 0;
  for (uint32_t r = 0; r < 17; ++r)
    for (uint32_t c = 0; c < 17; ++c, ++n)
      out[n] = {C3Vector(o.x - float(r) * kChunk, o.y - float(c) * kChunk, area->m_heights[r * 17 + c]), white};
  for (uint32_t r = 0; r < 16; ++r)
    for (uint32_t c = 0; c < 16; ++c, ++n)
      out[n] = {C3Vector(o.x - kHalfChunk - float(r) * kChunk, o.y - kHalfChunk - float(c) * kChunk,
                         area->m_heights[289 + r * 16 + c]),
                white};
}

void Fill(CGxBuf* buffer, const CMapAreaLow* area) {
  FarVertex* vertices = static_cast<FarVertex*>(GxBufLock(buffer));
  FillVertices(area, vertices);
  GxBufUnlock(buffer, MAP_AREA_LOW_HEIGHTS * sizeof(FarVertex));
}

constexpr uint32_t kCellIndices = 12;

// A fan of four triangles around the cell's centre.
uint16_t* WriteCell(uint32_t i, uint32_t j, uint16_t* out) {
  const uint16_t b = uint16_t(289 + i * 16 + j), c = uint16_t(i * 17 + j);
  const uint16_t fan[kCellIndices] = {
      b, uint16_t(c + 1), c, b, uint16_t(c + 18), uint16_t(c + 1), b, uint16_t(c + 17), uint16_t(c + 18), b,
      c, uint16_t(c + 17)};
  for (uint16_t v : fan) *out++ = v;
  return out;
}

void FillIndices(CGxBuf* buffer) {
  uint16_t* out = static_cast<uint16_t*>(GxBufLock(buffer));
  for (uint32_t i = 0; i < 16; ++i)
    for (uint32_t j = 0; j < 16; ++j) out = WriteCell(i, j, out);
  GxBufUnlock(buffer, kIndexCount * 2);
  GxBufSetValid(buffer);
}

uint32_t DrawnCells(const CMapAreaLow* area) {
  uint32_t n = 256;
  for (uint16_t row : area->m_hiddenCells)
    for (uint32_t bits = row; bits; bits &= bits - 1) --n;
  return n;
}

// The index source for the drawn cells; returns the first index.
uint32_t SetIndices(const CMapAreaLow* area, uint32_t cells) {
  if (cells == 256) {
    if (!GxBufValid(CMapState::s_indexBuffer)) FillIndices(CMapState::s_indexBuffer);
    return GxPrimIndexBuf(CMapState::s_indexBuffer);
  }
  CGxBuf* buffer = GxBufStream(GxPoolTarget_Index, 2, cells * kCellIndices);
  uint16_t* out = static_cast<uint16_t*>(GxBufLock(buffer));
  for (uint32_t i = 0; i < 16; ++i)
    for (uint32_t j = 0; j < 16; ++j)
      if (!(area->m_hiddenCells[i] >> j & 1)) out = WriteCell(i, j, out);
  GxBufUnlock(buffer, cells * kCellIndices * 2);
  return GxPrimIndexBuf(buffer);
}

}  // namespace

void RenderAreaLow(CMapAreaLow* area) {
  BRASK_VALIDATE(area, "areaLow");
  const uint32_t cells = DrawnCells(area);
  if (!cells) return;
  GxRsPush();
  GxRsSet(GxRs_Lighting, 0);
  GxRsSet(GxRs_DepthWrite, 0);
  GxRsSet(GxRs_DepthTest, 0);
  // Fog from 0 to 1: every pixel of the area is in full fog, whatever its height.
  GxRsSet(GxRs_FogStart, 0.0f);
  GxRsSet(GxRs_FogEnd, 1.0f);
  GxRsSet(GxRs_FogColor, DayNightGetState()->fog.color);
  if (!area->m_vertexBlock) CMapState::s_farVertexBlocks.Acquire(&area->m_vertexBlock);
  CGxBuf* buffer;
  if (FVBBList::Block* block = area->m_vertexBlock) {
    buffer = block->buffer;
    if (!GxBufValid(buffer)) {
      Fill(buffer, area);
      GxBufSetValid(buffer);
    }
    block->lastUsed = MapObjCullStamp();
  } else {
    buffer = GxBufStream(GxPoolTarget_Vertex, sizeof(FarVertex), MAP_AREA_LOW_HEIGHTS);
    Fill(buffer, area);
  }
  GxPrimVertexBuf(buffer, GxVBF_PC);
  const uint32_t first = SetIndices(area, cells);
  CGxBatch batch{GxPrim_Triangles, first, uint16_t(cells * kCellIndices), 0, uint16_t(MAP_AREA_LOW_HEIGHTS - 1), 0};
  GxPrimDrawBatch(&batch);
  GxRsPop();
}
