/*
 * Draws one group of a map object for each frustum in a list, then its liquid. RenderGroup sets a
 * frustum and hands the group to the exterior or interior routine; both bind vertices and indices
 * through SetGroupBuffers and draw only the batches that BeginBatch accepts. The drawn bits in the
 * batch flags carry over from one frustum to the next, so the numbering has to begin at 0 in each
 * frame. UpdateMaterialColors must have run for the night glow that Emissive reads to be current.
 */
#include "MapObjRender.h"

#include <cmath>

#include "DayNight.h"
#include "Gx/CGxDevice/CGxShader.h"
#include "Gx/GxApi/GxApi.h"
#include "MapObj.h"
#include "MapObjBuffer.h"
#include "MapObjGroup.h"
#include "MapObjLiquidRender.h"
#include "MapOptions.h"
#include "Quorrel/C2Vector.h"
#include "Services/Texture/Texture.h"
#include "WorldState.h"

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

// Opaque white colours for interior groups stored without vertex colours.
TSGrowableArray<CImVector> s_whiteColors;

// The reader chose strips when the map draws them and the group has them.
bool StripsDrawn(const CMapObjGroup* group) { return group->m_stripIndices; }

// This must follow the same choice as the index array that is bound, because the count both sizes
// the index block and bounds the batches' ranges.
uint32_t GroupIndexCount(const CMapObjGroup* group) {
  return StripsDrawn(group) ? group->m_stripIndexCount : group->m_indexCount;
}

void SetRs(EGxRenderState which, int32_t value) { GxRsSet(which, value); }

bool ShaderLoaded(uint32_t which) { return g_mapObjShaders[which] && g_mapObjShaders[which]->m_valid; }

// Which of the module's pixel shaders may be used for this draw.
struct ShaderUse {
  bool overbright, specular, trans;
  ShaderUse() {
    bool shaders = (CWorldState::s_enables & CWorldState::Enable_PixelShaders) != 0;
    overbright = shaders && g_mapOptions.mapObjOverbright && ShaderLoaded(MAPOBJ_SHADER_OVERBRIGHT);
    specular =
        shaders && (CWorldState::s_enables & CWorldState::Enable_Specular) && ShaderLoaded(MAPOBJ_SHADER_SPECULAR);
    // Both transition shaders are required together, since the material picks between them batch
    // by batch.
    trans = shaders && ShaderLoaded(MAPOBJ_SHADER_TRANSDIFFUSE) && ShaderLoaded(MAPOBJ_SHADER_TRANSSPECULAR);
  }
};

void SetShader(uint32_t which) { GxRsSet(GxRs_PixelShader, static_cast<void*>(g_mapObjShaders[which])); }
void ClearShader() { GxRsSet(GxRs_PixelShader, static_cast<void*>(nullptr)); }

// Specular shaders take an opaque white highlight of shininess 14.
void SetSpecular(uint32_t which) {
  SetShader(which);
  GxRsSet(GxRs_MatSpecular, CImVector(255, 255, 255, 255));
  GxRsSet(GxRs_MatSpecularExp, 14.0f);
}
void ClearSpecular() {
  ClearShader();
  GxRsSet(GxRs_MatSpecular, CImVector());
  GxRsSet(GxRs_MatSpecularExp, 0.0f);
}

// A block of the buffer list for the group's data, refilled when its buffer was lost;
// false when the list has no room (or was never created).
bool TakeBlock(VBBList* list, VBBList::Block** block, uint32_t itemSize, uint32_t count) {
  // The pointer is the group's own field, so a block once obtained is used again at later draws;
  // the second test catches an Alloc that gave nothing.
  if (!*block && list->Pool()) list->Alloc(block, itemSize, count);
  if (!*block) return false;
  (*block)->m_timer = 30.0f;
  return true;
}

int32_t Blend(const MOMATERIAL& material) {
  return material.blendMode < uint32_t(GxBlends_Last) ? int32_t(material.blendMode) : int32_t(GxBlend_Opaque);
}

CImVector Emissive(const MOMATERIAL& material) {
  if (!(material.flags & MOMT_NIGHT_GLOW)) return CImVector();
  // The lowest byte is the first argument: 0x00102030 passes 0x30, 0x20, 0x10, 0.
  uint32_t c = material.frameColor1;
  return CImVector(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24));
}

