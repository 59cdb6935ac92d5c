/*
 * Supplies message stores with memory from two process-wide pools and, above LARGE_BUFFER_SIZE,
 * with plain SMem blocks. A pooled buffer starts with a head that keeps its pool handle and leaves
 * room for a header; m_data points just behind it. For memory the store owns, m_pooledHead tells
 * the kinds apart: set means pooled, null means an SMem block or none. FetchWrite moves a growing
 * message from small to large to heap, and the old buffer goes back to its pool. The block
 * functions share these pools without a store and need the size again to free a block.
 */
#include "WDataStore.h"

#include <atomic>
#include <cstring>

#include "ObjectAlloc.h"
#include "SErr.h"
#include "SLock.h"
#include "SMem.h"

namespace {

constexpr uint32_t GROW_STEP = 256;
const char* const DEFAULT_FILE = "../../../Engine/Source/Base/CDataStore";
constexpr int32_t DEFAULT_LINE_ALLOC = 245;
constexpr int32_t DEFAULT_LINE_REALLOC = 279;

// Process-wide pool records; s_pools is set only after both ids are.
uint32_t s_smallHeap = 0;
uint32_t s_largeHeap = 0;
std::atomic<bool> s_pools{false};

// Built at the first call, so it also works for a store created during static initialisation.
CCritSect& PoolLock() {
  static CCritSect s_lock;
  return s_lock;
}

void EnsurePools() {
  // The acquire pairs with the release in WDataStoreInitialize: a thread that sees true also sees
  // both pool ids.
  if (!s_pools.load(std::memory_order_acquire)) WDataStoreInitialize();
}

// The do/while makes the macro a single statement, so it can stand alone in an else branch.
#define WDS_CHECK(expr, text)                                                        \
  do {                                                                               \
    if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, text, 0, 1); \
  } while (0)

// A pooled buffer's head, with its handle in the first word.
uint8_t* PoolAlloc(uint32_t heap) {
  uint32_t handle = 0;
  void* obj = ObjectHeapAlloc(heap, &handle) ? ObjectHeapGetPtr(heap, handle) : nullptr;
  WDS_CHECK(obj, "obj");
  uint8_t* head = static_cast<uint8_t*>(obj);
  // The handle travels with the buffer, so PoolFree needs only the head. Header writes must never
  // reach these bytes.
  memcpy(head, &handle, sizeof(handle));
  return head;
}

// alloc must be the exact pool size and not the bytes asked for: 10 would end in the failing
// check.
void PoolFree(uint8_t* head, uint32_t alloc) {
  uint32_t handle;
  memcpy(&handle, head, sizeof(handle));
  if (alloc == SMALL_BUFFER_SIZE)
    ObjectHeapFree(s_smallHeap, handle);
  else if (alloc == LARGE_BUFFER_SIZE)
    ObjectHeapFree(s_largeHeap, handle);
  else
    WDS_CHECK(0, "0");
}

}  // namespace

void WDataStoreInitialize() {
  CCritSect& lock = PoolLock();
  lock.Enter();
  // Two threads may find the pools absent at once; only one creates them.
  if (!s_pools.load(std::memory_order_relaxed)) {
    s_smallHeap = ObjectHeapCreate(WDATASTORE_HEAD_SIZE + SMALL_BUFFER_SIZE, 1024, "WDataStoreSmallBuffer");
    s_largeHeap = ObjectHeapCreate(WDATASTORE_HEAD_SIZE + LARGE_BUFFER_SIZE, 32, "WDataStoreLargeBuffer");
    s_pools.store(true, std::memory_order_release);
  }
  lock.Leave();
}

// Buffers still in use must be returned before this: PoolFree goes by the current ids, not by the
// pool a buffer came from.
void WDataStoreDestroy() {
  CCritSect& lock = PoolLock();
  lock.Enter();
  s_pools.store(false, std::memory_order_release);
  s_smallHeap = 0;
  s_largeHeap = 0;
  lock.Leave();
}

void* WDataStoreAllocBlock(uint32_t bytes) {
  EnsurePools();
  if (bytes <= SMALL_BUFFER_SIZE) return PoolAlloc(s_smallHeap) + WDATASTORE_HEAD_SIZE;
  if (bytes <= LARGE_BUFFER_SIZE) return PoolAlloc(s_largeHeap) + WDATASTORE_HEAD_SIZE;
  return SMemAlloc(bytes, "WDataStore", 0, 0);
}

// bytes must fall in the same size class as at allocation: a block taken with 700 and freed with
// 800 would have its handle looked up in the large pool.
void WDataStoreFreeBlock(void* block, uint32_t bytes) {
  WDS_CHECK(block, "block");
  if (bytes > LARGE_BUFFER_SIZE) {
    SMemFree(block, "WDataStore", 0, 0);
    return;
  }
  PoolFree(static_cast<uint8_t*>(block) - WDATASTORE_HEAD_SIZE,
           bytes <= SMALL_BUFFER_SIZE ? SMALL_BUFFER_SIZE : LARGE_BUFFER_SIZE);
}

