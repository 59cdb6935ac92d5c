/*
 * Serves the sound library's open, read, seek, tell and close calls from a fixed pool of blocks,
 * going to the file system only for pieces that no block holds. An open turns a name into an
 * object and an instance number; the other hooks pass that handle through Resolve to reach the
 * reader's own position. A read walks the file block by block: GetBlock finds or takes a block by
 * key, and LoadBlock fills it when needed. Closed objects wait on an idle list with name and size
 * kept, so a reopened file can still use its cached blocks.
 */
#include "Os/W32/OsSoundCache.h"

#include <cstring>

#include "SErr.h"
#include "SFile.h"
#include "SLock.h"
#include "SMem.h"
#include "SStr.h"

namespace {

// One reader's slot in an object. Each reader has its own position, in bytes, which may lie past
// the end of the file.
struct Instance {
  uint8_t inUse;
  uint32_t position;
};

// One file known by name. It is either open, with openCount equal to the instances in use, or on
// the idle list. The file member can be null while instances are open, because a small file that
// is reopened gets its file only when a block has to be loaded.
struct SoundFileObject {
  char name[260];
  uint32_t hash;
  SFileObject* file;
  uint32_t index;
  uint32_t size;
  uint32_t openCount;
  Instance instances[MAX_FILE_INSTANCES];
  int32_t idlePrev, idleNext;  // idle list links (object indexes, -1 = none)
  bool idle;
  bool known;  // entered in the name table
};

// A block keeps the file offset of the bytes it holds, so a large file's single
// block can never be taken for another piece of the file.
struct Block {
  // Name hash in the upper 32 bits, block offset within the file in the lower 32; the lower half
  // stays 0 for a large file.
  uint64_t key;
  uint32_t loadedOffset;
  // True while the block is linked in a bucket. An unassigned block cannot be found by key but
  // stays on the replacement list.
  bool assigned;
  Block* hashNext;
  Block* lruPrev;
  Block* lruNext;
  uint8_t* data;
};

CCritSect s_lock;
SoundFileObject* s_objects = nullptr;
int32_t s_idleHead = -1, s_idleTail = -1;
Block* s_blocks = nullptr;
uint8_t* s_blockData = nullptr;
uint32_t s_numBlocks = 0;
Block** s_buckets = nullptr;
uint32_t s_bucketMask = 0;
Block* s_lruHead = nullptr;
Block* s_lruTail = nullptr;
uint32_t s_fileReads = 0;

struct Hold {
  Hold() { s_lock.Enter(); }
  ~Hold() { s_lock.Leave(); }
};

void IdleAppend(SoundFileObject* o) {
  o->idle = true;
  o->idleNext = -1;
  o->idlePrev = s_idleTail;
  if (s_idleTail >= 0)
    s_objects[s_idleTail].idleNext = static_cast<int32_t>(o->index);
  else
    s_idleHead = static_cast<int32_t>(o->index);
  s_idleTail = static_cast<int32_t>(o->index);
}

void IdleRemove(SoundFileObject* o) {
  if (!o->idle) return;
  if (o->idlePrev >= 0)
    s_objects[o->idlePrev].idleNext = o->idleNext;
  else
    s_idleHead = o->idleNext;
  if (o->idleNext >= 0)
    s_objects[o->idleNext].idlePrev = o->idlePrev;
  else
    s_idleTail = o->idlePrev;
  o->idle = false;
}

// Name table: keyed by the name hash alone, as the block keys are.
SoundFileObject* FindByHash(uint32_t hash) {
  for (uint32_t i = 0; i < SOUND_CACHE_MAX_OBJECTS; ++i)
    if (s_objects[i].known && s_objects[i].hash == hash) return &s_objects[i];
  return nullptr;
}

// Offsets are multiples of 4096, so the low 12 bits of a key are 0 and masking the key itself
// would put every block in bucket 0. The multiplication spreads the key before the mask is
// applied.
uint32_t BucketOf(uint64_t key) {
  uint64_t h = key * 0x9E3779B97F4A7C15ull;
  return static_cast<uint32_t>(h >> 32) & s_bucketMask;
}

// Has to run before the block's key changes, because the bucket is worked out from the key it was
// linked under.
void TableRemove(Block* b) {
  if (!b->assigned) return;
  for (Block** p = &s_buckets[BucketOf(b->key)]; *p; p = &(*p)->hashNext)
    if (*p == b) {
      *p = b->hashNext;
      break;
    }
  b->assigned = false;
}

void LruMoveToEnd(Block* b) {
  if (s_lruTail == b) return;
  if (b->lruPrev)
    b->lruPrev->lruNext = b->lruNext;
  else
    s_lruHead = b->lruNext;
  if (b->lruNext) b->lruNext->lruPrev = b->lruPrev;
  b->lruPrev = s_lruTail;
  b->lruNext = nullptr;
  if (s_lruTail)
    s_lruTail->lruNext = b;
  else
    s_lruHead = b;
  s_lruTail = b;
}

// The block of key; a block taken from the replacement list comes back new.
Block* GetBlock(uint64_t key, bool* isNew) {
  for (Block* b = s_buckets[BucketOf(key)]; b; b = b->hashNext)
    if (b->key == key) {
      *isNew = false;
      // A hit leaves the replacement list as it is, so blocks are replaced in the order they were
      // taken, not in the order they were last read.
      return b;
    }
  // On a miss the head of the list is reused: a block never used yet, or the one taken longest
  // ago.
  Block* b = s_lruHead;
  BRASK_VALIDATE(b, "cacheBlock");
  TableRemove(b);
  b->key = key;
  b->assigned = true;
  uint32_t bucket = BucketOf(key);
  b->hashNext = s_buckets[bucket];
  s_buckets[bucket] = b;
  LruMoveToEnd(b);
  *isNew = true;
  return b;
}

// Splits a handle into object and instance. Handle 771 is 3 * 256 + 3, so it means object 3,
// instance 2. Handle 0 wraps to a huge instance number and fails the second check; a handle
// already closed fails the last one while its slot is free.
SoundFileObject* Resolve(uint32_t handle, uint32_t* instance) {
  BRASK_VALIDATE(handle < 0x10000u, "baseHandle < MAX_FILES");
  uint32_t number = (handle & 0xFFu) - 1u;
  BRASK_VALIDATE(number < MAX_FILE_INSTANCES, "instanceNumber < MAX_FILE_INSTANCES");
  uint32_t index = handle >> 8;
  BRASK_VALIDATE(s_objects && index < SOUND_CACHE_MAX_OBJECTS, "object");
  SoundFileObject* o = &s_objects[index];
  BRASK_VALIDATE(o->instances[number].inUse, "object->instances[instanceNumber].inUse");
  *instance = number;
  return o;
}

// Loads the piece at offset into the block. False when the file cannot be read:
// the block is then left unassigned so that nobody takes its bytes.
bool LoadBlock(SoundFileObject* o, Block* b, uint32_t offset) {
  if (!o->file && !SFileOpenFile(o->name, &o->file)) o->file = nullptr;
  // The pointer is set before every load because all readers of the object share one file.
  bool ok = o->file && SFileSetFilePointer(o->file, static_cast<int32_t>(offset), nullptr, 0) == offset;
  // The last block of a file is usually shorter than 4096 bytes. The caller keeps offset below
  // size, so this cannot wrap.
  uint32_t want = o->size - offset;
  if (want > SOUND_CACHE_BLOCK_SIZE) want = SOUND_CACHE_BLOCK_SIZE;
  uint32_t got = 0;
  ok = ok && SFileReadFile(o->file, b->data, want, &got, nullptr) && got == want;
  ++s_fileReads;
  if (!ok) {
    TableRemove(b);
    return false;
  }
  b->loadedOffset = offset;
  return true;
}

}  // namespace

