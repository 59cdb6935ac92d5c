// The estimate of terrain texture memory the world's console command reports.
#include "ChunkLayer.h"
#include "Map.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapChunkTex.h"
#include "SErr.h"
#include "World.h"

#define MAPSTAT_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "Map", __LINE__, text, 0, 1)

// Adds up the textures held by the chunks of the loaded areas, then the free ones kept for reuse.
// With full-size settings, a chunk with a shadow texture and two counted alpha layers adds 8192 +
// 2 * 8192 = 24576 bytes.
uint32_t CMap::GetTerrainTextureBytes() {
  // 64 × 64 textures of 16-bit texels, or 32 × 32 with the small settings; a
  // combined shader texture counts twice a shadow texture's size.
  const bool smallShadow = CWorld::s_shadowMapLevel != 0;
  const bool smallAlpha = CWorld::s_alphaMapLevel != 0;
  const uint32_t shaderBytes = smallShadow ? 4096 : 16384;
  const uint32_t shadowBytes = smallShadow ? 2048 : 8192;
  const uint32_t alphaBytes = smallAlpha ? 2048 : 8192;
  uint32_t bytes = 0;
  bool shaderTextures = false;
  for (CMapBaseObjLink* areaLink = s_areaLinkList.Head(); areaLink; areaLink = s_areaLinkList.Next(areaLink)) {
    auto* area = static_cast<CMapArea*>(areaLink->m_owner);
    MAPSTAT_CHECK(area, "area");
    for (CMapBaseObjLink* link = area->m_chunkLinkList.Head(); link; link = area->m_chunkLinkList.Next(link)) {
      auto* chunk = static_cast<CMapChunk*>(link->m_owner);
      MAPSTAT_CHECK(chunk, "chunk");
      if (chunk->m_shaderGxTexture) {
        bytes += shaderBytes;
        shaderTextures = true;
        // A combined texture stands for the chunk's whole share, so its shadow and layers are not
        // added as well.
        continue;
      }
      if (chunk->m_shadowGxTexture) bytes += shadowBytes;
      for (uint32_t i = 0; i < chunk->m_nLayers && i < MAP_CHUNK_MAX_LAYERS; ++i) {
        const CChunkLayer* layer = chunk->m_layerList[i];
        MAPSTAT_CHECK(layer, "layer");
        if ((layer->m_flags & CHUNK_LAYER_FLAG_ALPHA) && !layer->m_alphaZero) bytes += alphaBytes;
      }
    }
  }
  // One combined texture is enough to count the free shadow textures at the combined size and
  // leave out the free alpha ones. Two such chunks and three free textures at full size give 5 *
  // 16384 = 81920.
  if (shaderTextures) return bytes + ChunkShadowTexFreeCount() * shaderBytes;
  return bytes + ChunkShadowTexFreeCount() * shadowBytes + ChunkAlphaTexFreeCount() * alphaBytes;
}
