// A ribbon's draw: the live edges and the head as one strip, once per texture layer.
#include "Gx/GxApi/GxApi.h"
#include "Services/Effects/RibbonEmitter.h"
#include "Services/Texture/Texture.h"

using NQuorrel::C2Vector;
using NQuorrel::C44Matrix;

int32_t CRibbonEmitter::Render() {
  // Also a ribbon that was never made: its ring is empty.
  if (IsEmpty()) return 0;
  C44Matrix world;
  world.Translate(-m_origin);
  GxXformPushSet(GxXform_World, world);
  uint32_t n = m_edges.Count();
  const CRibbonVertex* v = m_vertices.Ptr();
  GxPrimLockVertexPtrs(2 * n, &v->pos, sizeof(CRibbonVertex), nullptr, 0, &m_color, 0, nullptr, 0,
                       reinterpret_cast<const C2Vector*>(&v->u), sizeof(CRibbonVertex), nullptr, 0);
  GxPrimLockIndexPtr(GxPrim_TriangleStrip, 2 * LiveEdges() + 2, &m_indices[2 * m_readPos]);
  for (uint32_t i = 0; i < m_materials.Count(); ++i) {
    const CRibbonMat& mat = m_materials[i];
    GxRsPush();
    GxRsSet(GxRs_Lighting, int32_t(mat.lit));
    GxRsSet(GxRs_Fog, int32_t(mat.fogged));
    GxRsSet(GxRs_DepthTest, int32_t(mat.depthTest));
    GxRsSet(GxRs_DepthWrite, int32_t(mat.depthWrite));
    GxRsSet(GxRs_Culling, int32_t(mat.cull));
    GxRsSet(GxRs_BlendingMode, int32_t(mat.blendMode));
    // A layer whose texture the model file could not name draws untextured.
    CGxTex* tex = m_textures[i] ? TextureGetGxTex(m_textures[i], 1, nullptr) : nullptr;
    GxRsSet(GxRs_Texture0, static_cast<void*>(tex));
    GxPrimDrawLockedElements();
    GxRsPop();
  }
  GxPrimUnlockIndexPtr();
  GxPrimUnlockVertexPtrs();
  GxXformPop(GxXform_World);
  return 1;
}
