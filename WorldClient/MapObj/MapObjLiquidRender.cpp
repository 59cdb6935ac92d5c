/*
 * Draws the liquid surface of a map-object group as textured triangle strips. RenderGroupLiquid
 * chooses the interior, exterior or magma path by liquid type and group flags, and holds their
 * render states between a push and a pop. Each path streams one vertex per grid point, then
 * DrawStrip streams the indices from BuildLiquidIndices and draws. Vertices and indices agree
 * because both number the grid row by row, xverts to a row. The parity flag is shared by the whole
 * file and must be set before the draw it is meant for.
 */
#include "MapObjLiquidRender.h"

#include <cmath>

#include "DayNight.h"
#include "Gx/CGxDevice/CGxShader.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "Gx/GxApi/GxApi.h"
#include "MapLiquidTex.h"
#include "MapObj.h"
#include "MapObjGroup.h"
#include "MapState.h"
#include "Quorrel/C44Matrix.h"
#include "Services/Texture/Texture.h"
#include "WorldState.h"

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

// While false, tiles marked MLIQ_TILE_PARITY get no indices. The value holds until the next
// MapObjSetLiquidParity.
bool s_liquidParity = false;

struct SMapObjLiquidVertexPCT {
  C3Vector position;
  CImVector color;
  float u, v;
};
// 12 bytes of position, 4 of colour and 8 of texture coordinates; the stream is bound as
// GxVBF_PCT0, so padding would shift the fields.
static_assert(sizeof(SMapObjLiquidVertexPCT) == 24);

struct SMapObjLiquidVertexPNCT {
  C3Vector position;
  C3Vector normal;
  CImVector color;
  float u, v;
};
static_assert(sizeof(SMapObjLiquidVertexPNCT) == 36);

// The grid's vertex count, 0 when the grid cannot be drawn.
uint32_t GridVertices(const CMapObjGroup* group) {
  const MOLIQUIDHEADER* h = group->m_liquid;
  if (!h || !group->m_liquidVerts || !group->m_liquidTiles || !h->xtiles || !h->ytiles) return 0;
  // A tile reads the vertex column and row after it, so each side needs more vertices than tiles.
  if (h->xtiles >= h->xverts || h->ytiles >= h->yverts) return 0;
  // Multiplied in 64 bits: 65536 by 65536 would wrap to 0 and pass the limit.
  uint64_t count = uint64_t(h->xverts) * h->yverts;
  return count > MAPOBJ_LIQUID_MAX_VERTICES ? 0 : uint32_t(count);
}

// With 5 vertices to a row, index 7 is column 2 of row 1. Needs a grid that GridVertices accepted,
// or the division could be by zero.
C3Vector GridPosition(const CMapObjGroup* group, uint32_t i) {
  const MOLIQUIDHEADER* h = group->m_liquid;
  uint32_t col = i % h->xverts, row = i / h->xverts;
  return C3Vector(h->corner.x + float(col) * MAPOBJ_LIQUID_STEP, h->corner.y + float(row) * MAPOBJ_LIQUID_STEP,
                  group->m_liquidVerts[i].height);
}

// Swaps red and blue for colour format 1; green and alpha stay.
CImVector DeviceColor(CImVector c) {
  if (GxCaps().m_colorFormat == 1) {
    uint8_t r = c.r;
    c.r = c.b;
    c.b = r;
  }
  return c;
}

// The lowest byte is blue: 0x80402010 gives blue 0x10, green 0x20, red 0x40 and alpha 0x80.
CImVector WordColor(uint32_t c) { return CImVector(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)); }

// Builds the strip into the index stream and draws it over the bound vertex stream.
void DrawStrip(const CMapObjGroup* group, uint32_t vertexCount) {
  const MOLIQUIDHEADER* h = group->m_liquid;
  // The worst row alternates drawn and hidden tiles, as a run of one tile takes 6 indices. Three
  // tiles then make two runs and 12 indices, exactly 3 + 3 * 3.
  uint32_t capacity = h->ytiles * (3 + 3 * h->xtiles);
  CGxBuf* indexBuf = GxBufStream(GxPoolTarget_Index, 2, capacity);
  auto* indices = static_cast<uint16_t*>(GxBufLock(indexBuf));
  uint32_t count = 0;
  CMapObj::BuildLiquidIndices(group, indices, 0, &count);
  // Unlocked before the test for an empty strip, so that the buffer is not left locked when no
  // tile is drawn.
  GxBufUnlock(indexBuf, count * 2);
  if (!count) return;
  CGxBatch batch{};
  batch.m_primType = GxPrim_TriangleStrip;
  batch.m_start = GxPrimIndexBuf(indexBuf);
  batch.m_count = uint16_t(count);
  batch.m_minIndex = 0;
  batch.m_maxIndex = uint16_t(vertexCount - 1);
  GxPrimDrawBatch(&batch);
}

}  // namespace

