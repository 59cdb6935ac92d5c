#include "MapChunkRenderCombined.h"

// Before the map headers: their macros share names with the tile format's enumerators.
#include "MapChunkFormat.h"

#include <cstdint>
#include <cstring>

#include "ChunkLayer.h"
#include "Gx/GxApi/GxApi.h"
#include "MapChunk.h"
#include "MapChunkTexMatrix.h"
#include "Services/Texture/Texture.h"
#include "WorldSceneView.h"
#include "WorldState.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CImVector;

namespace {

// Layers 1..3 take two units each (alpha map, texture), plus the first layer and the
// lighting and shadow pair.
constexpr uint32_t kMaxUnits = 1 + 2 * (MAP_CHUNK_MAX_LAYERS - 1) + 2;

enum EUnitCoords : uint8_t { Coords_None, Coords_Detail, Coords_Alpha };

struct SUnit {
  CGxTex* texture;
  EGxTexBlend blend;
  EUnitCoords coords;
  uint16_t animFlags;  // a detail unit's layer flags when the layer is animated, else 0
};

const CImVector kWhite = {0xFF, 0xFF, 0xFF, 0xFF};

// Every texel is the shadow colour, refilled when the day changes it.
CGxTex* s_colorTexture = nullptr;
CImVector s_colorPixels[64];
CImVector s_filledColor = {0, 0, 0, 0};

void ColorTextureFill(EGxTexCommand command, uint32_t width, uint32_t, uint32_t, uint32_t, void*, uint32_t& pitch,
                      const void*& pixels) {
  if (command != GxTex_Latch) return;
  for (CImVector& pixel : s_colorPixels) pixel = s_filledColor;
  pitch = width * 4;
  pixels = s_colorPixels;
}

CGxTex* ShadowColorTexture() {
  if (!s_colorTexture) {
    CGxTexFlags flags;
    flags.m_filter = GxTex_Nearest;
    flags.m_maxAnisotropy = 1;
    s_filledColor = CWorldState::s_shadowColor;
    GxTexCreateTarget(0, 8, 8, 0, GxTex_Argb8888, 1, flags, nullptr, ColorTextureFill, &s_colorTexture);
  } else if (std::memcmp(&s_filledColor, &CWorldState::s_shadowColor, sizeof(CImVector)) != 0) {
    s_filledColor = CWorldState::s_shadowColor;
    GxTexUpdate(s_colorTexture, 0, 0, 8, 8, 1);
  }
  return s_colorTexture;
}

CGxTex* LayerTexture(const CChunkLayer* layer) {
  return layer && layer->m_texture ? TextureGetGxTex(layer->m_texture, 0, nullptr) : nullptr;
}

EGxRenderState Unit(EGxRenderState first, uint32_t unit) { return EGxRenderState(uint32_t(first) + unit); }

EGxXform TexXform(uint32_t unit) { return EGxXform(uint32_t(GxXform_Tex0) + unit); }

// The units in order, the colour unit's texture left for the caller; answers the count,
// 0 when the chunk cannot be drawn this way.
uint32_t PlanUnits(const CMapChunk* chunk, bool shadow, SUnit* units) {
  uint32_t count = 0;
  for (uint32_t i = 0; i < chunk->m_nLayers; ++i) {
    const CChunkLayer* layer = chunk->m_layerList[i];
    CGxTex* texture = LayerTexture(layer);
    if (!texture || layer->m_alphaZero) continue;
    uint16_t anim = (layer->m_flags & CHUNK_LAYER_FLAG_ANIMATED) ? layer->m_flags : 0;
    if (layer->m_alphaTexture) {
      // The first drawn layer would be blended over the ground's previous contents.
      if (!count) return 0;
      units[count++] = {layer->m_alphaTexture, GxTexBlend_MaskNext, Coords_Alpha, 0};
      units[count++] = {texture, GxTexBlend_PrevAlphaMix, Coords_Detail, anim};
    } else {
      units[count++] = {texture, GxTexBlend_Opaque, Coords_Detail, anim};
    }
  }
  if (!count) return 0;
  if (shadow) {
    units[count++] = {chunk->m_shadowGxTexture, GxTexBlend_LitMaskNext, Coords_Alpha, 0};
    units[count++] = {nullptr, GxTexBlend_PrevAlphaMix, Coords_None, 0};
  } else {
    units[count++] = {nullptr, GxTexBlend_Lit, Coords_None, 0};
  }
  return count;
}

bool ShadowDrawn(const CMapChunk* chunk) {
  return chunk->m_shadowGxTexture && (CWorldState::s_enables & CWorldState::Enable_TerrainShadows);
}

}  // namespace

bool MapChunkRenderCombined(CMapChunk* chunk, const CGxBatch* batch) {
  SUnit units[kMaxUnits];
  uint32_t count = PlanUnits(chunk, ShadowDrawn(chunk), units);
  uint32_t available = GxCaps().m_numTexCombiners;
  if (!count || count > available) return false;
  // The last unit needs a texture only to be enabled; the shadow colour serves both forms.
  units[count - 1].texture = ShadowColorTexture();
  if (!units[count - 1].texture) return false;

  const C3Vector& camera = g_worldSceneView.cameraPos;
  C44Matrix detail = MapChunkTexMatrix(chunk, camera, 1.0f);
  C44Matrix alpha = MapChunkTexMatrix(chunk, camera, CHUNK_ALPHA_SCALE);
  GxRsPush();
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Opaque));
  GxRsSet(GxRs_MatDiffuse, kWhite);
  for (uint32_t u = 0; u < count; ++u) {
    const SUnit& unit = units[u];
    GxRsSet(Unit(GxRs_Texture0, u), static_cast<void*>(unit.texture));
    GxRsSet(Unit(GxRs_ColorOp0, u), int32_t(unit.blend));
    bool generated = unit.coords != Coords_None;
    GxRsSet(Unit(GxRs_TexGen0, u), int32_t(generated ? GxTexGen_EyeLinearView : GxTexGen_Disable));
    GxRsSet(Unit(GxRs_TexTransform0, u), int32_t(generated ? GxTS_Transform : GxTS_PassThru));
    if (!generated) continue;
    GxXformPushSet(TexXform(u), unit.coords == Coords_Detail ? detail : alpha);
    if (unit.animFlags) GxXformTranslate(TexXform(u), MapChunkLayerAnimOffset(chunk, unit.animFlags));
  }
  // Units above the last stay off: an enabled one would still apply its blend.
  for (uint32_t u = count; u < available; ++u) GxRsSet(Unit(GxRs_Texture0, u), static_cast<void*>(nullptr));
  GxPrimDrawBatch(batch);
  for (uint32_t u = count; u-- > 0;) {
    if (units[u].coords != Coords_None) GxXformPop(TexXform(u));
  }
  GxRsPop();
  return true;
}

void MapChunkShadowColorTextureDestroy() {
  if (s_colorTexture) GxTexDestroy(s_colorTexture);
  s_colorTexture = nullptr;
}