// The common batch step: the frame's mark, the box, the material and its texture.
// Null when the batch is not drawn now.
const MOMATERIAL* BeginBatch(CMapObj* mapObj, CMapObjGroup* group, MOBATCH& batch, uint32_t frustumIndex) {
  // Frustum 0 clears last frame's mark but keeps the file's low nibble (0xF1 becomes 0x01). A
  // culled batch stays unmarked, so a later frustum can still draw it; a marked one is not drawn
  // twice, which would show in blended materials.
  if (frustumIndex == 0) batch.flags &= uint8_t(~MOBA_DRAWN_MASK);
  if ((batch.flags & MOBA_DRAWN_MASK) || CMapObj::IsBatchCulled(&batch)) return nullptr;
  // The mark is set before the checks below, so a batch that fails them, or has no texture yet, is
  // not tried again for this frame's later frustums.
  batch.flags |= MOBA_DRAWN_MASK;
  uint32_t indexCount = GroupIndexCount(group);
  // The sum is taken in 64 bits because in 32 bits 0xFFFFFFFE + 4 would wrap to 2 and pass.
  // maxIndex is inclusive: with 100 vertices, 99 passes and 100 is refused.
  if (batch.materialId >= mapObj->m_materialCount || uint64_t(batch.firstIndex) + batch.indexCount > indexCount ||
      batch.minIndex > batch.maxIndex || batch.maxIndex >= group->m_vertexCount)
    return nullptr;
  const MOMATERIAL& material = mapObj->m_materialList[batch.materialId];
  // The table has two entries per material and the first is used here, so material 3 reads entry
  // 6.
  HTEXTURE handle = mapObj->m_materialTextures ? mapObj->m_materialTextures[batch.materialId * 2] : nullptr;
  CGxTex* texture = handle ? TextureGetGxTex(handle, 0, nullptr) : nullptr;
  if (!texture) return nullptr;
  CGxTexFlags flags;
  // Wrapping belongs to the texture, not to the material, so it is set again for each batch;
  // reading the flags first keeps the others unchanged.
  GxTexGetFlags(texture, &flags);
  flags.m_wrapU = (material.flags & MOMT_CLAMP_U) ? 0 : 1;
  flags.m_wrapV = (material.flags & MOMT_CLAMP_V) ? 0 : 1;
  GxTexSetFlags(texture, flags);
  GxRsSet(GxRs_Texture0, static_cast<void*>(texture));
  return &material;
}

void Draw(const CMapObjGroup* group, const MOBATCH& batch) {
  CGxBatch b = CMapObj::MakeBatch(&batch, StripsDrawn(group));
  GxPrimDrawBatch(&b);
}

}  // namespace

CGxBatch CMapObj::MakeBatch(const MOBATCH* batch, bool strips) {
  CGxBatch b{};
  // Strips need both the caller's choice and the batch's own bit; a batch without the bit is drawn
  // as a triangle list from whichever index array is bound.
  b.m_primType = strips && (batch->flags & MOBA_STRIP) ? GxPrim_TriangleStrip : GxPrim_Triangles;
  b.m_start = batch->firstIndex;
  b.m_count = batch->indexCount;
  b.m_minIndex = batch->minIndex;
  b.m_maxIndex = batch->maxIndex;
  return b;
}

bool CMapObj::IsBatchCulled(const MOBATCH* batch) {
  // The first three floats are the minimum corner and the last three the maximum, in the object's
  // space. The current frustum must already have been brought into that space, as RenderGroup
  // does.
  const NQuorrel::CAaBox box(C3Vector(batch->bbox[0], batch->bbox[1], batch->bbox[2]),
                             C3Vector(batch->bbox[3], batch->bbox[4], batch->bbox[5]));
  return WorldSceneCullBox(box);
}

