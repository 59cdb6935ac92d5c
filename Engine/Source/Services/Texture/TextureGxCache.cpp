// Recycling of device textures and image blocks.
#include "Gx/GxApi/GxApi.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "SMem.h"
#include "Services/Texture/TextureInternal.h"
#include "Texture/Mip.h"

namespace {

// Keeps released device textures and image blocks in lists sorted by size, so a later request of
// the same shape can reuse one instead of creating it. Acquire and alloc take an object out of its
// list and hand it to the caller; release and free put it back. The small list entries are
// recycled too, through two free lists, so an entry is either in a size list holding an object or
// in a free list waiting for one. Device textures also leave by age or flush, while image blocks
// stay until TextureGxCacheDestroy. All of this state is shared and has no locking.
struct CGxTexCache {
  CGxTex* gxTex;
  uint32_t releaseTime;
  TSLink<CGxTexCache> link;
};
struct CMipBitsCache {
  void** mipBits;
  TSLink<CMipBitsCache> link;
};
typedef TSExplicitList<CGxTexCache, offsetof(CGxTexCache, link)> GxTexCacheList;
typedef TSExplicitList<CMipBitsCache, offsetof(CMipBitsCache, link)> MipBitsCacheList;

const uint32_t kAgeMs = 30000;

struct PoolState {
  GxTexCacheList gxTexCache[5][5];  // by width class, height class: log2(side / 32)
  GxTexCacheList gxTexCacheFree;
  MipBitsCacheList mipBitsCache[6][6][2];  // log2(side / 8), format class
  MipBitsCacheList mipBitsCacheFree;
};
// Built on first use and never deleted, so no destructor walks the lists at program exit;
// TextureGxCacheDestroy has to empty them.
PoolState& Pools() {
  static PoolState* s_pools = new PoolState;
  return *s_pools;
}

uint32_t Log2(uint32_t v) {
  uint32_t r = 0;
  while (v > 1) {
    v >>= 1;
    ++r;
  }
  return r;
}

// Formats share a class only when their blocks have the same byte size at equal sides, because a
// block freed in one format may be handed out in another of its class. -1 means not pooled.
int32_t FormatClass(EPixelFormat format) {
  if (format == PIXEL_ARGB1555 || format == PIXEL_ARGB4444 || format == PIXEL_RGB565) return 0;
  if (format == PIXEL_ARGB2565) return 1;
  return -1;
}

// The range test keeps Log2(side / 8) within 0 to 5, the bounds of mipBitsCache, and also rejects
// a side of 0, which would pass the power-of-two test.
bool MipBitsPooled(EPixelFormat format, uint32_t width, uint32_t height) {
  return FormatClass(format) >= 0 && width >= 8 && width <= 256 && height >= 8 && height <= 256 &&
         !(width & (width - 1)) && !(height & (height - 1));
}

// An entry from the free list keeps its old field values, so the caller must set each one it
// relies on.
template <class T, class List>
T* NewEntry(List& freeList) {
  T* entry = freeList.Head();
  if (entry) {
    freeList.UnlinkNode(entry);
    return entry;
  }
  void* memory = SMemAlloc(sizeof(T), typeid(T).name(), -2, SMEM_FLAG_ZERO);
  return new (memory) T{};
}

// Callers loop on Head() without unlinking, relying on the destructor of the entry's link to take
// it out of its list.
template <class T>
void FreeEntry(T* entry) {
  entry->~T();
  SMemFree(entry, typeid(T).name(), -2, 0);
}

}  // namespace

void TextureNoFill(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face, uint32_t level, void* userArg,
                   uint32_t& pitch, const void*& pixels) {
  BRASK_ASSERT(!userArg);
}

