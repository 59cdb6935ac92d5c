/*
 * Draws one terrain chunk: Render settles which mesh the chunk's buffers must hold, refills them
 * when that changed or the contents are invalid, then hands a batch to one of the drawing paths.
 * RenderLayers picks among the one-pass shader, the combined fixed-function pass and a pass per
 * layer, and every path that cannot texture the chunk ends in RenderUntextured. The paths share
 * the buffers Render has bound and the global Gx render states, so each undoes its texture
 * generation, transforms and shader before it returns. The index scratch array is shared by all
 * chunks and used only within one refill.
 */
#include "MapChunkRender.h"

// Before the map headers: their macros share names with the tile format's enumerators.
#include "MapChunkFormat.h"

#include <cstddef>
#include <cstring>

#include "ChunkLayer.h"
#include "Gx/CGxDevice/CGxShader.h"
#include "Gx/GxApi/GxApi.h"
#include "MapChunk.h"
#include "MapChunkBuf.h"
#include "MapChunkRenderCombined.h"
#include "MapChunkTexMatrix.h"
#include "MapLod.h"
#include "MapState.h"
#include "SErr.h"
#include "Services/Texture/Texture.h"
#include "WorldSceneView.h"
#include "WorldState.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::C4Vector;
using NQuorrel::CImVector;

namespace {

// The interleaved layout that GxVBF_PN is bound with; both vertex fills write it straight into the
// locked buffer.
struct SChunkGxVertex {
  C3Vector position;
  C3Vector normal;
};
// Unlock sizes are counted in CHUNK_VERTEX_BYTES, so padding or another field here would leave the
// end of the mesh out of the upload.
static_assert(sizeof(SChunkGxVertex) == CHUNK_VERTEX_BYTES);

const CImVector kWhite = {0xFF, 0xFF, 0xFF, 0xFF};
const CImVector kNoSpecular = {0, 0, 0, 0};
constexpr float kSpecularPower = 20.0f;

// The index builder's output for stitched and holed chunks.
uint16_t s_indexScratch[CHUNK_INDEX_COUNT];

// Null for a missing layer as well as for a missing texture handle, so callers need only one test
// before they read the layer's fields.
CGxTex* LayerTexture(const CChunkLayer* layer) {
  return layer && layer->m_texture ? TextureGetGxTex(layer->m_texture, 0, nullptr) : nullptr;
}

// Relies on the per-unit states being consecutive enumerators: Unit(GxRs_Texture0, 1) is the state
// right after GxRs_Texture0. TexXform counts the same way.
EGxRenderState Unit(EGxRenderState first, uint32_t unit) { return EGxRenderState(uint32_t(first) + unit); }

EGxXform TexXform(uint32_t unit) { return EGxXform(uint32_t(GxXform_Tex0) + unit); }

bool ShaderLoaded(const CGxPixelShader* shader) { return shader && shader->m_valid; }

}  // namespace

// A chunk without a header counts as having no holes, so it can still use the shared mesh of its
// level.
uint16_t CMapChunk::Holes() const {
  if (!m_header) return 0;
  // The header sits in the tile's bytes at whatever alignment the file gave it.
  uint16_t holes;
  std::memcpy(&holes, reinterpret_cast<const uint8_t*>(m_header) + offsetof(SMChunk, holes), 2);
  return holes;
}

// Worked example: a chunk at level 1 whose neighbours 0 and 2 are at level 2 and the others at
// level 1 gets key 0x10202 and neighbourMask 0x00020002. A missing neighbour, or one at the same
// or a lower level, adds nothing. Each level has four bits in the key, so levels must stay below
// 16 or neighbours would run into each other.
CHUNKBUFFERKEY MapChunkBufferKey(const CMapChunk* chunk, uint32_t enables) {
  uint32_t lod = uint32_t(chunk->m_lod);
  CHUNKBUFFERKEY out = {lod << 16, 0};
  // With terrain level of detail off the neighbours are left out, so only holes can still call for
  // a batch of the chunk's own.
  if (!(enables & CWorldState::Enable_TerrainLod)) return out;
  for (uint32_t i = 0; i < 4; ++i) {
    const CMapChunk* neighbour = chunk->m_neighbours[i];
    if (!neighbour || uint32_t(neighbour->m_lod) <= lod) continue;
    out.key += uint32_t(neighbour->m_lod) << (4 * i);
    out.neighbourMask += uint32_t(neighbour->m_lod) << (8 * i);
  }
  return out;
}