int32_t OsISoundCacheInitialize(int32_t megabytes) {
  Hold hold;
  if (s_objects) return 0;
  if (megabytes < 1) megabytes = 1;
  if (megabytes > 16) megabytes = 16;
  s_numBlocks = static_cast<uint32_t>(megabytes) * 256u;
  s_blocks = static_cast<Block*>(SMemAlloc(s_numBlocks * sizeof(Block), "SoundFileDataCacheBlock", -2, SMEM_FLAG_ZERO));
  s_blockData = static_cast<uint8_t*>(SMemAlloc(s_numBlocks * SOUND_CACHE_BLOCK_SIZE, "SoundFileDataCacheBlock", -2));
  // Smallest power of two that covers the blocks, so that a mask can pick the bucket: 3 MB gives
  // 768 blocks and 1024 buckets.
  uint32_t buckets = 1;
  while (buckets < s_numBlocks && buckets < 8192) buckets <<= 1;
  s_bucketMask = buckets - 1;
  s_buckets = static_cast<Block**>(SMemAlloc(buckets * sizeof(Block*), "SoundFileDataCacheBlock", -2, SMEM_FLAG_ZERO));
  s_lruHead = s_lruTail = nullptr;
  for (uint32_t i = 0; i < s_numBlocks; ++i) {
    Block* b = &s_blocks[i];
    b->data = s_blockData + static_cast<size_t>(i) * SOUND_CACHE_BLOCK_SIZE;
    b->lruPrev = s_lruTail;
    if (s_lruTail)
      s_lruTail->lruNext = b;
    else
      s_lruHead = b;
    s_lruTail = b;
  }
  s_objects = static_cast<SoundFileObject*>(
      SMemAlloc(SOUND_CACHE_MAX_OBJECTS * sizeof(SoundFileObject), "SoundFileObject", -2, SMEM_FLAG_ZERO));
  s_idleHead = s_idleTail = -1;
  // Every object starts idle in index order, and closed ones join at the tail, so unused objects
  // are handed out before a known file is forgotten.
  for (uint32_t i = 0; i < SOUND_CACHE_MAX_OBJECTS; ++i) {
    s_objects[i].index = i;
    IdleAppend(&s_objects[i]);
  }
  s_fileReads = 0;
  return 0;
}

