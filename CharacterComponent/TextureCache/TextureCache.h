// The texture cache: layer textures kept in memory by file name as mip chains whose pixels
// the body-texture compositor reads directly.
//
// A cache (HTEXTURECACHE) holds its entries (HMIPPEDTEXTURE) by name, compared without
// case, and keeps a recency list. Every entry weighs the same (0x7FFF) whatever its size,
// so the capacity bounds the number of entries not in use; entries in use are never
// evicted. A trim evicts by the cache's mode: least recently used first (by capacity),
// all but the most recent few (keep recent) or those past their lifetime (expiring).
// Images load asynchronously; the information and the bits wait for them when asked.
//
// Callers release every handle they get with HandleRelease. A missing file gives none.
// Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Texture/PixelFormat.h"

DECLARE_ENGINE_HANDLE(HTEXTURECACHE);
DECLARE_ENGINE_HANDLE(HMIPPEDTEXTURE);

// What is known of a cached image; until it has loaded: 0, 0, 2, 0, 1, 0.
struct MIPPEDTEXTUREINFO {
  uint32_t width;
  uint32_t height;
  uint32_t pixelLayout;  // an EPixelFormat: PIXEL_RGB565 or PIXEL_ARGB2565 for layer textures
  uint32_t mipCount;
  uint32_t opaque;
  uint32_t alphaDepth;  // bits of alpha in the file: 0, 1 or more
};

#define TEXTURECACHE_DEFAULT_CAPACITY 0x100000u
#define TEXTURECACHE_ENTRY_WEIGHT 0x7FFFu

// A cache evicting least recently used entries above capacity; none for 0.
HTEXTURECACHE TextureCacheCreate(uint32_t capacity);
// A cache keeping the keepCount most recent unused entries; none for 0.
HTEXTURECACHE TextureCacheCreateKeepRecent(uint32_t keepCount);
// A cache evicting unused entries older than lifetime milliseconds; none for 0.
HTEXTURECACHE TextureCacheCreateExpiring(uint32_t lifetime);
// Evicts unused entries while the total weight is above the capacity.
void TextureCacheTrim(HTEXTURECACHE cache);
// Finds or loads fileName (trying the other image extension when it does not load) in
// pixelLayout; writes what is known of it to info. None when neither file loads.
HMIPPEDTEXTURE TextureCacheGetMippedTexture(HTEXTURECACHE cache, const char* fileName, MIPPEDTEXTUREINFO* info,
                                            EPixelFormat pixelLayout);
// The same through the global cache, created on first use and trimmed before each load.
HMIPPEDTEXTURE TextureCacheLoad(const char* fileName, EPixelFormat pixelLayout);
// Releases the global cache.
void TextureCacheDestroyGlobal();

// The mip level pointers of a loaded entry, waiting for its load; none for a missing
// entry or an image that did not decode.
void** MippedTextureGetBits(HMIPPEDTEXTURE texture);
// Copies the entry's information to info; false for a missing entry, and while the image
// is still loading unless wait is set.
bool MippedTextureGetInfo(HMIPPEDTEXTURE texture, MIPPEDTEXTUREINFO* info, int32_t wait);
