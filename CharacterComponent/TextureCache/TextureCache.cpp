/*
 * Finds or loads textures by file name and keeps them in a hash table and a recency ring until a
 * trim drops them. Every table entry carries one reference owned by the cache, and every handle
 * given out adds another, so a count of 1 means unused. A lookup moves its entry to the recent end
 * and renews its expiry. Lookups never trim by themselves: TextureCacheLoad trims the global cache
 * first, and users of other caches call TextureCacheTrim.
 */
#include "TextureCache/TextureCache.h"

#include "BTPLHash.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "SStr.h"
#include "Services/Texture/Texture.h"
#include "Texture/Mip.h"

namespace {

// The values must stay contiguous, since TextureCacheTrim checks the mode as a range; every mode
// except CACHE_BY_CAPACITY is walked from the newest entry.
enum CacheMode : uint32_t {
  CACHE_BY_CAPACITY = 1,
  CACHE_KEEP_RECENT = 2,
  CACHE_EXPIRING = 3,
};

class CACHEENTRY;

// A place in the recency list: a ring through the cache's own link, so an entry leaves
// the list without knowing its cache. The cache's link has no entry.
struct RECENCYLINK {
  RECENCYLINK* newer = this;
  RECENCYLINK* older = this;
  CACHEENTRY* entry = nullptr;

  // A node left pointing at itself can be unlinked again without effect, which the entry
  // destructor relies on for entries already off the ring.
  void Unlink() {
    newer->older = older;
    older->newer = newer;
    newer = older = this;
  }
  // Links node right after this one (towards the older end).
  void LinkOlder(RECENCYLINK* node) {
    // Unlinking first lets a node already on the ring be moved, and must precede the reads of
    // older, which it may change.
    node->Unlink();
    node->newer = this;
    node->older = older;
    older->newer = node;
    older = node;
  }
};

class CACHEENTRY : public CHandleObject, public TSHashObject<CACHEENTRY, HASHKEY_STRI> {
public:
  CACHEENTRY() { m_recency.entry = this; }
  // The table's own allocation form must compile; CACHETABLE allocates by operator new.
  using CHandleObject::operator new;
  using CHandleObject::operator delete;
  static void* operator new(size_t, void* place) { return place; }
  static void operator delete(void*, void*) {}
  ~CACHEENTRY() override {
    if (m_texture) HandleRelease(m_texture);
    m_recency.Unlink();
  }

  RECENCYLINK m_recency;
  HTEXTURE m_texture = nullptr;
  MIPPEDTEXTUREINFO m_info = {0, 0, PIXEL_ARGB8888, 0, 1, 0};
  uint32_t m_weight = 0;
  // Tick at which the entry expires, read only in CACHE_EXPIRING mode. The sum may wrap: an expiry
  // of 0xFFFFFFF0 seen at tick 0x10 gives a difference of 32, so it has passed. This works for
  // lifetimes up to 0x80000000; a longer one would look expired at once.
  uint32_t m_expiry = 0;
  // The cache's own reference, null before the entry is fully set up and after the cache lets go
  // of it.
  HMIPPEDTEXTURE m_selfReference = nullptr;
};

// Entries are handle objects: made by their own operator new and deleted by their last
// HandleRelease, which also takes them out of the table.
class CACHETABLE : public TSHashTable<CACHEENTRY, HASHKEY_STRI> {
public:
  // Clearing belongs in this destructor because virtual calls made from the base destructor would
  // no longer reach this DeleteEntry.
  ~CACHETABLE() override { InternalClear(true); }
  void DeleteEntry(CACHEENTRY* entry) override { delete entry; }
  CACHEENTRY* NewEntry(BucketList* list, uint32_t, uint32_t) override {
    CACHEENTRY* entry = new CACHEENTRY;
    list->LinkNode(entry, BTPL_LINK_AFTER, nullptr);
    return entry;
  }
};

class CACHEOBJECT : public CHandleObject {
public:
  ~CACHEOBJECT() override {
    // Each entry is taken off the full list before its release, so the loop advances even when a
    // caller's handle keeps the entry alive.
    while (CACHEENTRY* entry = m_table.Head()) {
      // Entries held elsewhere outlive the cache outside its lists.
      entry->m_linktofull.Unlink();
      entry->m_linktoslot.Unlink();
      entry->m_recency.Unlink();
      HMIPPEDTEXTURE self = entry->m_selfReference;
      entry->m_selfReference = nullptr;
      if (self) HandleRelease(self);
    }
  }