ETerrainShading MapChunkTerrainShading() {
  if (CMapState::s_enableSpecularTerrain) return TerrainShading_Specular;
  if (CMapState::s_enableTerrainShader) return TerrainShading_Pixel;
  return TerrainShading_Fixed;
}

// A null result sends RenderLayers to fixed-function passes even in a pixel-shading mode. The
// parameter is handed out only along with a loaded shader, and may itself be null, which the
// caller tests.
CGxPixelShader* MapChunkMultiPassShader(ETerrainShading mode, CGxShaderParam** layerMask) {
  int32_t index = mode == TerrainShading_Specular ? MAP_SHADER_TERRAINP_S : MAP_SHADER_TERRAINP;
  *layerMask = nullptr;
  if (mode == TerrainShading_Fixed || !ShaderLoaded(CMapState::s_terrainShaders[index])) return nullptr;
  *layerMask = CMapState::s_layerMaskParams[index];
  return CMapState::s_terrainShaders[index];
}

CGxPixelShader* MapChunkOnePassShader(ETerrainShading mode, uint32_t layerCount) {
  if (mode == TerrainShading_Fixed || layerCount < 1 || layerCount > MAP_CHUNK_MAX_LAYERS) return nullptr;
  int32_t first = mode == TerrainShading_Specular ? MAP_SHADER_TERRAIN1_S : MAP_SHADER_TERRAIN1;
  // The one-pass shaders sit one after another by layer count, so three layers take the entry at
  // first + 2.
  CGxPixelShader* shader = CMapState::s_terrainShaders[first + int32_t(layerCount) - 1];
  return ShaderLoaded(shader) ? shader : nullptr;
}

const C4Vector& MapChunkLayerMask(uint32_t layer) {
  static const C4Vector s_masks[MAP_CHUNK_MAX_LAYERS] = {
      C4Vector(0.0f, 0.0f, 0.0f, 0.0f),
      C4Vector(1.0f, 0.0f, 0.0f, 0.0f),
      C4Vector(0.0f, 1.0f, 0.0f, 0.0f),
      C4Vector(0.0f, 0.0f, 1.0f, 0.0f),
  };
  // The mask wraps any index into the table, so the reference is always to a valid entry; layer 2
  // gives (0, 1, 0, 0).
  return s_masks[layer & 3];
}

