/*
 * Attaches layers and shadows to a chunk and supplies the pixels of their textures. Creation only
 * stores the map pointers, acquires a texture and marks it for filling; the pixels are produced
 * later, when the device calls back with GxTex_Latch, so the maps must outlive the textures. On
 * the fixed-function path each layer and the shadow get a texture of their own, while on the
 * shader path one texture per chunk combines them. All callbacks write into the same scratch
 * buffer.
 */
#include "MapChunkTexCreate.h"

#include <algorithm>

#include "ChunkLayer.h"
#include "Gx/GxApi/GxApi.h"
#include "MapChunk.h"
#include "MapChunkTex.h"
#include "MapState.h"

namespace {

// Texture size of the fill: the texture's own, so a level changed since its creation
// never reads or writes past the maps.
uint32_t FillSize(uint32_t width) { return width < CHUNK_MAP_SIZE ? CHUNK_MAP_SIZE / 2 : CHUNK_MAP_SIZE; }

// Four bytes a texel, so a size of 32 gives a pitch of 128. The pixels stay valid only until the
// next fill overwrites the scratch.
void Answer(uint32_t size, uint32_t& pitch, const void*& pixels) {
  pitch = size * 4;
  pixels = ChunkTexScratch();
}

bool ShaderPath() { return CMapState::EnableTerrainShader() || CMapState::EnableSpecularTerrain(); }

// A map of zeros draws nothing: a layer with such an alpha map shows nowhere, such a
// shadow darkens nothing, so neither needs a texture or a share of the terrain's passes.
bool MapZero(const uint8_t* map, uint32_t bytes) {
  // The scan stops at the first nonzero byte, so only a map that really is empty is read to its
  // end.
  return std::all_of(map, map + bytes, [](uint8_t byte) { return byte == 0; });
}

// Covers the full size the texture reports, so no part keeps earlier contents.
void MarkForFilling(CGxTex* texture) {
  uint32_t width = 0, height = 0;
  GxTexGetSize(texture, &width, &height);
  GxTexUpdate(texture, 0, 0, int32_t(width), int32_t(height), 1);
}

}  // namespace

// The argument is checked for every command, the alpha map only when pixels are wanted.
void LayerAlphaTexCallback(EGxTexCommand command, uint32_t width, uint32_t, uint32_t, uint32_t, void* userArg,
                           uint32_t& pitch, const void*& pixels) {
  GX_ASSERTT(userArg, "layer");
  if (command != GxTex_Latch) return;
  auto* layer = static_cast<CChunkLayer*>(userArg);
  GX_ASSERTT(layer->m_alpha, "alphaPixels");
  uint32_t size = FillSize(width);
  FillLayerAlphaPixels(layer->m_alpha, size, ChunkTexScratch());
  Answer(size, pitch, pixels);
}

void ShadowTexCallback(EGxTexCommand command, uint32_t width, uint32_t, uint32_t, uint32_t, void* userArg,
                       uint32_t& pitch, const void*& pixels) {
  GX_ASSERTT(userArg, "chunk");
  if (command != GxTex_Latch) return;
  auto* chunk = static_cast<CMapChunk*>(userArg);
  GX_ASSERTT(chunk->m_shadowMap, "shadow");
  uint32_t size = FillSize(width);
  FillShadowPixels(chunk->m_shadowMap, size, ChunkTexScratch());
  Answer(size, pitch, pixels);
}

// Reads the chunk's layers as they are at fill time, not as they were at creation.
void ShaderTexCallback(EGxTexCommand command, uint32_t width, uint32_t, uint32_t, uint32_t, void* userArg,
                       uint32_t& pitch, const void*& pixels) {
  GX_ASSERTT(userArg, "chunk");
  if (command != GxTex_Latch) return;
  auto* chunk = static_cast<CMapChunk*>(userArg);
  // The first layer has no alpha; layers 1-3 without an alpha map count as opaque.
  const uint8_t* alpha[3] = {nullptr, nullptr, nullptr};
  for (uint32_t i = 1; i < chunk->m_nLayers && i < MAP_CHUNK_MAX_LAYERS; ++i) {
    const CChunkLayer* layer = chunk->m_layerList[i];
    // Layer i goes to slot i - 1, so layer 2 fills alpha[1], the same component its mask from
    // MapChunkLayerMask selects.
    if (layer && (layer->m_flags & CHUNK_LAYER_FLAG_ALPHA)) alpha[i - 1] = layer->m_alpha;
  }
  uint32_t size = FillSize(width);
  FillShaderPixels(chunk->m_shadowMap, alpha, size, ChunkTexScratch());
  Answer(size, pitch, pixels);
}

// The layer's place in the list is its drawing order, so layers must be added from the ground up.
void MapChunkAddLayer(CMapChunk* chunk, CChunkLayer* layer, HTEXTURE texture, uint32_t flags, uint32_t effectId,
                      const uint8_t* alpha) {
  GX_ASSERTT(chunk, "chunk");
  GX_ASSERTT(layer, "layer");
  GX_ASSERTT(chunk->m_nLayers < MAP_CHUNK_MAX_LAYERS, "nLayers <= 4");
  chunk->m_layerList[chunk->m_nLayers++] = layer;
  layer->m_chunk = chunk;
  layer->m_texture = texture;
  layer->m_flags = uint16_t(flags);
  layer->m_effect = uint16_t(effectId);
  layer->m_alpha = alpha;
  layer->m_alphaTexture = nullptr;
  layer->m_alphaZero = alpha && (layer->m_flags & CHUNK_LAYER_FLAG_ALPHA) && MapZero(alpha, MAP_ALPHA_MAP_BYTES);
  // On the shader path the alphas go into the chunk's combined texture instead. A layer flagged as
  // having alpha must bring its map here, since the fill asserts it.
  if (ShaderPath() || !(layer->m_flags & CHUNK_LAYER_FLAG_ALPHA) || layer->m_alphaZero) return;
  layer->m_alphaTexture = AcquireAlphaTexture(layer, LayerAlphaTexCallback);
  MarkForFilling(layer->m_alphaTexture);
}

void MapChunkCreateShadow(CMapChunk* chunk, const uint8_t* shadow) {
  GX_ASSERTT(chunk, "chunk");
  // Stored before the early return because ShaderTexCallback reads it on the path that makes no
  // separate shadow texture.
  chunk->m_shadowMap = shadow;
  if (ShaderPath() || !shadow || MapZero(shadow, MAP_SHADOW_MAP_BYTES)) return;
  chunk->m_shadowGxTexture = AcquireShadowTexture(chunk, ShadowTexCallback);
  MarkForFilling(chunk->m_shadowGxTexture);
}

// Both shader paths of the renderer bind this texture after the layers' own.
void MapChunkCreateShaderTexture(CMapChunk* chunk) {
  GX_ASSERTT(ShaderPath(), "CMap::EnableTerrainShader() || CMap::EnableSpecularTerrain()");
  chunk->m_shaderGxTexture = AcquireShadowTexture(chunk, ShaderTexCallback);
  MarkForFilling(chunk->m_shaderGxTexture);
}