bool CMapObj::SetGroupBuffers(CMapObjGroup* group, uint32_t vertexFormat) {
  uint32_t count = group->m_vertexCount;
  uint32_t indexCount = GroupIndexCount(group);
  if (!count || !indexCount) return false;
  // The format only sizes a newly taken block, and a kept block is reused as it is, so a group has
  // to be drawn with the same format each time. If only the index block is refused, the vertex
  // block stays with the group and this draw uses the plain arrays.
  if (TakeBlock(MapObjVertexBufferList(), &group->m_vertexVB, GxVertexFormatSize(vertexFormat), count) &&
      TakeBlock(MapObjIndexBufferList(), &group->m_indexVB, 2, indexCount)) {
    CGxBuf* vertexBuf = group->m_vertexVB->m_buffer;
    CGxBuf* indexBuf = group->m_indexVB->m_buffer;
    if (!GxBufValid(vertexBuf)) group->FillVertexBuffer();
    if (!GxBufValid(indexBuf)) group->FillIndexBuffer();
    GX_ASSERTT(GxBufSize(vertexBuf) == group->m_vertexBufferSize,
               "GxBufSize(group->vertexVB->buf) == group->vertexDataSize");
    GX_ASSERTT(GxBufSize(indexBuf) == group->m_indexBufferSize,
               "GxBufSize(group->indexVB->buf) == group->indexDataSize");
    GxPrimVertexBuf(vertexBuf, vertexFormat);
    GxPrimIndexBuf(indexBuf);
    return true;
  }
  // No room in the lists: the group's own arrays for this draw.
  const C3Vector* positions = reinterpret_cast<const C3Vector*>(group->m_vertexList);
  const C3Vector* normals = reinterpret_cast<const C3Vector*>(group->m_normalList);
  const NQuorrel::C2Vector* texCoords = reinterpret_cast<const NQuorrel::C2Vector*>(group->m_texCoordList);
  const CImVector* colors = nullptr;
  if (vertexFormat == MAPOBJ_INTERIOR_FORMAT) {
    // Stored colours are used only when they cover every vertex; a shorter list would be read past
    // its end.
    if (group->m_colorVertexList && group->m_colorVertexCount >= count) {
      colors = reinterpret_cast<const CImVector*>(group->m_colorVertexList);
    } else {
      // The white array only grows, and only its new part is written: going from 100 to 250
      // entries fills 100 to 249.
      if (s_whiteColors.Count() < count) {
        uint32_t from = s_whiteColors.Count();
        s_whiteColors.SetCount(count);
        for (uint32_t i = from; i < count; ++i) s_whiteColors[i] = CImVector(255, 255, 255, 255);
      }
      // The pointer is taken after the growth, which may have moved the array.
      colors = s_whiteColors.Ptr();
    }
  }
  GxPrimVertexPtr(count, positions, sizeof(MOVEC3), normals, sizeof(MOVEC3), colors, colors ? sizeof(CImVector) : 0,
                  texCoords, sizeof(MOVEC2), nullptr, 0);
  const MOINDEX* indices = StripsDrawn(group) ? group->m_stripIndexList : group->m_indexList;
  GxPrimIndexPtr(indexCount, reinterpret_cast<const uint16_t*>(indices));
  return true;
}

void CMapObj::RenderGroup(uint32_t groupIndex, uint32_t liquidParity, const NQuorrel::C44Matrix& invWorld,
                          const CWFrustumList& frustums) {
  // Groups are read asynchronously: one the walk reported before its file arrived
  // waits for a later frame.
  CMapObjGroup* group = GetGroup(groupIndex);
  if (!group || !group->m_loaded) return;
  uint32_t number = 0;
  // The number tells BeginBatch which pass is the frame's first. An empty list draws no batches,
  // yet the liquid below is still considered.
  for (CWFrustum* f = frustums.Head(); f; f = frustums.Next(f), ++number) {
    WorldSceneSetFrustum(*f);
    // The transform works on the frustum just set, so the two calls cannot change places; the
    // batch boxes are tested in the object's space.
    WorldSceneTransformFrustum(invWorld);
    if (group->m_flags & (MOGP_EXTERIOR | MOGP_EXTERIOR_LIT))
      RenderGroupExterior(group, number);
    else
      RenderGroupInterior(group, number);
  }
  // Liquid is drawn once, after the loop, however many frustums saw the group.
  if ((group->m_flags & MOGP_LIQUID) && (CWorldState::s_enables & CWorldState::Enable_Water)) {
    MapObjSetLiquidParity(liquidParity != 0);
    RenderGroupLiquid(group);
  }
}

void CMapObj::RenderGroupExterior(CMapObjGroup* group, uint32_t frustumIndex) {
  GX_ASSERTT(group, "group");
  // An exterior group listing transition or interior batches (file data) draws them
  // all as exterior batches.
  GxRsPush();
  const ShaderUse use;
  // A group without vertices or indices skips the loop but still reaches the pop, which keeps the
  // state stack balanced.
  if (SetGroupBuffers(group, MAPOBJ_EXTERIOR_FORMAT)) {
    for (uint32_t i = 0; i < group->m_batchCount; ++i) {
      MOBATCH& batch = group->m_batchList[i];
      const MOMATERIAL* material = BeginBatch(this, group, batch, frustumIndex);
      if (!material) continue;
      SetRs(GxRs_Lighting, (material->flags & MOMT_UNLIT) ? 0 : 1);
      SetRs(GxRs_Fog, (material->flags & MOMT_UNFOGGED) ? 0 : 1);
      SetRs(GxRs_Culling, (material->flags & MOMT_TWO_SIDED) ? 0 : 1);
      GxRsSet(GxRs_MatEmissive, Emissive(*material));
      SetRs(GxRs_BlendingMode, Blend(*material));
      // Other shaders have no exterior form: drawn without a pixel shader.
      bool specular = material->shader == 1 && use.specular;
      if (specular) SetSpecular(MAPOBJ_SHADER_SPECULAR);
      Draw(group, batch);
      // Cleared at once, because the next batch sets a shader only if it is specular itself.
      if (specular) ClearSpecular();
    }
  }
  GxRsPop();
}