  RECENCYLINK m_recent;  // newer: the least recently used entry; older: the most recent
  CACHETABLE m_table;
  uint32_t m_capacity = TEXTURECACHE_DEFAULT_CAPACITY;
  // Sum over all entries in the table, those in use included. With 40 entries, 35 of them in use,
  // the default capacity makes a trim evict all 5 unused ones and still end above it.
  uint32_t m_totalWeight = 0;
  uint32_t m_mode = CACHE_BY_CAPACITY;
  uint32_t m_keepCount = 0;
  uint32_t m_lifetime = 0;
};

HTEXTURECACHE s_globalCache;

CACHEOBJECT* Cache(HTEXTURECACHE cache) { return static_cast<CACHEOBJECT*>(HandleGetObject(cache)); }
CACHEENTRY* Entry(HMIPPEDTEXTURE texture) { return static_cast<CACHEENTRY*>(HandleGetObject(texture)); }

HTEXTURECACHE Create(uint32_t mode, uint32_t capacity, uint32_t keepCount, uint32_t lifetime) {
  CACHEOBJECT* cache = new CACHEOBJECT;
  cache->m_mode = mode;
  cache->m_capacity = capacity;
  cache->m_keepCount = keepCount;
  cache->m_lifetime = lifetime;
  return HandleFromObject<HTEXTURECACHE>(cache);
}

// Mode 2 and 3 walks start at the most recent entry, mode 1 at the least recent.
RECENCYLINK* First(CACHEOBJECT* cache, bool newestFirst) {
  return newestFirst ? cache->m_recent.older : cache->m_recent.newer;
}

// Expects the cache's reference to be the last one; the release then deletes the entry, so the
// weight is subtracted first and the entry must not be touched afterwards.
void Evict(CACHEOBJECT* cache, CACHEENTRY* entry) {
  if (!entry->m_selfReference) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "curr->m_selfReference", 0, 1);
  cache->m_totalWeight -= entry->m_weight;
  HMIPPEDTEXTURE self = entry->m_selfReference;
  entry->m_selfReference = nullptr;
  HandleRelease(self);
}

// The entry stays keyed by the requested name even if the other extension loaded, so the two names
// of one image make two entries.
HTEXTURE CreateTexture(const char* fileName, EPixelFormat pixelLayout) {
  if (HTEXTURE texture = TextureCreateImageAsync(fileName, pixelLayout)) return texture;
  uint32_t kind = TextureFileKind(fileName);
  if (kind == 0) return nullptr;
  char other[260];
  TextureOtherFileName(fileName, kind, other, uint32_t(sizeof(other)));
  return TextureCreateImageAsync(other, pixelLayout);
}

}  // namespace

HTEXTURECACHE TextureCacheCreate(uint32_t capacity) {
  return capacity ? Create(CACHE_BY_CAPACITY, capacity, 0, 0) : nullptr;
}

// The capacity still gates trimming here and in the expiring mode: while the total is within it,
// nothing is evicted, whatever keepCount or lifetime says.
HTEXTURECACHE TextureCacheCreateKeepRecent(uint32_t keepCount) {
  return keepCount ? Create(CACHE_KEEP_RECENT, TEXTURECACHE_DEFAULT_CAPACITY, keepCount, 0) : nullptr;
}

HTEXTURECACHE TextureCacheCreateExpiring(uint32_t lifetime) {
  return lifetime ? Create(CACHE_EXPIRING, TEXTURECACHE_DEFAULT_CAPACITY, 0, lifetime) : nullptr;
}

void TextureCacheTrim(HTEXTURECACHE handle) {
  CACHEOBJECT* cache = Cache(handle);
  if (cache->m_mode < CACHE_BY_CAPACITY || cache->m_mode > CACHE_EXPIRING)
    SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "!\"Error, unrecognized cache mode!\"", 0, 1);
  bool newestFirst = cache->m_mode != CACHE_BY_CAPACITY;
  uint32_t now = OsGetTickCount();
  uint32_t kept = 0;
  RECENCYLINK* link = First(cache, newestFirst);
  // At the default capacity 32 entries weigh 1048544, within 1048576, so eviction starts with the
  // 33rd.
  while (link != &cache->m_recent && cache->m_totalWeight > cache->m_capacity) {
    CACHEENTRY* entry = link->entry;
    // Step on before evicting, because Evict can delete the entry that holds this link.
    link = newestFirst ? link->older : link->newer;
    // Entries in use are skipped before the keep count is touched, so they take none of the kept
    // places.
    if (entry->m_refcount > 1) continue;
    bool evict = true;
    if (cache->m_mode == CACHE_KEEP_RECENT) {
      evict = kept >= cache->m_keepCount;
      if (!evict) ++kept;
    } else if (cache->m_mode == CACHE_EXPIRING) {
      // Ticks wrap: the signed difference tells which comes first.
      evict = int32_t(now - entry->m_expiry) >= 0;
    }
    if (evict) Evict(cache, entry);
  }
}

