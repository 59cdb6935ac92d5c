// The pool's records, shared by the pool and its tests.
#pragma once

#include "BTPLArray.h"

#include <cstdint>

// One chunk of a size class. Free elements hold the address of the next free one in
// their first bytes (null in the last).
struct MemChunk {
  char* m_base;      // the chunk's memory
  char* m_free;      // first free element, or null
  uint32_t m_bytes;  // element size * elements
  uint32_t m_elemSize;
  uint32_t m_freeCount;
};

// One size class.
struct MemPool {
  TSFixedArray<MemChunk*> m_chunks;
  uint32_t m_chunkBytes;  // (128 KB / element size) * element size
  uint32_t m_elemSize;
  uint32_t m_elemsPerChunk;  // 128 KB / element size
};