CGxTex* TextureGxTexAcquire(uint32_t width, uint32_t height, EGxTexFormat gxFormat, CGxTexFlags flags, void* userArg,
                            GxTexCallback fillCallback, EPixelFormat dataFormat) {
  BRASK_ASSERT((width & (width - 1)) == 0);
  BRASK_ASSERT((height & (height - 1)) == 0);
  BRASK_ASSERT(width < 1024);
  BRASK_ASSERT(height < 1024);
  // The device never builds mip levels for these textures.
  flags.m_generateMipMaps = 0;
  uint32_t deviceDataFormat = PixelFormatToGxFormat(dataFormat);
  // Sides are powers of two here, so above 16 means at least 32, and the asserts cap them at 512:
  // 256 x 32 gives list [3][0].
  if (width > 16 && height > 16 && gxFormat <= GxTex_Dxt5) {
    GxTexCacheList& list = Pools().gxTexCache[Log2(width / 32)][Log2(height / 32)];
    for (CGxTexCache* entry = list.Head(); entry; entry = list.Next(entry)) {
      CGxTexParmsEx parms;
      GxTexGetParmsEx(entry->gxTex, &parms);
      BRASK_ASSERT(parms.width == width);
      BRASK_ASSERT(parms.height == height);
      // Format and filter must match exactly. The remaining flags may differ, since they are
      // overwritten before the texture is returned.
      if (parms.flags.m_filter != flags.m_filter || parms.format != gxFormat) continue;
      CGxTex* gxTex = entry->gxTex;
      // Cleared because TextureGxCacheDestroy destroys whatever texture a free entry still holds,
      // and this one now belongs to the caller.
      entry->gxTex = nullptr;
      list.UnlinkNode(entry);
      Pools().gxTexCacheFree.LinkNode(entry, BTPL_LINK_AFTER);
      GxTexSetDataFormat(gxTex, deviceDataFormat);
      GxTexSetUserFunc(gxTex, fillCallback, userArg);
      GxTexSetFlags(gxTex, flags);
      return gxTex;
    }
  }
  CGxTex* gxTex = nullptr;
  int32_t ret =
      GxTexCreateTarget(GxTex_2d, width, height, 0, gxFormat, deviceDataFormat, flags, userArg, fillCallback, &gxTex);
  BRASK_ASSERT(ret);
  return gxTex;
}

// Takes ownership: the caller must not use the texture afterwards, as it is either destroyed here
// or may be handed to someone else.
void TextureGxTexRelease(CGxTex* gxTex) {
  BRASK_ASSERT(gxTex);
  CGxTexParmsEx parms;
  GxTexGetParmsEx(gxTex, &parms);
  if (parms.width < 32 || parms.height < 32 || parms.width > 512 || parms.height > 512 || parms.format > GxTex_Dxt5) {
    GxTexDestroy(gxTex);
    return;
  }
  CGxTexCache* entry = NewEntry<CGxTexCache>(Pools().gxTexCacheFree);
  entry->gxTex = gxTex;
  entry->releaseTime = OsGetTickCount();
  Pools().gxTexCache[Log2(parms.width / 32)][Log2(parms.height / 32)].LinkNode(entry, BTPL_LINK_BEFORE);
  // Drops the former owner's callback and argument, so the device cannot call back into an object
  // that may be gone. The argument must be null, which TextureNoFill asserts.
  GxTexSetUserFunc(gxTex, TextureNoFill, nullptr);
}

void TextureGxCacheAge(uint32_t now) {
  for (auto& row : Pools().gxTexCache) {
    for (GxTexCacheList& list : row) {
      CGxTexCache* entry = list.Head();
      // Only the head is tested. Unsigned subtraction survives the tick counter's wrap: released
      // at 0xFFFFF000 with now at 0x7000 gives 32768 ms, which is old enough. For the same reason
      // now must not precede the release time, or the difference becomes huge.
      if (!entry || now - entry->releaseTime <= kAgeMs) continue;
      GxTexDestroy(entry->gxTex);
      entry->gxTex = nullptr;
      list.UnlinkNode(entry);
      Pools().gxTexCacheFree.LinkNode(entry, BTPL_LINK_AFTER);
    }
  }
}

void TextureFlushHook() {}

void TextureGxCacheFlush() {
  for (auto& row : Pools().gxTexCache) {
    for (GxTexCacheList& list : row) {
      while (CGxTexCache* entry = list.Head()) {
        GxTexDestroy(entry->gxTex);
        FreeEntry(entry);
      }
    }
  }
}

void** TextureAllocMipBits(EPixelFormat dataFormat, uint32_t width, uint32_t height) {
  if (MipBitsPooled(dataFormat, width, height)) {
    MipBitsCacheList& list = Pools().mipBitsCache[Log2(width / 8)][Log2(height / 8)][FormatClass(dataFormat)];
    if (CMipBitsCache* entry = list.Head()) {
      void** bits = entry->mipBits;
      list.UnlinkNode(entry);
      // The entry's mipBits still points at the block the caller now owns; that is harmless
      // because free entries are released without touching it.
      Pools().mipBitsCacheFree.LinkNode(entry, BTPL_LINK_BEFORE);
      // Same class and size: the same block size, laid out for this format.
      MipBitsLayout(dataFormat, width, height, bits, MipBitsSize(dataFormat, width, height));
      return bits;
    }
  }
  return MipBitsAlloc(dataFormat, width, height, __FILE__, __LINE__);
}

// Format and sides must be those the block was allocated with. They alone choose its list, and a
// later TextureAllocMipBits lays the block out by that list's size.
void TextureFreeMipBits(void** image, EPixelFormat dataFormat, uint32_t width, uint32_t height) {
  if (!image) return;
  if (!MipBitsPooled(dataFormat, width, height)) {
    SMemFree(image, __FILE__, __LINE__, 0);
    return;
  }
  CMipBitsCache* entry = NewEntry<CMipBitsCache>(Pools().mipBitsCacheFree);
  entry->mipBits = image;
  Pools().mipBitsCache[Log2(width / 8)][Log2(height / 8)][FormatClass(dataFormat)].LinkNode(entry, BTPL_LINK_BEFORE);
}