// The order matters: buffers first, then the key check that may invalidate them, then the refill,
// and only then the binding and the draw.
void CMapChunk::Render(bool untextured) {
  CHUNKBUFFERKEY key = MapChunkBufferKey(this, CWorldState::s_enables);
  // A stream buffer is shared with others, so its contents are not relied on from one draw to the
  // next: a chunk holding one asks again on each draw, and moves to a pooled pair once one is
  // free.
  if (!m_vtxBuf || GxPoolUsage(GxBufPool(m_vtxBuf)) == GxPoolUsage_Stream) AcquireChunkBuffers(&m_vtxBuf, &m_idxBuf);
  // A changed level or neighbour makes both halves stale; they are invalidated together because
  // the indices only fit the vertex order they were built with.
  if (key.key != m_bufferKey) {
    GxBufInvalidate(m_vtxBuf);
    GxBufInvalidate(m_idxBuf);
    m_bufferKey = key.key;
  }
  GX_ASSERTT((GxBufValid(m_vtxBuf) ^ GxBufValid(m_idxBuf)) == 0, "(GxBufValid(m_vtxBuf) ^ GxBufValid(m_idxBuf)) == 0");
  uint32_t holes = Holes();
  // The ready-made mesh of a level knows nothing of holes or of neighbours at a higher level, so
  // either one needs indices built for this chunk.
  bool ownBatch = (key.key & CHUNK_KEY_NEIGHBOUR_MASK) != 0 || holes != 0;
  if (!GxBufValid(m_vtxBuf)) {
    if (!ownBatch) {
      FillVertexBufferLod();
      FillIndexBufferLod();
    } else {
      // The index builder writes through a global pointer: it is aimed at the scratch array, the
      // distance it moved is the index count, and it is cleared so that no later build writes here
      // by accident.
      MapLodSetPrimPtr(s_indexScratch);
      BuildLodIndices(0, uint32_t(m_lod), key.neighbourMask, holes, 4, 4);
      uint32_t count = uint32_t(MapLodPrimPtr() - s_indexScratch);
      MapLodSetPrimPtr(nullptr);
      FillVertexBuffer();
      FillIndexBuffer(s_indexScratch, count);
    }
  }
  // m_batch stays from the last refill, so it is still right on draws where the buffers were valid
  // and nothing was rebuilt.
  const CGxBatch* batch = ownBatch ? &m_batch : &ChunkLod(uint32_t(m_lod)).batch;
  // A chunk that is all holes has nothing to draw.
  if (!batch->m_count) return;
  GxPrimVertexBuf(m_vtxBuf, GxVBF_PN);
  GxPrimIndexBuf(m_idxBuf);
  if (untextured) {
    RenderUntextured(batch);
  } else {
    RenderLayers(batch);
  }
}

// Packs only the vertices the level uses, in the order of its vertexMap, which is the numbering
// the level's shared indices expect. It must therefore be paired with FillIndexBufferLod, not with
// FillIndexBuffer.
void CMapChunk::FillVertexBufferLod() {
  const CHUNKLOD& lod = ChunkLod(uint32_t(m_lod));
  auto* out = static_cast<SChunkGxVertex*>(GxBufLock(m_vtxBuf));
  for (uint32_t slot = 0; slot < lod.vertexCount; ++slot) {
    out[slot].position = m_vertices[lod.vertexMap[slot]];
    out[slot].normal = m_normals[lod.vertexMap[slot]];
  }
  GxBufUnlock(m_vtxBuf, lod.vertexCount * CHUNK_VERTEX_BYTES);
}

void CMapChunk::FillIndexBufferLod() {
  const CHUNKLOD& lod = ChunkLod(uint32_t(m_lod));
  GxBufData(m_idxBuf, lod.indices, lod.indexCount * 2, 0);
}

// Writes all vertices in the chunk's own order, without a level's remapping, to go with the
// indices built for this chunk.
void CMapChunk::FillVertexBuffer() {
  auto* out = static_cast<SChunkGxVertex*>(GxBufLock(m_vtxBuf));
  for (uint32_t i = 0; i < MAP_CHUNK_VERTEX_COUNT; ++i) {
    out[i].position = m_vertices[i];
    out[i].normal = m_normals[i];
  }
  GxBufUnlock(m_vtxBuf, MAP_CHUNK_VERTEX_COUNT * CHUNK_VERTEX_BYTES);
}