void CMapObj::RenderGroupInterior(CMapObjGroup* group, uint32_t frustumIndex) {
  GX_ASSERTT(group, "group");
  GxRsPush();
  const ShaderUse use;
  if (SetGroupBuffers(group, MAPOBJ_INTERIOR_FORMAT)) {
    const uint32_t trans = group->m_transBatchCount;
    // The batch list is ordered by kind. With 2 transition and 3 interior batches, 0 and 1 are
    // transition, 2 to 4 interior, and those from 5 on are lit like exterior ones. The position
    // decides the lighting here, not MOMT_UNLIT.
    const uint32_t interior = trans + group->m_intBatchCount;
    for (uint32_t i = 0; i < group->m_batchCount; ++i) {
      MOBATCH& batch = group->m_batchList[i];
      const MOMATERIAL* material = BeginBatch(this, group, batch, frustumIndex);
      if (!material) continue;
      SetRs(GxRs_Fog, (material->flags & MOMT_UNFOGGED) ? 0 : 1);
      SetRs(GxRs_Culling, (material->flags & MOMT_TWO_SIDED) ? 0 : 1);
      GxRsSet(GxRs_MatEmissive, Emissive(*material));
      if (i < trans) {
        // The lit colour weighted by the vertex alpha, then the vertex colour by its
        // complement.
        if (use.trans)
          SetShader(material->shader == 1 ? MAPOBJ_SHADER_TRANSSPECULAR : MAPOBJ_SHADER_TRANSDIFFUSE);
        else
          ClearShader();
        // The lit pass goes first because the second is added onto it. At vertex alpha 64 the lit
        // colour counts for about a quarter and the vertex colour for about three quarters.
        SetRs(GxRs_Lighting, 1);
        SetRs(GxRs_BlendingMode, GxBlend_SrcAlphaOpaque);
        Draw(group, batch);
        SetRs(GxRs_Lighting, 0);
        SetRs(GxRs_BlendingMode, GxBlend_InvSrcAlphaAdd);
        Draw(group, batch);
      } else if (i < interior) {
        SetRs(GxRs_BlendingMode, Blend(*material));
        SetRs(GxRs_Lighting, 0);
        if (use.overbright)
          SetShader(MAPOBJ_SHADER_OVERBRIGHT);
        else
          ClearShader();
        Draw(group, batch);
        // Only level 1 adds this pass; 0 and 2 stop after the unlit draw.
        if (g_mapOptions.mapObjLightLod == 1) {
          // Again for the group's local lights, added without depth writes. Shaders past
          // metal have no such pass of their own: drawn without a pixel shader.
          SetRs(GxRs_Lighting, 1);
          // Light 0 is off during this pass, so that only the other lights are added.
          GxLightEnable(0, 0);
          bool specular = use.specular && (material->shader == 1 || material->shader == 2);
          if (specular)
            SetSpecular(material->shader == 1 ? MAPOBJ_SHADER_SPECULAR : MAPOBJ_SHADER_METAL);
          else
            ClearShader();
          SetRs(GxRs_BlendingMode, GxBlend_NoAlphaAdd);
          SetRs(GxRs_DepthWrite, 0);
          Draw(group, batch);
          if (specular) ClearSpecular();
          // Depth writes and light 0 are restored here because no later batch sets them itself.
          SetRs(GxRs_DepthWrite, 1);
          GxLightEnable(0, 1);
        }
      } else {
        SetRs(GxRs_BlendingMode, Blend(*material));
        SetRs(GxRs_Lighting, 1);
        // An earlier transition or interior batch may have left its shader bound.
        ClearShader();
        Draw(group, batch);
      }
    }
  }
  GxRsPop();
}

void CMapObj::UpdateMaterialColors() {
  // With the default rounding to even, a factor of 1 gives 254.5 and so 254, 0.5 gives 127, and 0
  // gives -0.5 and so 0.
  const int32_t k = int32_t(std::nearbyint(DayNightGetState()->nightFactor * 255.0f - 0.5f));
  auto scale = [k](uint32_t colour, uint32_t shift) {
    // A channel of 200 with k = 127 becomes 25400 / 256 = 99. The clamp keeps a factor outside 0
    // to 1 from spilling into neighbouring channels.
    int32_t v = int32_t((colour >> shift) & 0xFF) * k / 256;
    return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v) << shift;
  };
  for (uint32_t i = 0; i < m_materialCount; ++i) {
    MOMATERIAL& m = m_materialList[i];
    // Scaling starts from color1 each time, so repeated calls do not darken the result; the top
    // byte ends as zero.
    if (m.flags & MOMT_NIGHT_GLOW) m.frameColor1 = scale(m.color1, 0) | scale(m.color1, 8) | scale(m.color1, 16);
  }
}