void OsISoundCacheShutdown() {
  Hold hold;
  if (!s_objects) return;
  for (uint32_t i = 0; i < SOUND_CACHE_MAX_OBJECTS; ++i)
    if (s_objects[i].file) SFileCloseFile(s_objects[i].file);
  SMemFree(s_objects, "SoundFileObject", -2, 0);
  SMemFree(s_buckets, "SoundFileDataCacheBlock", -2, 0);
  SMemFree(s_blockData, "SoundFileDataCacheBlock", -2, 0);
  SMemFree(s_blocks, "SoundFileDataCacheBlock", -2, 0);
  s_objects = nullptr;
  s_buckets = nullptr;
  s_blockData = nullptr;
  s_blocks = nullptr;
  s_numBlocks = 0;
  s_lruHead = s_lruTail = nullptr;
  s_idleHead = s_idleTail = -1;
}

uint32_t OsISoundCacheOpen(const char* name) {
  if (!name || !name[0]) return 0;
  Hold hold;
  if (!s_objects) return 0;
  uint32_t hash = SStrHashKey(name);
  SoundFileObject* o = FindByHash(hash);
  if (o) {
    if (o->openCount == 0) {
      IdleRemove(o);
      // A large file reads through its file at every block change; keep it open.
      if (o->size > SOUND_CACHE_LARGE_FILE && !SFileOpenFile(o->name, &o->file)) {
        o->file = nullptr;
        IdleAppend(o);
        return 0;
      }
    }
    for (uint32_t i = 0; i < MAX_FILE_INSTANCES; ++i)
      if (!o->instances[i].inUse) {
        o->instances[i] = {1, 0};
        ++o->openCount;
        return o->index * 256u + i + 1u;
      }
    return 0;
  }
  // The file is opened before an object is taken, so a missing file does not push a known one out.
  SFileObject* file = nullptr;
  if (!SFileOpenFile(name, &file) || !file) return 0;
  if (s_idleHead < 0) {
    SFileCloseFile(file);
    return 0;
  }
  o = &s_objects[s_idleHead];
  IdleRemove(o);
  // The object forgets its old file; that file's blocks age out of the cache.
  o->known = true;
  o->hash = hash;
  SStrCopy(o->name, name, sizeof(o->name));
  o->file = file;
  o->size = SFileGetFileSize(file, nullptr);
  std::memset(o->instances, 0, sizeof(o->instances));
  o->instances[0] = {1, 0};
  o->openCount = 1;
  return o->index * 256u + 1u;
}

