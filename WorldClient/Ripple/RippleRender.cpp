// Ripple drawing: each frame's live ripples by texture, their triangles projected with
// the texture from above, additively blended, in batches the stream buffers hold.
#include <cmath>

#include "Gx/CGxDevice/CGxTex.h"
#include "Gx/GxApi/GxApi.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"
#include "Ripple.h"
#include "RippleInternal.h"
#include "Services/Texture/Texture.h"
#include "Shadow.h"
#include "WorldScene.h"
#include "WorldState.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;
using NQuorrel::CImVector;

namespace {

constexpr uint32_t kVertexBytes = sizeof(SRippleVertex);
// 16-bit indices and the device's stream buffers bound a batch; whole triangles only.
constexpr uint32_t kStreamVertices = Gx_StreamVertexPoolSize / kVertexBytes;
// Both the vertex count and the highest index of a draw go out as uint16_t, so the cap is 65535,
// not 65536. Rounding down to a multiple of three keeps a flush from splitting a triangle across
// two draws; 65535 is 3 * 21845 and needs no rounding.
constexpr uint32_t kBatchLimit = (kStreamVertices < 0xFFFFu ? kStreamVertices : 0xFFFFu) / 3 * 3;

RippleKindList s_kindLists[RIPPLE_KINDS];
uint32_t s_kindCounts[RIPPLE_KINDS];

// White: the same in either colour byte order of the device.
CImVector RippleColor(float alpha) {
  float a = alpha < 1.0f ? alpha * 255.0f : 255.0f;
  return CImVector(255, 255, 255, uint8_t(a > 0.0f ? a : 0.0f));
}

class RippleBatch {
public:
  explicit RippleBatch(CGxTex* texture) : m_texture(texture) {}
  ~RippleBatch() { Flush(); }
  RippleBatch(const RippleBatch&) = delete;
  RippleBatch& operator=(const RippleBatch&) = delete;

  // Reserve must have announced the vertex total before the first Add, because Open sizes the
  // buffers from it. Vertices arrive three a triangle in order, so the index is just the position
  // in the batch.
  void Add(const C3Vector& p, const CImVector& color, const C2Vector& uv) {
    if (!m_vertices) Open();
    m_vertices[m_count] = SRippleVertex{p, C3Vector(0, 0, 1), color, uv};
    m_indices[m_count] = uint16_t(m_count);
    if (++m_count == m_capacity) Flush();
  }
  void Reserve(uint32_t n) { m_remaining = n; }

private:
  void Open() {
    // Were the limit 3000, a reserve of 7002 would open buffers of 3000, 3000 and 1002, as Flush
    // takes the drawn vertices off m_remaining.
    m_capacity = m_remaining < kBatchLimit ? m_remaining : kBatchLimit;
    m_vbuf = GxBufStream(GxPoolTarget_Vertex, kVertexBytes, m_capacity);
    m_ibuf = GxBufStream(GxPoolTarget_Index, 2, m_capacity);
    m_vertices = static_cast<SRippleVertex*>(GxBufLock(m_vbuf));
    m_indices = static_cast<uint16_t*>(GxBufLock(m_ibuf));
  }
  void Flush() {
    if (!m_vertices) return;
    GxBufUnlock(m_vbuf, m_count * kVertexBytes);
    GxBufUnlock(m_ibuf, m_count * 2);
    if (m_count) {
      GxPrimVertexBuf(m_vbuf, GxVBF_PNCT0);
      GxPrimIndexBuf(m_ibuf);
      GxRsSet(GxRs_Texture0, static_cast<void*>(m_texture));
      CGxBatch batch{GxPrim_Triangles, 0, uint16_t(m_count), 0, uint16_t(m_count - 1), 0};
      GxPrimDrawBatch(&batch);
    }
    m_remaining -= m_count;
    // Null marks that no buffers are open: the next Add opens a new pair, and the destructor's
    // Flush after an exactly full batch draws nothing.
    m_vertices = nullptr;
    m_count = 0;
  }

