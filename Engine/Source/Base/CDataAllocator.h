// CDataAllocator: fixed-size blocks carved from chunks, with a free list.
//
// Meant as a static instance per record type: GetData hands out blocks, PutData
// takes them back onto a free list (most recently returned first), and memory goes
// back to the heap only in Destroy, which also reports blocks never returned.
// No lock: each instance belongs to one thread.
#pragma once

#include <cstdint>

class CDataAllocator {
public:
  // blockSize is raised to hold a free-list link and rounded up to a multiple of the
  // pointer size so that every block is pointer-aligned; blocksPerChunk 0 becomes 1.
  CDataAllocator(uint32_t blockSize, uint32_t blocksPerChunk);
  CDataAllocator(const CDataAllocator&) = delete;
  CDataAllocator& operator=(const CDataAllocator&) = delete;
  // Leaves the memory alone; Destroy is the release step.
  ~CDataAllocator() = default;

  // One block, zero-filled when zero is non-zero. file and line tag a chunk allocated
  // for the request (callers pass the record's type name and -2). Never null: running
  // out of memory is fatal in the base library.
  void* GetData(int32_t zero, const char* file, int32_t line);
  // Takes back a block from GetData. Fatal ("m_dataUsed > 0") when none is out.
  void PutData(void* block);
  // Reports blocks still out on standard error (the run goes on), frees every
  // chunk and leaves an empty allocator of the same geometry, usable again.
  void Destroy(const char* file, int32_t line);

  uint32_t m_blockSize;
  uint32_t m_blocksPerChunk;
  // Blocks handed out and not yet returned.
  uint32_t m_dataUsed = 0;
  // Most recent chunk; each chunk's first word links to the previous one.
  void* m_chunkList = nullptr;
  // First free block; each free block's first word links to the next.
  void* m_freeList = nullptr;
};
