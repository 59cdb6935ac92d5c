// A terrain chunk's textures as it is made: its layers with their alpha textures, its
// shadow texture and the combined texture of the shader paths (the free lists and pixel
// rules are MapChunkTex.h), and the fill callbacks the device calls while drawing. Main
// thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Gx/CGxDevice/CGxTex.h"

class CChunkLayer;
class CMapChunk;

// Fill callbacks (the argument a CChunkLayer for the first, a CMapChunk for the others,
// fatal when null): on GxTex_Latch they fill the scratch buffer at the texture's size and
// answer with it; other commands do nothing.
void LayerAlphaTexCallback(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face, uint32_t level,
                           void* userArg, uint32_t& pitch, const void*& pixels);
void ShadowTexCallback(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face, uint32_t level,
                       void* userArg, uint32_t& pitch, const void*& pixels);
void ShaderTexCallback(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face, uint32_t level,
                       void* userArg, uint32_t& pitch, const void*& pixels);

// Appends layer (from the map's pool) to the chunk with texture, the low 16 bits of
// flags and effectId, and alpha, the layer's alpha map (2,048 bytes the tile reader has
// bounds-checked). Off the shader paths a layer with an alpha map (flag 0x100) gets its
// alpha texture, unless the map is zeros throughout: such a layer is marked
// (m_alphaZero) and drawn nowhere. Fatal for a null chunk or layer and for a fifth layer.
void MapChunkAddLayer(CMapChunk* chunk, CChunkLayer* layer, HTEXTURE texture, uint32_t flags, uint32_t effectId,
                      const uint8_t* alpha);
// Keeps the chunk's shadow map (512 bytes, checked by the reader) and, off the shader
// paths, gives the chunk its shadow texture when the map has a bit set.
void MapChunkCreateShadow(CMapChunk* chunk, const uint8_t* shadow);
// The combined texture of the shader paths (fatal when neither is on).
void MapChunkCreateShaderTexture(CMapChunk* chunk);