HMIPPEDTEXTURE TextureCacheGetMippedTexture(HTEXTURECACHE handle, const char* fileName, MIPPEDTEXTUREINFO* info,
                                            EPixelFormat pixelLayout) {
  if (!fileName) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "fileName", 0, 1);
  if (!info) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "info", 0, 1);
  CACHEOBJECT* cache = Cache(handle);
  uint32_t now = OsGetTickCount();
  // A hit ignores pixelLayout: the entry keeps the layout of its first load.
  if (CACHEENTRY* hit = cache->m_table.Ptr(fileName)) {
    cache->m_recent.LinkOlder(&hit->m_recency);
    hit->m_expiry = now + cache->m_lifetime;
    *info = hit->m_info;
    return HandleAddRef(hit->m_selfReference);
  }
  CACHEENTRY* entry = cache->m_table.New(fileName);
  entry->m_texture = CreateTexture(fileName, pixelLayout);
  if (!entry->m_texture) {
    // No handle exists yet, so the entry is deleted directly, which also takes its name out of the
    // table; the next request tries the files again.
    delete entry;
    return nullptr;
  }
  cache->m_recent.LinkOlder(&entry->m_recency);
  entry->m_expiry = now + cache->m_lifetime;
  entry->m_weight = TEXTURECACHE_ENTRY_WEIGHT;
  cache->m_totalWeight += TEXTURECACHE_ENTRY_WEIGHT;
  entry->m_selfReference = HandleFromObject<HMIPPEDTEXTURE>(entry);
  *info = entry->m_info;
  // The count is now 2, one for the cache and one for the caller, which shields the entry from
  // trims until the caller releases it.
  return HandleAddRef(entry->m_selfReference);
}

HMIPPEDTEXTURE TextureCacheLoad(const char* fileName, EPixelFormat pixelLayout) {
  if (!fileName) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "fileName", 0, 1);
  if (!s_globalCache) s_globalCache = TextureCacheCreate(TEXTURECACHE_DEFAULT_CAPACITY);
  // Trimming comes before the load, so the new entry can leave the total one weight above the
  // capacity.
  TextureCacheTrim(s_globalCache);
  MIPPEDTEXTUREINFO info;
  return TextureCacheGetMippedTexture(s_globalCache, fileName, &info, pixelLayout);
}

void TextureCacheDestroyGlobal() {
  if (!s_globalCache) return;
  HTEXTURECACHE cache = s_globalCache;
  // Cleared before the release, so a later TextureCacheLoad builds a new cache; textures still
  // held by callers survive this one.
  s_globalCache = nullptr;
  HandleRelease(cache);
}

void** MippedTextureGetBits(HMIPPEDTEXTURE texture) {
  if (!texture) return nullptr;
  return TextureGetImage(Entry(texture)->m_texture, 1);
}

bool MippedTextureGetInfo(HMIPPEDTEXTURE texture, MIPPEDTEXTUREINFO* info, int32_t wait) {
  if (!texture) return false;
  CACHEENTRY* entry = Entry(texture);
  // Width 0 marks information not yet fetched. A failed fetch leaves it 0 and info untouched, so
  // the next call asks again; a successful one is stored and also served to later cache hits.
  if (entry->m_info.width == 0) {
    uint32_t width, height, alphaDepth;
    EGxTexFormat gxFormat;
    EPixelFormat layout;
    int32_t opaque;
    if (!TextureGetImageInfo(entry->m_texture, &width, &height, &gxFormat, &layout, &opaque, &alphaDepth, wait))
      return false;
    entry->m_info = {width, height, layout, MipLevelCount(width, height), uint32_t(opaque), alphaDepth};
  }
  *info = entry->m_info;
  return true;
}
