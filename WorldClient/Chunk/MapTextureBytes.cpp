/*
 * Estimates texture memory in two steps: MapTextureBytesAddChunk gathers the chunks' textures into
 * one running total, then MapTextureBytesTotal adds the free lists to it.
 */
#include "MapTextureBytes.h"

#include "ChunkLayer.h"
#include "MapChunk.h"
#include "MapChunkTex.h"
#include "SErr.h"
#include "WorldState.h"

#define MAPSTAT_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "Map", __LINE__, text, 0, 1)

namespace {

uint32_t ShaderBytes() { return CWorldState::s_shadowMapLevel != 0 ? 4096 : 16384; }
uint32_t ShadowBytes() { return CWorldState::s_shadowMapLevel != 0 ? 2048 : 8192; }
uint32_t AlphaBytes() { return CWorldState::s_alphaMapLevel != 0 ? 2048 : 8192; }

}  // namespace

void MapTextureBytesAddChunk(const CMapChunk* chunk, MAPTEXTUREBYTES* total) {
  MAPSTAT_CHECK(chunk, "chunk");
  // A combined texture is counted alone, and the flag set here decides how the total prices the
  // free shadow textures.
  if (chunk->m_shaderGxTexture) {
    total->bytes += ShaderBytes();
    total->shaderTextures = true;
    return;
  }
  if (chunk->m_shadowGxTexture) total->bytes += ShadowBytes();
  for (uint32_t i = 0; i < chunk->m_nLayers && i < MAP_CHUNK_MAX_LAYERS; ++i) {
    const CChunkLayer* layer = chunk->m_layerList[i];
    MAPSTAT_CHECK(layer, "layer");
    // A layer whose alpha map is all zeros keeps the flag but has no texture, so it adds nothing.
    if ((layer->m_flags & CHUNK_LAYER_FLAG_ALPHA) && !layer->m_alphaZero) total->bytes += AlphaBytes();
  }
}

uint32_t MapTextureBytesTotal(const MAPTEXTUREBYTES& total) {
  // Three free textures at the large size add 3 * 16384 = 49152 bytes; the alpha free list is left
  // out in this case.
  if (total.shaderTextures) return total.bytes + ChunkShadowTexFreeCount() * ShaderBytes();
  return total.bytes + ChunkShadowTexFreeCount() * ShadowBytes() + ChunkAlphaTexFreeCount() * AlphaBytes();
}
