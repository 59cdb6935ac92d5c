/*
 * Gathers the quads, strings and callbacks of a draw layer and replays them in that order. Quads
 * and callbacks are kept in arrays, while strings go straight into a text batch. The expected
 * sequence is Clear, the Add calls, Finish, then Render; Finish must follow the last AddTexture to
 * group the quads by texture. Render leaves the contents in place, so it can be repeated until the
 * next Clear.
 */
#include "CRenderBatch.h"

#include <algorithm>

#include "Gx/Font/GxuFont.h"
#include "Gx/GxApi/GxApi.h"
#include "SErr.h"

using NQuorrel::C3Vector;

namespace {

const uint16_t kIndices[4] = {0, 1, 2, 3};
const C3Vector kNormal(0.0f, 0.0f, 1.0f);

}  // namespace

CRenderBatch::~CRenderBatch() { Clear(); }

void CRenderBatch::Clear() {
  m_textures.SetCount(0);
  if (m_stringbatch) {
    // The pointer is reset so that the next AddString makes a new batch and a second Clear does
    // not destroy this one again.
    GxuFontDestroyBatch(m_stringbatch);
    m_stringbatch = nullptr;
  }
  m_callbacks.SetCount(0);
  m_count = 0;
}

void CRenderBatch::AddTexture(const CSimpleBatchedTexture& entry) {
  *m_textures.New() = entry;
  ++m_count;
}

void CRenderBatch::AddString(CGxString* string) {
  if (!m_stringbatch) {
    m_stringbatch = GxuFontCreateBatch();
    BRASK_VALIDATE(m_stringbatch, "m_stringbatch");
  }
  GxuFontAddToBatch(m_stringbatch, string);
  ++m_count;
}

void CRenderBatch::AddCallback(RENDERCALLBACK callback, void* param) {
  RENDERCALLBACKNODE* node = m_callbacks.New();
  node->callback = callback;
  node->param = param;
  ++m_count;
}

void CRenderBatch::Finish() {
  uint32_t n = m_textures.Count();
  if (n < 2) return;
  CSimpleBatchedTexture* first = m_textures.Ptr();
  // std::sort is not stable, so overlapping quads in one batch have no dependable drawing order.
  std::sort(first, first + n, [](const CSimpleBatchedTexture& a, const CSimpleBatchedTexture& b) {
    return reinterpret_cast<uintptr_t>(a.texture) < reinterpret_cast<uintptr_t>(b.texture);
  });
}

void CRenderBatch::Render() {
  if (uint32_t n = m_textures.Count()) {
    GxRsPush();
    GxRsSet(GxRs_Lighting, 0);
    GxRsSet(GxRs_Fog, 0);
    GxRsSet(GxRs_DepthTest, 0);
    GxRsSet(GxRs_DepthWrite, 0);
    CGxTex* bound = nullptr;
    for (uint32_t i = 0; i < n; ++i) {
      const CSimpleBatchedTexture& q = m_textures[i];
      if (q.texture != bound) {
        GxRsSet(GxRs_Texture0, static_cast<void*>(q.texture));
        bound = q.texture;
      }
      // A tinted quad needs blending to show the colour's alpha.
      uint32_t blend = q.colors && q.blendMode < uint32_t(GxBlend_Alpha) ? uint32_t(GxBlend_Alpha) : q.blendMode;
      GxRsSet(GxRs_BlendingMode, int32_t(blend));
      // A stride of 0 gives the four vertices the same normal.
      GxPrimLockVertexPtrs(4, q.positions, 12, &kNormal, 0, q.colors, q.colorStride, nullptr, 0, q.texCoords, 8,
                           nullptr, 0);
      GxPrimDrawElements(GxPrim_TriangleStrip, 4, kIndices);
      GxPrimUnlockVertexPtrs();
    }
    // Restores the render state before strings and callbacks draw.
    GxRsPop();
  }
  if (m_stringbatch) GxuFontRenderBatch(m_stringbatch);
  for (uint32_t i = 0; i < m_callbacks.Count(); ++i) m_callbacks[i].callback(m_callbacks[i].param);
}