void MapObjSetLiquidParity(bool sameParity) { s_liquidParity = sameParity; }

// Appends from *count on and leaves the new total there. The caller provides the room, and
// vertexBase plus the grid's last vertex must fit 16 bits.
void CMapObj::BuildLiquidIndices(const CMapObjGroup* group, uint16_t* indices, uint32_t vertexBase, uint32_t* count) {
  const MOLIQUIDHEADER* h = group->m_liquid;
  const uint32_t stride = h->xverts;
  uint16_t* out = indices + *count;
  for (uint32_t r = 0; r < h->ytiles; ++r) {
    // With 3 vertices to a row and both tiles of row 0 drawn, the run is 0 0 3 1 4 2 5 5. Every
    // run has an even length, so each starts at the same winding.
    const uint32_t top = vertexBase + r * stride, bottom = top + stride;
    bool inRun = false;
    for (uint32_t c = 0; c < h->xtiles; ++c) {
      uint8_t tile = group->m_liquidTiles[r * h->xtiles + c];
      bool drawn = (tile & 0xF) != LIQUID_NONE && (!(tile & MLIQ_TILE_PARITY) || s_liquidParity);
      if (drawn) {
        if (!inRun) {
          // The repeated index joins this run to the previous one by degenerate triangles.
          *out++ = uint16_t(top + c);
          *out++ = uint16_t(top + c);
          *out++ = uint16_t(bottom + c);
          inRun = true;
        }
        *out++ = uint16_t(top + c + 1);
        *out++ = uint16_t(bottom + c + 1);
      } else if (inRun) {
        *out = out[-1];
        ++out;
        inRun = false;
      }
    }
    // A run that reaches the row's end is closed here; without the repeated index, stray triangles
    // would link it to the next run.
    if (inRun) {
      *out = out[-1];
      ++out;
    }
  }
  *count = uint32_t(out - indices);
}

void CMapObj::RenderGroupLiquid(CMapObjGroup* group) {
  // The three paths rely on this check and do not repeat it.
  if (!GridVertices(group)) return;
  uint32_t type = group->m_liquidType;
  bool water = type == 0 || type == 4 || type == 8;
  bool magma = type == 2 || type == 3 || type == 6 || type == 7;
  if (!water && !magma) return;
  HTEXTURE handle = GetLiquidTexture(type);
  CGxTex* texture = handle ? TextureGetGxTex(handle, 0, nullptr) : nullptr;
  if (!texture) return;
  // Pushed only after the last early return, so each push meets its pop.
  GxRsPush();
  GxRsSet(GxRs_Culling, 0);
  GxRsSet(GxRs_Texture0, static_cast<void*>(texture));
  if (water) {
    GxRsSet(GxRs_ColorOp0, 3);
    if (group->m_flags & (MOGP_EXTERIOR | MOGP_EXTERIOR_LIT))
      RenderLiquidExterior(group);
    else
      RenderLiquidInterior(group);
  } else {
    RenderLiquidMagma(group, type);
  }
  GxRsPop();
}

void CMapObj::RenderLiquidInterior(CMapObjGroup* group) {
  const uint32_t n = GridVertices(group);
  const uint16_t materialId = group->m_liquid->materialId;
  // A material index out of range falls back to the default colour.
  CImVector tint = materialId < m_materialCount ? WordColor(m_materialList[materialId].color2) : CImVector();
  CGxBuf* buf = GxBufStream(GxPoolTarget_Vertex, sizeof(SMapObjLiquidVertexPCT), n);
  auto* v = static_cast<SMapObjLiquidVertexPCT*>(GxBufLock(buf));
  for (uint32_t i = 0; i < n; ++i) {
    v[i].position = GridPosition(group, i);
    CImVector c = tint;
    // The material's own alpha is replaced by one looked up from the vertex's depth.
    c.a = g_mapObjDepthAlpha[group->m_liquidVerts[i].depth];
    v[i].color = DeviceColor(c);
    v[i].u = float(i % group->m_liquid->xverts);
    v[i].v = float(i / group->m_liquid->xverts);
  }
  GxBufUnlock(buf, n * uint32_t(sizeof(SMapObjLiquidVertexPCT)));
  GxPrimVertexBuf(buf, GxVBF_PCT0);
  GxRsSet(GxRs_Lighting, 0);
  GxRsSet(GxRs_Fog, 1);
  DrawStrip(group, n);
}

