// The records behind the object heaps (ObjectAlloc.h), shared by the heap
// operations and their usage reports. Every access holds the registry's lock.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "ObjectAlloc.h"
#include "SLock.h"

// One block: objsPerBlock objects followed by the stack of free indices.
class CObjectHeap {
public:
  // Allocates the block's memory (tagged name) and fills the free-index stack.
  void Create(uint32_t objSize, uint32_t objsPerBlock, const char* name);
  // Frees the memory; the record is left empty.
  void Destroy();
  // Takes the next free index (filling its object with 0xEE); false when full.
  bool New(uint32_t objSize, uint32_t objsPerBlock, uint32_t* index);
  // Gives an index back (filling its object with 0xDD). Fatal for an index beyond
  // the block or a block with nothing allocated.
  void Delete(uint32_t index, uint32_t objSize, uint32_t objsPerBlock);
  // The object at index. Fatal for an index beyond the block.
  void* Ptr(uint32_t index, uint32_t objSize, uint32_t objsPerBlock);

  uint8_t* m_obj = nullptr;          // objsPerBlock objects, then the stack
  uint32_t* m_indexStack = nullptr;  // entries from m_allocated on are free
  uint32_t m_allocated = 0;          // objects handed out
  uint32_t m_bytes = 0;              // objsPerBlock × objSize
};

// One heap.
struct CObjectHeapList {
  TSGrowableArray<CObjectHeap> blocks;
  uint32_t objSize = 0;
  uint32_t objsPerBlock = 0;
  uint32_t fullBlocks = 0;  // blocks whose every object is allocated
  char name[OBJECT_HEAP_NAME_MAX + 1] = {};
};

// The process-wide registry: heaps by id and the lock over all of them.
struct ObjectHeapGlobals {
  TSGrowableArray<CObjectHeapList*> objects;
  CCritSect lock;
};

// The registry, constructed on first use (so heaps may be created from any
// initialisation) and kept until the process ends.
ObjectHeapGlobals* ObjectHeapGetGlobals();

// Writes the usage report through line, one call per line; with percentages the
// heap lines end in the allocated share. The caller holds the lock.
void ObjectHeapReport(ObjectHeapGlobals* globals, bool percentages, void (*line)(const char* text));
