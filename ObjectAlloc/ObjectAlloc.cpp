#include "ObjectAlloc.h"

#include <cstdio>
#include <cstring>

#include "ObjectHeap.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

namespace {

constexpr uint8_t FILL_ALLOCATED = 0xEE;
constexpr uint8_t FILL_FREED = 0xDD;

// Holds the registry's lock for one operation.
class HeapLock {
public:
  explicit HeapLock(ObjectHeapGlobals* globals) : m_globals(globals) { m_globals->lock.Enter(); }
  ~HeapLock() { m_globals->lock.Leave(); }
  HeapLock(const HeapLock&) = delete;
  HeapLock& operator=(const HeapLock&) = delete;

private:
  ObjectHeapGlobals* m_globals;
};

#define HEAP_CHECK(expr, text)                                                       \
  do {                                                                               \
    if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, text, 0, 1); \
  } while (0)

}  // namespace

// --- Blocks

void CObjectHeap::Create(uint32_t objSize, uint32_t objsPerBlock, const char* name) {
  HEAP_CHECK(m_obj == nullptr, "m_obj == __null");
  m_bytes = objSize * objsPerBlock;
  // The free-index stack follows the objects at the next multiple of 4, so its
  // entries are aligned whatever the object size.
  uint32_t stackOffset = (m_bytes + 3u) & ~3u;
  m_obj = static_cast<uint8_t*>(SMemAlloc(stackOffset + objsPerBlock * 4u, name, -2, 0));
  m_indexStack = reinterpret_cast<uint32_t*>(m_obj + stackOffset);
  for (uint32_t i = 0; i < objsPerBlock; ++i) m_indexStack[i] = i;
  m_allocated = 0;
}

void CObjectHeap::Destroy() {
  if (m_obj) SMemFree(m_obj, __FILE__, __LINE__, 0);
  m_obj = nullptr;
  m_indexStack = nullptr;
  m_allocated = 0;
  m_bytes = 0;
}

bool CObjectHeap::New(uint32_t objSize, uint32_t objsPerBlock, uint32_t* index) {
  HEAP_CHECK(m_obj != nullptr, "m_obj != __null");
  if (m_allocated >= objsPerBlock) return false;
  *index = m_indexStack[m_allocated++];
  memset(m_obj + size_t{*index} * objSize, FILL_ALLOCATED, objSize);
  return true;
}

void CObjectHeap::Delete(uint32_t index, uint32_t objSize, uint32_t objsPerBlock) {
  BRASK_ASSERTF(index < objsPerBlock, "(index < heapObjects): index %u", index);
  HEAP_CHECK(m_allocated, "m_allocated");
  memset(m_obj + size_t{index} * objSize, FILL_FREED, objSize);
  m_indexStack[--m_allocated] = index;
}

void* CObjectHeap::Ptr(uint32_t index, uint32_t objSize, uint32_t objsPerBlock) {
  BRASK_ASSERTF(index < objsPerBlock, "(index < heapObjects): index %u", index);
  uint64_t offset = uint64_t{index} * objSize;
  if (offset >= m_bytes)
    SErrDisplayErrorFmt(BRASK_ERR_ASSERT, __FILE__, __LINE__, 0, 1,
                        "CObjectHeap::Ptr(): index(%u), objSize(%u), m_bytes(%u)", index, objSize, m_bytes);
  return m_obj + offset;
}

// --- The registry

ObjectHeapGlobals* ObjectHeapGetGlobals() {
  // Never destroyed: static objects torn down in any order may still free objects.
  static ObjectHeapGlobals* s_globals = new ObjectHeapGlobals;
  return s_globals;
}