WDataStore::WDataStore() { InternalInitialize(&m_data, &m_base, &m_alloc); }

WDataStore::~WDataStore() {
  // Borrowed memory belongs to someone else and is left alone.
  if (m_alloc != BORROWED) InternalDestroy(&m_data, &m_base, &m_alloc);
}

void WDataStore::InternalInitialize(uint8_t** data, uint32_t* base, uint32_t* alloc) {
  m_pooledHead = nullptr;
  *data = nullptr;
  *base = 0;
  *alloc = 0;
}

void WDataStore::InternalDestroy(uint8_t** data, uint32_t* base, uint32_t* alloc) {
  if (m_pooledHead) {
    // Needs *alloc to choose the pool, so the fields are cleared only afterwards.
    PoolFree(m_pooledHead, *alloc);
    m_pooledHead = nullptr;
  } else if (*data) {
    SMemFree(*data, __FILE__, __LINE__, 0);
  }
  *data = nullptr;
  *base = 0;
  *alloc = 0;
}

// Makes room for bytes at pos. Returns 0 with the buffer untouched when the end would pass
// MAX_SIZE, otherwise 1.
int32_t WDataStore::FetchWrite(uint32_t pos, uint32_t bytes, uint8_t** data, uint32_t* base, uint32_t* alloc,
                               const char* file, int32_t line) {
  EnsurePools();
  uint32_t old = *alloc;
  WDS_CHECK(old == 0 || old == SMALL_BUFFER_SIZE || old >= LARGE_BUFFER_SIZE,
            "alloc == 0 || alloc == SMALL_BUFFER_SIZE || alloc >= LARGE_BUFFER_SIZE");
  // As the plain store: the rounding below must not wrap.
  if (uint64_t{pos} + bytes > MAX_SIZE) return 0;
  // Rounds up to a multiple of 256: 769 bytes give 1,024, which selects a large pool buffer, and
  // 16,385 give 16,640, which needs a heap block.
  uint32_t needed = (pos + bytes + (GROW_STEP - 1)) & ~(GROW_STEP - 1);
  // A buffer that already holds the bytes is kept (replacing one of equal size would
  // only copy).
  if (needed <= old) return 1;

  uint8_t* oldHead = m_pooledHead;
  if (needed <= LARGE_BUFFER_SIZE) {
    bool small = needed <= SMALL_BUFFER_SIZE;
    uint8_t* head = PoolAlloc(small ? s_smallHeap : s_largeHeap);
    uint8_t* buffer = head + WDATASTORE_HEAD_SIZE;
    // Takes over the whole old buffer and not just the part before pos. The header room is not
    // copied.
    if (*data && old) memcpy(buffer, *data, old);
    // needed > old: only no buffer or a smaller pooled one can be replaced here.
    m_pooledHead = head;
    *data = buffer;
    *alloc = small ? SMALL_BUFFER_SIZE : LARGE_BUFFER_SIZE;
  } else if (oldHead) {
    // A pooled buffer cannot go to SMemReAlloc, so the step from pool to heap is a new block and a
    // copy.
    uint8_t* block =
        static_cast<uint8_t*>(SMemAlloc(needed, file ? file : DEFAULT_FILE, file ? line : DEFAULT_LINE_ALLOC, 0));
    memcpy(block, *data, old);
    m_pooledHead = nullptr;
    *data = block;
    *alloc = needed;
  } else {
    *data = static_cast<uint8_t*>(
        SMemReAlloc(*data, needed, file ? file : DEFAULT_FILE, file ? line : DEFAULT_LINE_REALLOC, 0));
    *alloc = needed;
  }
  // Comes last because the copies above still read from the old buffer.
  if (oldHead) PoolFree(oldHead, old);
  return 1;
}

void WDataStore::DetachBuffer(uint8_t** data, uint32_t* size, uint32_t* alloc) {
  if (m_pooledHead) {
    // The caller frees what it gets with SMemFree, which a pooled buffer cannot take.
    uint8_t* block = static_cast<uint8_t*>(SMemAlloc(m_alloc, __FILE__, __LINE__, 0));
    // Only the message is copied, but the block has the full m_alloc, so the size and capacity
    // handed out below stay true.
    memcpy(block, m_data, m_size);
    PoolFree(m_pooledHead, m_alloc);
    m_pooledHead = nullptr;
    m_data = block;
  }
  CDataStore::DetachBuffer(data, size, alloc);
}

// The room ends right where the message starts, so header and message are contiguous. Ask again
// after a write that may grow the store, since m_data moves and the header bytes stay behind.
uint8_t* WDataStore::HeaderSpace(uint32_t bytes) {
  if (!m_pooledHead || bytes > WDATASTORE_HEADER_MAX) return nullptr;
  return m_data - bytes;
}
