/*
 * Draws one liquid layer a call, filling its buffers at the first draw and reusing them
 * afterwards. ChunkLiquidRender secures a buffer pair, marks the kind's colour ramp and hands over
 * to DrawKind, which fills what is not yet valid and issues the batch. The two ramp flags are
 * shared by all layers, so LiquidRampsFrameStart has to run before a frame's first layer.
 */
#include "Gx/GxApi/GxApi.h"
#include "MapLiquid.h"
#include "MapLiquidBuf.h"
#include "MapLiquidTex.h"
#include "SErr.h"
#include "Services/Texture/Texture.h"

namespace {

// Whether a colour ramp was marked for refilling in this frame.
bool s_oceanRampMarked = false;
bool s_waterRampMarked = false;

void MarkRamp(CGxTex* ramp, bool* marked) {
  // A missing ramp leaves the flag clear, so a later layer tries again.
  if (*marked || !ramp) return;
  GxTexUpdateRect(ramp, CGxIRect{0, 0, 64, 8}, 0);
  *marked = true;
}

void FillVertexBuffer(CChunkLiquid* liquid, uint32_t kind) {
  // A valid buffer is kept as it is, so later changes to m_positions do not reach it.
  if (GxBufValid(liquid->m_vertexBuf)) return;
  auto* out = static_cast<SLiquidGxVertex*>(GxBufLock(liquid->m_vertexBuf));
  FillLiquidVertices(liquid, kind, out);
  GxBufUnlock(liquid->m_vertexBuf, LIQUID_VERTEX_COUNT * LIQUID_VERTEX_BYTES);
}

void BuildStrip(CChunkLiquid* liquid, uint32_t type) {
  // The count is kept in the layer because later draws skip this fill and still need it.
  if (GxBufValid(liquid->m_indexBuf)) return;
  auto* out = static_cast<uint16_t*>(GxBufLock(liquid->m_indexBuf));
  liquid->m_indexCount = uint16_t(LiquidStripIndices(liquid->m_tiles, type, out));
  GxBufUnlock(liquid->m_indexBuf, liquid->m_indexCount * 2u);
}

void DrawKind(CChunkLiquid* liquid, uint32_t kind) {
  uint32_t type = LiquidKindType(kind);
  HTEXTURE texture = GetLiquidTexture(type);
  CGxTex* gxTex = texture ? TextureGetGxTex(texture, 0, nullptr) : nullptr;
  // A set still loading is skipped, so half an animation is never shown.
  if (!gxTex) return;
  GxRsSet(kind == LQ_MAGMA ? GxRs_Texture0 : EGxRenderState(GxRs_Texture0 + 1), static_cast<void*>(gxTex));
  FillVertexBuffer(liquid, kind);
  BuildStrip(liquid, type);
  GxPrimVertexBuf(liquid->m_vertexBuf, GxVBF_PNT0);
  GxPrimIndexBuf(liquid->m_indexBuf);
  CGxBatch batch{};
  batch.m_primType = GxPrim_TriangleStrip;
  batch.m_start = 0;
  batch.m_count = liquid->m_indexCount;
  batch.m_minIndex = 0;
  batch.m_maxIndex = LIQUID_VERTEX_COUNT - 1;
  // Only magma uses a texture matrix here; the push and the state are undone after the draw, so
  // the next layer starts from pass-through.
  if (kind == LQ_MAGMA) {
    GxXformPushSet(GxXform_Tex0, NQuorrel::C44Matrix());
    GxRsSet(GxRs_TexTransform0, int32_t(GxTS_Transform));
  }
  GxPrimDrawBatch(&batch);
  if (kind == LQ_MAGMA) {
    GxRsSet(GxRs_TexTransform0, int32_t(GxTS_PassThru));
    GxXformPop(GxXform_Tex0);
  }
}

}  // namespace

void LiquidRampsFrameStart() {
  s_oceanRampMarked = false;
  s_waterRampMarked = false;
}

void ChunkLiquidRender(CChunkLiquid* liquid, int32_t kind) {
  // Stream buffers mean the pool had none free, so each draw asks again. This comes before the
  // kind test, so slime takes buffers too.
  if (!liquid->m_vertexBuf || GxPoolUsage(GxBufPool(liquid->m_vertexBuf)) == GxPoolUsage_Stream)
    TakeLiquidBuffers(&liquid->m_vertexBuf, &liquid->m_indexBuf);
  if (kind == LQ_OCEAN) {
    MarkRamp(g_oceanColorRamp, &s_oceanRampMarked);
  } else if (kind == LQ_WATER) {
    MarkRamp(g_waterColorRamp, &s_waterRampMarked);
  } else if (kind != LQ_MAGMA) {
    return;
  }
  DrawKind(liquid, uint32_t(kind));
}