void CMapObj::RenderLiquidExterior(CMapObjGroup* group) {
  const uint32_t n = GridVertices(group);
  CGxPixelShader* shader = g_mapObjShaders[MAPOBJ_SHADER_EXTWATER0];
  // Without a usable shader the water is still drawn, just without the specular states.
  const bool specular = CMapState::s_bSpecularWater && shader && shader->m_valid;
  if (specular) {
    GxRsSet(GxRs_PixelShader, static_cast<void*>(shader));
    GxRsSet(GxRs_MatSpecular, CImVector(255, 255, 255, 255));
    GxRsSet(GxRs_MatSpecularExp, 6.0f);
  }
  CImVector deep = DayNightGetState()->light.trackColors[17];
  CGxBuf* buf = GxBufStream(GxPoolTarget_Vertex, sizeof(SMapObjLiquidVertexPNCT), n);
  auto* v = static_cast<SMapObjLiquidVertexPNCT*>(GxBufLock(buf));
  for (uint32_t i = 0; i < n; ++i) {
    v[i].position = GridPosition(group, i);
    // Every vertex gets the upward normal, so differing heights do not change the lighting.
    v[i].normal = C3Vector(0.0f, 0.0f, 1.0f);
    CImVector c = deep;
    c.a = g_mapObjDepthAlpha[group->m_liquidVerts[i].depth];
    v[i].color = DeviceColor(c);
    v[i].u = float(i % group->m_liquid->xverts);
    v[i].v = float(i / group->m_liquid->xverts);
  }
  GxBufUnlock(buf, n * uint32_t(sizeof(SMapObjLiquidVertexPNCT)));
  GxPrimVertexBuf(buf, GxVBF_PNCT0);
  DrawStrip(group, n);
  GxRsSet(GxRs_PixelShader, static_cast<void*>(nullptr));
  GxRsSet(GxRs_MatSpecular, CImVector());
  GxRsSet(GxRs_MatSpecularExp, 0.0f);
  GxRsSet(GxRs_MatDiffuse, CImVector(255, 255, 255, 255));
}

void CMapObj::RenderLiquidMagma(CMapObjGroup* group, uint32_t liquidType) {
  const uint32_t n = GridVertices(group);
  CGxBuf* buf = GxBufStream(GxPoolTarget_Vertex, sizeof(SMapObjLiquidVertexPCT), n);
  auto* v = static_cast<SMapObjLiquidVertexPCT*>(GxBufLock(buf));
  for (uint32_t i = 0; i < n; ++i) {
    // Magma and slime vertices hold signed texture coordinates where water holds depth.
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&group->m_liquidVerts[i]);
    // Joined byte by byte, low byte first, whatever the host's byte order. Bytes 128 and 1 make
    // 384, a coordinate of 1.5; bytes 0 and 255 make -256, which is -1.
    int16_t s = int16_t(uint16_t(raw[0] | raw[1] << 8)), t = int16_t(uint16_t(raw[2] | raw[3] << 8));
    v[i].position = GridPosition(group, i);
    v[i].color = CImVector(255, 255, 255, 255);
    v[i].u = float(s) / 256.0f;
    v[i].v = float(t) / 256.0f;
  }
  GxBufUnlock(buf, n * uint32_t(sizeof(SMapObjLiquidVertexPCT)));
  GxPrimVertexBuf(buf, GxVBF_PCT0);
  GxRsSet(GxRs_Lighting, 0);
  // Of the types that come here, 6 and 7 scroll while 2 and 3 stand still.
  bool scrolls = ((liquidType >> 2) & 3) == 1;
  if (scrolls) {
    NQuorrel::C44Matrix scroll;
    // The offset runs from 0 up to 1 every ten seconds: at 23.5 seconds it is 0.35.
    scroll.Translate(C3Vector(0.0f, std::fmod(CWorldState::s_curTimeSec, 10.0f) * 0.1f, 0.0f));
    GxXformPushSet(GxXform_Tex0, scroll);
    GxRsSet(GxRs_TexTransform0, 1);
  }
  DrawStrip(group, n);
  // The matrix has its own push and needs its own pop; the render states are restored by
  // RenderGroupLiquid.
  if (scrolls) GxXformPop(GxXform_Tex0);
}