void OsISoundCacheClose(uint32_t handle) {
  Hold hold;
  uint32_t instance = 0;
  SoundFileObject* o = Resolve(handle, &instance);
  o->instances[instance].inUse = 0;
  if (--o->openCount == 0) {
    // Only the file is closed; name, hash and size stay for the next open.
    if (o->file) SFileCloseFile(o->file);
    o->file = nullptr;
    IdleAppend(o);
  }
}

int32_t OsISoundCacheRead(void* buffer, int32_t bytes, uint32_t handle) {
  Hold hold;
  uint32_t instance = 0;
  SoundFileObject* o = Resolve(handle, &instance);
  uint32_t& position = o->instances[instance].position;
  // The request is cut to what is left of the file. With size 10000 and position 5000, a request
  // for 8192 becomes 5000, copied as 3192 bytes from the block at 4096 and 1808 from the block at
  // 8192. At or past the end n is 0, which also keeps the wrapped subtraction below harmless.
  uint32_t n = bytes < 0 || position >= o->size ? 0u : static_cast<uint32_t>(bytes);
  if (n > o->size - position) n = o->size - position;
  bool large = o->size > SOUND_CACHE_LARGE_FILE;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint32_t copied = 0;
  while (copied < n) {
    uint32_t blockOffset = position & ~(SOUND_CACHE_BLOCK_SIZE - 1u);
    uint64_t key = (static_cast<uint64_t>(o->hash) << 32) | (large ? 0u : blockOffset);
    bool isNew = false;
    Block* b = GetBlock(key, &isNew);
    // A new block may still carry the loadedOffset of its former file, so isNew is tested as well.
    // For a large file the offset test is what triggers the reload when the reader moves to
    // another piece.
    if ((isNew || b->loadedOffset != blockOffset) && !LoadBlock(o, b, blockOffset)) break;
    uint32_t inBlock = position - blockOffset;
    uint32_t piece = SOUND_CACHE_BLOCK_SIZE - inBlock;
    if (piece > n - copied) piece = n - copied;
    std::memcpy(out + copied, b->data + inBlock, piece);
    copied += piece;
    position += piece;
  }
  return static_cast<int32_t>(copied);
}

int32_t OsISoundCacheSeek(uint32_t handle, int32_t offset, int32_t mode) {
  Hold hold;
  uint32_t instance = 0;
  SoundFileObject* o = Resolve(handle, &instance);
  uint32_t& position = o->instances[instance].position;
  // Mode 0 counts from the start, 1 from the current position, 2 from the end; another mode gives
  // -1 and is refused. The sum is made in 64 bits so that it cannot overflow, and a target past
  // the end is accepted.
  int64_t base = mode == 0 ? 0 : mode == 1 ? static_cast<int64_t>(position) : mode == 2 ? o->size : -1;
  if (base < 0) return -1;
  int64_t target = base + offset;
  // A position before the start or beyond what a result can carry is refused.
  if (target < 0 || target > INT32_MAX) return -1;
  position = static_cast<uint32_t>(target);
  return static_cast<int32_t>(position);
}

int32_t OsISoundCacheTell(uint32_t handle) {
  Hold hold;
  uint32_t instance = 0;
  SoundFileObject* o = Resolve(handle, &instance);
  return static_cast<int32_t>(o->instances[instance].position);
}

uint32_t OsISoundCacheBlockCount() { return s_numBlocks; }
uint32_t OsISoundCacheFileReads() { return s_fileReads; }