uint32_t ObjectHeapCreate(uint32_t objSize, uint32_t objsPerBlock, const char* name) {
  HEAP_CHECK(objSize > 0, "objectSize > 0");
  HEAP_CHECK(objsPerBlock > 0, "heapObjects > 0");
  // One block (objects, alignment and the index stack) must be addressable in 32 bits.
  HEAP_CHECK(uint64_t{objSize} * objsPerBlock + 3u + uint64_t{objsPerBlock} * 4u <= UINT32_MAX,
             "objectSize * heapObjects fits a block");
  ObjectHeapGlobals* globals = ObjectHeapGetGlobals();
  HeapLock lock(globals);
  CObjectHeapList* heap = new CObjectHeapList;
  heap->objSize = objSize;
  heap->objsPerBlock = objsPerBlock;
  SStrCopy(heap->name, name ? name : "", sizeof(heap->name));
  uint32_t id = globals->objects.Count();
  *globals->objects.New() = heap;
  return id;
}

int32_t ObjectHeapAlloc(uint32_t heapId, uint32_t* handle) {
  HEAP_CHECK(handle, "memHandle");
  ObjectHeapGlobals* globals = ObjectHeapGetGlobals();
  HeapLock lock(globals);
  HEAP_CHECK(heapId < globals->objects.Count(), "heapId < globals->objects.Count()");
  CObjectHeapList* heap = globals->objects[heapId];
  *handle = 0;
  uint32_t blockCount = heap->blocks.Count();
  uint32_t chosen;
  if (heap->fullBlocks == blockCount) {
    // Handles must stay below 2^32: one more block would overflow them.
    if (uint64_t{blockCount + 1u} * heap->objsPerBlock > uint64_t{UINT32_MAX} + 1u) return 0;
    chosen = blockCount;
    heap->blocks.New()->Create(heap->objSize, heap->objsPerBlock, heap->name);
  } else {
    // The fullest block that has room keeps the others emptier and likely to stay so.
    chosen = blockCount;
    for (uint32_t i = 0; i < blockCount; ++i) {
      const CObjectHeap& block = heap->blocks[i];
      if (block.m_allocated >= heap->objsPerBlock) continue;
      if (chosen == blockCount || block.m_allocated > heap->blocks[chosen].m_allocated) chosen = i;
    }
  }
  CObjectHeap& block = heap->blocks[chosen];
  uint32_t index = 0;
  if (!block.New(heap->objSize, heap->objsPerBlock, &index)) return 0;
  *handle = chosen * heap->objsPerBlock + index;
  if (block.m_allocated == heap->objsPerBlock) ++heap->fullBlocks;
  return 1;
}

void ObjectHeapFree(uint32_t heapId, uint32_t handle) {
  ObjectHeapGlobals* globals = ObjectHeapGetGlobals();
  HeapLock lock(globals);
  CObjectHeapList* heap = globals->objects[heapId];
  CObjectHeap& block = heap->blocks[handle / heap->objsPerBlock];
  if (block.m_allocated == heap->objsPerBlock) --heap->fullBlocks;
  block.Delete(handle % heap->objsPerBlock, heap->objSize, heap->objsPerBlock);
}

void* ObjectHeapGetPtr(uint32_t heapId, uint32_t handle) {
  ObjectHeapGlobals* globals = ObjectHeapGetGlobals();
  HeapLock lock(globals);
  CObjectHeapList* heap = globals->objects[heapId];
  CObjectHeap& block = heap->blocks[handle / heap->objsPerBlock];
  return block.Ptr(handle % heap->objsPerBlock, heap->objSize, heap->objsPerBlock);
}

void ObjectHeapShutdown() {
  ObjectHeapGlobals* globals = ObjectHeapGetGlobals();
  HeapLock lock(globals);
  ObjectHeapReport(globals, false, [](const char* text) { fprintf(stderr, "%.255s\n", text); });
  for (uint32_t i = 0; i < globals->objects.Count(); ++i) {
    CObjectHeapList* heap = globals->objects[i];
    for (uint32_t b = 0; b < heap->blocks.Count(); ++b) heap->blocks[b].Destroy();
    delete heap;
  }
  globals->objects.Clear();
}