  CGxTex* m_texture;
  CGxBuf* m_vbuf = nullptr;
  CGxBuf* m_ibuf = nullptr;
  SRippleVertex* m_vertices = nullptr;
  uint16_t* m_indices = nullptr;
  uint32_t m_count = 0;
  uint32_t m_capacity = 0;
  uint32_t m_remaining = 0;
};

void DrawKind(uint32_t kind) {
  CGxTex* texture = TextureGetGxTex(g_rippleTextures[kind], 1, nullptr);
  if (!texture) return;
  RippleBatch batch(texture);
  batch.Reserve(s_kindCounts[kind]);
  for (Water0Ripple* r = s_kindLists[kind].Head(); r; r = s_kindLists[kind].Next(r)) {
    const C3Vector& c = r->position;
    CAaBox box(C3Vector(c.x - r->radius, c.y - r->radius, c.z - 1.0f),
               C3Vector(c.x + r->radius, c.y + r->radius, c.z + 1.0f));
    C44Matrix turn;
    turn.Rotate(r->angle, C3Vector(0, 0, 1), true);
    C44Matrix tex, height;
    // The turn reaches the matrix before its shift by 0.5, so the texture spins about the ripple's
    // centre. The last argument, 1, selects world-coordinate input, which the stored vertices are;
    // the height matrix goes unused.
    ShadowComputeTexMatrices(&tex, &height, box, &turn, 0.5f, 1);
    CImVector color = RippleColor(r->alpha);
    for (uint32_t i = 0; i < r->vertices.Count(); ++i) {
      const C3Vector& p = r->vertices[i];
      C3Vector t = p * tex;
      batch.Add(p, color, C2Vector(t.x, t.y));
    }
  }
}

}  // namespace

void RenderWaterRipples() {
  float now = CWorldState::s_curTimeSec, dt = CWorldState::s_tickTimeSec;
  for (Water0Ripple* r = g_liveRipples.Head(); r;) {
    // Fetched first, since a finished ripple is unlinked below and could no longer lead to its
    // successor.
    Water0Ripple* next = g_liveRipples.Next(r);
    if (!RippleAge(r, now, dt)) {
      g_liveRipples.UnlinkNode(r);
    } else {
      s_kindCounts[r->kind] += r->vertices.Count();
      s_kindLists[r->kind].LinkNode(r, BTPL_LINK_BEFORE, nullptr);
    }
    r = next;
  }
  if (s_kindCounts[RIPPLE_SPLASH] || s_kindCounts[RIPPLE_WAKE]) {
    GxRsPush();
    GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Add));
    GxRsSet(GxRs_Fog, 0);
    GxRsSet(GxRs_DepthWrite, 0);
    GxRsSet(GxRs_Culling, 0);
    // The ripple's triangles are the water's own, at equal depth, and the offset separates the two
    // in the depth test.
    GxRsSet(GxRs_PolygonOffset, 3.0518044e-5f);
    // The vertices are world coordinates; the world transform is camera-relative.
    C44Matrix world;
    const C3Vector& camera = WorldSceneCameraPosition();
    world.d0 = -camera.x;
    world.d1 = -camera.y;
    world.d2 = -camera.z;
    GxXformPushSet(GxXform_World, world);
    for (uint32_t k = 0; k < RIPPLE_KINDS; ++k)
      if (s_kindCounts[k]) DrawKind(k);
    GxXformPop(GxXform_World);
    GxRsPop();
  }
  for (uint32_t k = 0; k < RIPPLE_KINDS; ++k) {
    // Runs even when nothing was drawn: ripples over dry ground are linked too, and counts left
    // over would enlarge the next frame's buffers.
    s_kindLists[k].UnlinkAll();
    s_kindCounts[k] = 0;
  }
}