// Uploads the built indices and describes them in m_batch, whose smallest and largest index bound
// the vertices the draw touches.
void CMapChunk::FillIndexBuffer(const uint16_t* indices, uint32_t count) {
  uint32_t bytes = count * 2;
  // The byte limit keeps the count within the batch's 16 bits: 65535 indices are 131070 bytes and
  // pass, 65536 are 131072 and fail.
  GX_ASSERTT(bytes <= 0x1FFFF, "count < 0x10000");
  GxBufData(m_idxBuf, indices, bytes, 0);
  GxBufSetValid(m_idxBuf);
  uint16_t minIndex = 0xFFFF, maxIndex = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (indices[i] < minIndex) minIndex = indices[i];
    if (indices[i] > maxIndex) maxIndex = indices[i];
  }
  // With no indices the search leaves 0xFFFF as the minimum, above the maximum of 0; this makes it
  // an empty but ordered range. Render then skips the draw on the zero count.
  if (!count) minIndex = 0;
  m_batch = CGxBatch{};
  m_batch.m_primType = GxPrim_Triangles;
  m_batch.m_start = 0;
  m_batch.m_count = uint16_t(count);
  m_batch.m_minIndex = minIndex;
  m_batch.m_maxIndex = maxIndex;
}

void CMapChunk::RenderLayers(const CGxBatch* batch) {
  // At or beyond the fog's end the layers are not worth their passes, and a chunk without layers
  // has none to draw.
  if (!m_nLayers || m_distance >= CWorldState::s_fogEnd) {
    RenderUntextured(batch);
    return;
  }
  ETerrainShading mode = MapChunkTerrainShading();
  bool unlit = false;
  for (uint32_t i = 0; i < m_nLayers; ++i)
    unlit |= m_layerList[i] && (m_layerList[i]->m_flags & CHUNK_LAYER_FLAG_UNLIT);
  if (!unlit && mode != TerrainShading_Fixed) {
    CGxPixelShader* onePass = MapChunkOnePassShader(mode, m_nLayers);
    // One unit per layer plus one for the combined alpha texture: four layers need five units. A
    // device with fewer goes on to the passes below.
    if (onePass && GxCaps().m_numTmus >= m_nLayers + 1) {
      RenderLayersShader(batch, onePass);
      return;
    }
  }
  // The layer passes and the shadow pass in one where the device's units allow it: the
  // same pixels at a fraction of the fill. A layer drawn without lighting keeps the passes.
  if (!unlit && mode == TerrainShading_Fixed && MapChunkRenderCombined(this, batch)) return;

  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Opaque));
  GxRsSet(GxRs_ColorOp0, int32_t(GxTexBlend_Modulate));
  const C3Vector& camera = g_worldSceneView.cameraPos;
  C44Matrix detail = MapChunkTexMatrix(this, camera, 1.0f);
  // The base matrix stays on the stack for the whole loop; animated layers push a copy of their
  // own above it.
  GxXformPushSet(GxXform_Tex0, detail);
  GxXformPushSet(TexXform(1), MapChunkTexMatrix(this, camera, CHUNK_ALPHA_SCALE));
  GxRsSet(GxRs_TexGen0, int32_t(GxTexGen_EyeLinearView));
  GxRsSet(Unit(GxRs_TexGen0, 1), int32_t(GxTexGen_EyeLinearView));
  GxRsSet(GxRs_TexTransform0, int32_t(GxTS_Transform));
  GxRsSet(Unit(GxRs_TexTransform0, 1), int32_t(GxTS_Transform));
  CGxShaderParam* layerMask = nullptr;
  CGxPixelShader* shader = MapChunkMultiPassShader(mode, &layerMask);
  if (shader) {
    // Bound once for all the layers, since the shader branch of the loop leaves unit 1 alone and
    // changes only the mask.
    GxRsSet(Unit(GxRs_Texture0, 1), static_cast<void*>(m_shaderGxTexture));
    GxRsSet(GxRs_PixelShader, static_cast<void*>(shader));
    if (mode == TerrainShading_Specular) {
      GxRsSet(GxRs_MatSpecular, kWhite);
      GxRsSet(GxRs_MatSpecularExp, kSpecularPower);
    }
  }
  GxRsSet(GxRs_MatDiffuse, kWhite);

  for (uint32_t i = 0; i < m_nLayers; ++i) {
    const CChunkLayer* layer = m_layerList[i];
    CGxTex* texture = LayerTexture(layer);
    // The shader's pass reads its alphas from the chunk's own texture.
    if (!texture || (!shader && layer->m_alphaZero)) continue;
    uint32_t flags = layer->m_flags;
    if (flags & CHUNK_LAYER_FLAG_UNLIT) GxRsSet(GxRs_Lighting, 0);
    if (flags & CHUNK_LAYER_FLAG_ANIMATED) {
      // The scroll goes on a pushed copy that is popped after the draw, so offsets do not add up
      // from layer to layer.
      GxXformPushSet(GxXform_Tex0, detail);
      GxXformTranslate(GxXform_Tex0, MapChunkLayerAnimOffset(this, flags));
    }
    GxRsSet(GxRs_Texture0, static_cast<void*>(texture));
    if (shader) {
      if (layerMask) GxShaderParamSetVector4(shader, layerMask, MapChunkLayerMask(i));
      // The first layer lays down the ground and the others blend over it.
      GxRsSet(GxRs_BlendingMode, int32_t(i == 0 ? GxBlend_Opaque : GxBlend_Alpha));
    } else if (layer->m_alphaTexture) {
      GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
      GxRsSet(Unit(GxRs_ColorOp0, 1), int32_t(GxTexBlend_Modulate));
      GxRsSet(Unit(GxRs_Texture0, 1), static_cast<void*>(layer->m_alphaTexture));
    } else {
      GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Opaque));
      // Unit 1 may still hold the alpha map of the layer before, which would cut into this opaque
      // one.
      GxRsSet(Unit(GxRs_Texture0, 1), static_cast<void*>(nullptr));
    }
    GxPrimDrawBatch(batch);
    if (flags & CHUNK_LAYER_FLAG_UNLIT) GxRsSet(GxRs_Lighting, 1);
    if (flags & CHUNK_LAYER_FLAG_ANIMATED) GxXformPop(GxXform_Tex0);
  }

  if (shader) {
    GxRsSet(GxRs_PixelShader, static_cast<void*>(nullptr));
    if (mode == TerrainShading_Specular) {
      GxRsSet(GxRs_MatSpecular, kNoSpecular);
      GxRsSet(GxRs_MatSpecularExp, 0.0f);
    }
  } else if (m_shadowGxTexture && (CWorldState::s_enables & CWorldState::Enable_TerrainShadows)) {
    // The shadow colour is the day's (a third of its ambient light) as it stands: lit
    // again by the sun it would be a light grey laid over the ground. Its alpha, the
    // day's shadow opacity, lets the ground show through, darkened. The pass's states,
    // lighting among them, go back to what the layers had.
    GxRsPush();
    GxRsSet(GxRs_Lighting, 0);
    GxRsSet(GxRs_MatDiffuse, CWorldState::s_shadowColor);
    GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
    GxRsSet(GxRs_Texture0, static_cast<void*>(CWorldState::s_shadowTexture));
    GxRsSet(Unit(GxRs_ColorOp0, 1), int32_t(GxTexBlend_Modulate));
    GxRsSet(Unit(GxRs_Texture0, 1), static_cast<void*>(m_shadowGxTexture));
    GxPrimDrawBatch(batch);
    GxRsPop();
  }
  // Undoes the set-up made before the loop, with one pop for each push, so that later draws get
  // neither the eye-space coordinates nor the chunk's matrices.
  GxRsSet(Unit(GxRs_Texture0, 1), static_cast<void*>(nullptr));
  GxXformPop(GxXform_Tex0);
  GxXformPop(TexXform(1));
  GxRsSet(GxRs_TexTransform0, int32_t(GxTS_PassThru));
  GxRsSet(Unit(GxRs_TexTransform0, 1), int32_t(GxTS_PassThru));
  GxRsSet(GxRs_TexGen0, int32_t(GxTexGen_Disable));
  GxRsSet(Unit(GxRs_TexGen0, 1), int32_t(GxTexGen_Disable));
}

