/*
 * Keeps two free lists of chunk textures, one for alpha maps and one for shadow maps, and unpacks
 * packed map data into 32-bit pixels. Acquire takes a texture from its list or creates one, and
 * Release returns it with its owner cleared. The fill functions share MapTexel, so alpha and
 * shadow are sampled at the same points.
 */
#include "MapChunkTex.h"

#include "BTPLArray.h"
#include "Gx/GxApi/GxApi.h"
#include "SErr.h"
#include "WorldState.h"

namespace {

uint32_t s_scratch[CHUNK_MAP_SIZE * CHUNK_MAP_SIZE];
// Used as stacks: the last texture released is the first reused.
TSGrowableArray<CGxTex*> s_alphaFreeList;
TSGrowableArray<CGxTex*> s_shadowFreeList;

// The size counts only for a new texture; a reused one keeps the size it was created with.
CGxTex* Acquire(TSGrowableArray<CGxTex*>& list, uint32_t size, void* owner, GxTexCallback callback) {
  uint32_t count = list.Count();
  if (count) {
    CGxTex* texture = list[count - 1];
    list.SetCount(count - 1);
    GX_ASSERTT(texture, "gxTex");
    GxTexSetUserFunc(texture, callback, owner);
    return texture;
  }
  CGxTex* texture = nullptr;
  CGxTexFlags flags(GxTex_Linear, 0, 0, 0, 0, 0, 1);
  GxTexCreateTarget(GxTex_2d, size, size, 0, GxTex_Argb4444, GxTex_Argb8888, flags, owner, callback, &texture);
  GX_ASSERTT(texture, "gxTex");
  return texture;
}

// The texture must not be in the list already, or two owners would later receive it. Clearing the
// owner keeps the device from calling back into an object that may be gone.
void Release(TSGrowableArray<CGxTex*>& list, CGxTex* texture) {
  GX_ASSERTT(texture, "gxTex");
  GxTexSetUserFunc(texture, EmptyChunkTexCallback, nullptr);
  *list.New() = texture;
}

void DestroyList(TSGrowableArray<CGxTex*>& list) {
  for (uint32_t i = 0; i < list.Count(); ++i) GxTexDestroy(list[i]);
  list.SetCount(0);
}

// Two texels to a byte, low half first: n = 5 reads the high half of byte 2.
uint32_t AlphaTexel(const uint8_t* alpha, uint32_t n) { return (alpha[n / 2] >> ((n & 1) * 4)) & 0xF; }

// Lowest bit first: n = 10 is bit 2 of byte 1.
uint32_t ShadowBit(const uint8_t* shadow, uint32_t n) { return (shadow[n / 8] >> (n & 7)) & 1; }

// Map texel of texture texel (x, y): half-size textures take the even rows and columns.
uint32_t MapTexel(uint32_t size, uint32_t x, uint32_t y) {
  uint32_t step = CHUNK_MAP_SIZE / size;
  return y * step * CHUNK_MAP_SIZE + x * step;
}

}  // namespace

uint32_t ChunkTexSize(int32_t level) { return level == 1 ? 32 : 64; }

CGxTex* AcquireAlphaTexture(void* owner, GxTexCallback callback) {
  return Acquire(s_alphaFreeList, ChunkTexSize(CWorldState::s_alphaMapLevel), owner, callback);
}

void ReleaseAlphaTexture(CGxTex* texture) { Release(s_alphaFreeList, texture); }

CGxTex* AcquireShadowTexture(void* owner, GxTexCallback callback) {
  return Acquire(s_shadowFreeList, ChunkTexSize(CWorldState::s_shadowMapLevel), owner, callback);
}

void ReleaseShadowTexture(CGxTex* texture) { Release(s_shadowFreeList, texture); }

void DestroyChunkTextures() {
  DestroyList(s_alphaFreeList);
  DestroyList(s_shadowFreeList);
}

uint32_t ChunkAlphaTexFreeCount() { return s_alphaFreeList.Count(); }

uint32_t ChunkShadowTexFreeCount() { return s_shadowFreeList.Count(); }

void EmptyChunkTexCallback(EGxTexCommand, uint32_t, uint32_t, uint32_t, uint32_t, void* userArg, uint32_t&,
                           const void*&) {
  GX_ASSERTT(!userArg, "1");
}

// Four bits times 16 reach at most 15 * 16 = 240, so this alpha is never 255.
void FillLayerAlphaPixels(const uint8_t* alpha, uint32_t size, uint32_t* pixels) {
  for (uint32_t y = 0; y < size; ++y)
    for (uint32_t x = 0; x < size; ++x) *pixels++ = (AlphaTexel(alpha, MapTexel(size, x, y)) * 16) << 24 | 0x00FFFFFFu;
}

void FillShadowPixels(const uint8_t* shadow, uint32_t size, uint32_t* pixels) {
  for (uint32_t y = 0; y < size; ++y)
    for (uint32_t x = 0; x < size; ++x) *pixels++ = ShadowBit(shadow, MapTexel(size, x, y)) ? 0xFFFFFFFFu : 0u;
}

// The three layers go to red, green and blue, and a null layer counts as 255. Alpha is inverted
// against FillShadowPixels: shadow gives 0, and no shadow or a null map gives 0xFF.
void FillShaderPixels(const uint8_t* shadow, const uint8_t* const alpha[3], uint32_t size, uint32_t* pixels) {
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) {
      uint32_t n = MapTexel(size, x, y);
      uint32_t pixel = (shadow && ShadowBit(shadow, n)) ? 0u : 0xFF000000u;
      for (uint32_t i = 0; i < 3; ++i) {
        uint32_t value = alpha[i] ? AlphaTexel(alpha[i], n) * 16 : 255;
        pixel |= value << (16 - 8 * i);
      }
      *pixels++ = pixel;
    }
  }
}

// One buffer shared by all callers: the next fill overwrites it.
uint32_t* ChunkTexScratch() { return s_scratch; }