// Sums the levels the filter needs. An 8 x 8 GxTex_Dxt1 texture with a mip filter takes 32 + 8 + 8
// + 8 = 56 bytes, since levels below 4 x 4 still fill a whole block; with GxTex_Linear it takes
// 32.
uint32_t TextureGxMemSize(EGxTexFormat gxFormat, uint32_t filter, uint32_t width, uint32_t height) {
  BRASK_ASSERT(gxFormat < GxTexFormats_Last);
  // Indexed by EGxTexFormat: bytes per pixel up to GxTex_Rgb565, bytes per 4 x 4 block from
  // GxTex_Dxt1 on.
  static const uint32_t s_blockBytes[GxTexFormats_Last] = {0, 4, 2, 2, 2, 8, 16, 16};
  uint32_t d = gxFormat >= GxTex_Dxt1 ? 4 : 1;
  uint64_t total = 0;
  for (;;) {
    total += uint64_t((width + d - 1) / d) * ((height + d - 1) / d) * s_blockBytes[gxFormat];
    if (filter <= GxTex_Linear || (width <= 1 && height <= 1)) break;
    // A side stops at 1 while the other goes on halving, so long textures count their full chain.
    width = width > 1 ? width >> 1 : 1;
    height = height > 1 ? height >> 1 : 1;
  }
  return uint32_t(total);
}

// The table follows the enum's order and must change with it; the same holds for
// TextureFilterName.
const char* TextureGxFormatName(uint32_t format) {
  static const char* const s_names[GxTexFormats_Last] = {"GxTex_Unknown",  "GxTex_Argb8888", "GxTex_Argb4444",
                                                         "GxTex_Argb1555", "GxTex_Rgb565",   "GxTex_Dxt1",
                                                         "GxTex_Dxt3",     "GxTex_Dxt5"};
  return format < GxTexFormats_Last ? s_names[format] : "?";
}

const char* TextureFilterName(uint32_t filter) {
  static const char* const s_names[GxTexFilters_Last] = {"GxTex_Nearest",           "GxTex_Linear",
                                                         "GxTex_NearestMipNearest", "GxTex_LinearMipNearest",
                                                         "GxTex_LinearMipLinear",   "GxTex_Anisotropic"};
  return filter < GxTexFilters_Last ? s_names[filter] : "?";
}

// Counts only textures waiting in the pool, not those in use. One 512 x 512 GxTex_Argb8888 texture
// with GxTex_Linear prints as 1.00.
void TextureDumpGxCache(HSLOG log) {
  BRASK_ASSERT(log);
  static const char kSeparator[] = "##############################################################";
  SLogWrite(log, "%s", kSeparator);
  uint64_t total = 0;
  for (auto& row : Pools().gxTexCache) {
    for (GxTexCacheList& list : row) {
      for (CGxTexCache* entry = list.Head(); entry; entry = list.Next(entry)) {
        CGxTexParmsEx parms;
        GxTexGetParmsEx(entry->gxTex, &parms);
        SLogWrite(log, "Format: %s Size: %dx%d Filter: %s", TextureGxFormatName(parms.format), int32_t(parms.width),
                  int32_t(parms.height), TextureFilterName(parms.flags.m_filter));
        total += TextureGxMemSize(EGxTexFormat(parms.format), parms.flags.m_filter, parms.width, parms.height);
      }
    }
  }
  SLogWrite(log, "%s", kSeparator);
  SLogWrite(log, "Total unused texture in Mbytes:\t\t%.2f", double(total) / 1048576.0);
  SLogWrite(log, "%s", kSeparator);
}

void TextureGxCacheDestroy() {
  TextureFlushHook();
  TextureGxCacheFlush();
  PoolState& p = Pools();
  while (CGxTexCache* entry = p.gxTexCacheFree.Head()) {
    // Acquiring and ageing both clear gxTex before freeing an entry, so normally there is nothing
    // to destroy here.
    if (entry->gxTex) GxTexDestroy(entry->gxTex);
    FreeEntry(entry);
  }
  // Image blocks are neither aged nor flushed, so this is where pooled ones are returned to the
  // heap.
  for (auto& plane : p.mipBitsCache) {
    for (auto& row : plane) {
      for (MipBitsCacheList& list : row) {
        while (CMipBitsCache* entry = list.Head()) {
          SMemFree(entry->mipBits, __FILE__, __LINE__, 0);
          FreeEntry(entry);
        }
      }
    }
  }
  while (CMipBitsCache* entry = p.mipBitsCacheFree.Head()) FreeEntry(entry);
}