// Draws all layers at once, for a chunk whose layer count matches the shader. The pixel shader is
// set only after every layer has proved to have a texture, so the fallback has no shader to undo.
void CMapChunk::RenderLayersShader(const CGxBatch* batch, CGxPixelShader* shader) {
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Opaque));
  const C3Vector& camera = g_worldSceneView.cameraPos;
  C44Matrix detail = MapChunkTexMatrix(this, camera, 1.0f);
  bool specular = MapChunkTerrainShading() == TerrainShading_Specular;
  uint32_t n = m_nLayers;
  // Units 0..last-1 take the layers, unit last the combined alpha texture.
  auto unwind = [](uint32_t last) {
    // Counts down without passing below zero in unsigned arithmetic: last = 2 visits units 2, 1
    // and 0. Each visited unit must have had its matrix pushed.
    for (uint32_t unit = last + 1; unit-- > 0;) {
      GxXformPop(TexXform(unit));
      GxRsSet(Unit(GxRs_TexGen0, unit), int32_t(GxTexGen_Disable));
      GxRsSet(Unit(GxRs_TexTransform0, unit), int32_t(GxTS_PassThru));
      GxRsSet(Unit(GxRs_Texture0, unit), static_cast<void*>(nullptr));
    }
  };
  for (uint32_t i = 0; i < n; ++i) {
    const CChunkLayer* layer = m_layerList[i];
    CGxTex* texture = LayerTexture(layer);
    if (!texture) {
      // Units 0..i-1 are set up: take them down again before the plain draw.
      if (i) unwind(i - 1);
      RenderUntextured(batch);
      return;
    }
    GxRsSet(Unit(GxRs_Texture0, i), static_cast<void*>(texture));
    GxRsSet(Unit(GxRs_TexGen0, i), int32_t(GxTexGen_EyeLinearView));
    GxRsSet(Unit(GxRs_TexTransform0, i), int32_t(GxTS_Transform));
    GxXformPushSet(TexXform(i), detail);
    if (layer->m_flags & CHUNK_LAYER_FLAG_ANIMATED)
      GxXformTranslate(TexXform(i), MapChunkLayerAnimOffset(this, layer->m_flags));
  }
  GxRsSet(Unit(GxRs_Texture0, n), static_cast<void*>(m_shaderGxTexture));
  GxXformPushSet(TexXform(n), MapChunkTexMatrix(this, camera, CHUNK_ALPHA_SCALE));
  GxRsSet(Unit(GxRs_TexGen0, n), int32_t(GxTexGen_EyeLinearView));
  GxRsSet(Unit(GxRs_TexTransform0, n), int32_t(GxTS_Transform));
  GxRsSet(GxRs_PixelShader, static_cast<void*>(shader));
  if (specular) {
    GxRsSet(GxRs_MatSpecular, kWhite);
    GxRsSet(GxRs_MatSpecularExp, kSpecularPower);
  }
  GxPrimDrawBatch(batch);
  unwind(n);
  // Later passes of the frame must not inherit the terrain shader.
  GxRsSet(GxRs_PixelShader, static_cast<void*>(nullptr));
  if (specular) {
    GxRsSet(GxRs_MatSpecularExp, 0.0f);
    GxRsSet(GxRs_MatSpecular, kNoSpecular);
  }
}

// The common fallback: lit white ground with no texture. It binds the buffers and clears the
// shader itself, so it does not depend on how far the calling path had got.
void CMapChunk::RenderUntextured(const CGxBatch* batch) {
  GxRsSet(GxRs_MatDiffuse, kWhite);
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Opaque));
  GxRsSet(GxRs_Texture0, static_cast<void*>(nullptr));
  GxRsSet(Unit(GxRs_Texture0, 1), static_cast<void*>(nullptr));
  GxRsSet(GxRs_PixelShader, static_cast<void*>(nullptr));
  GxPrimVertexBuf(m_vtxBuf, GxVBF_PN);
  GxPrimIndexBuf(m_idxBuf);
  GxPrimDrawBatch(batch);
}
