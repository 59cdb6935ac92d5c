// Terrain chunk textures: one 4-bit alpha texture per blended layer and one 1-bit shadow
// texture per chunk on the fixed-function path (none for a map of zeros, which would
// mix nothing in), or one combined shader texture per chunk (shadow in alpha, the
// alphas of layers 1-3 in red, green and blue) on the shader path. The device fills
// them lazily through the chunks' callbacks (MapChunkTexCreate.h) from the chunk's map
// data, all into one static scratch buffer; released textures wait on two free lists
// (alpha, and shadow-sized for shadow and shader textures) and are destroyed only at
// map shutdown. Main thread only, the fill callbacks included (the device calls them
// while drawing).
#pragma once

#include <cstdint>

#include "Gx/CGxDevice/CGxTex.h"

constexpr uint32_t CHUNK_MAP_SIZE = 64;  // texels per side of the alpha and shadow maps

// Texture side for a map level (the world's alpha-map and shadow-map levels, read when a
// texture is created): 32 at level 1 (even rows and columns), else 64.
uint32_t ChunkTexSize(int32_t level);

// A free alpha texture (or a new one of the alpha size) pointed at owner and callback and
// marked for refilling. Creation failing is fatal.
CGxTex* AcquireAlphaTexture(void* owner, GxTexCallback callback);
// Gives a texture back (fatal for null); its callback becomes the empty one.
void ReleaseAlphaTexture(CGxTex* texture);
// The same with the shadow-sized list, shared by shadow and shader textures.
CGxTex* AcquireShadowTexture(void* owner, GxTexCallback callback);
void ReleaseShadowTexture(CGxTex* texture);
// Destroys every texture of both free lists; map shutdown, through the chunk buffers.
void DestroyChunkTextures();
// Textures on the free lists.
uint32_t ChunkAlphaTexFreeCount();
uint32_t ChunkShadowTexFreeCount();

// The fill of a released texture: writes nothing (fatal for a non-null argument).
void EmptyChunkTexCallback(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face, uint32_t level,
                           void* userArg, uint32_t& pitch, const void*& pixels);

// Pixel rules (ARGB words, size x size, row-major, size 32 or 64) over the 64 x 64 maps:
// a layer's 2,048 alpha bytes (two texels a byte, the even column in the low nibble) give
// A = value x 16 over white; the 512 shadow bytes (one row per 8 bytes, least significant
// bit first) give white where a bit is set and zero elsewhere; the shader texture takes
// A = 0 where shadowed (255 without a shadow map) and R, G, B = alpha x 16 of layers 1, 2
// and 3 (255 for a layer that is missing or has no alpha map: a null pointer).
void FillLayerAlphaPixels(const uint8_t* alpha, uint32_t size, uint32_t* pixels);
void FillShadowPixels(const uint8_t* shadow, uint32_t size, uint32_t* pixels);
void FillShaderPixels(const uint8_t* shadow, const uint8_t* const alpha[3], uint32_t size, uint32_t* pixels);
// The shared scratch buffer the fill callbacks answer with (4,096 pixels).
uint32_t* ChunkTexScratch();
