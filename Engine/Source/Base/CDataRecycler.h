// CDataRecycler: a bounded stack of released objects kept for reuse.
//
// Put keeps an object with its size (or frees it when the recycler is full); Get
// hands back the most recently kept one. The three allocation slots make new
// objects and enlarge reused ones; a derived recycler may replace them.
//
// Threads: Put and Get may run on any number of threads at once. The place count
// changes only by interlocked increment and decrement and every list head only by
// compare-exchange; a head carries a change counter beside the node address so that
// a node popped and pushed back by another thread between a reader's look and its
// exchange is never mistaken for the unchanged head. Node blocks are only added
// until Clear, which must run when no other thread uses the recycler.
#pragma once

#include <cstdint>

class CDataRecycler {
public:
  // capacity below 1 becomes 1; nodesPerBlock 0 becomes 1 and is then limited to
  // the capacity.
  CDataRecycler(uint32_t nodesPerBlock, int32_t capacity);
  CDataRecycler(const CDataRecycler&) = delete;
  CDataRecycler& operator=(const CDataRecycler&) = delete;
  // Leaves the memory alone; Clear is the release step.
  virtual ~CDataRecycler();

  // Frees every kept object through Free and every node block. The recycler is empty
  // and its full capacity available again afterwards. Not thread-safe.
  virtual void Clear();
  // SMemAlloc(bytes, file, line); stores bytes in *sizeOut when given.
  virtual void* Alloc(uint32_t bytes, uint32_t* sizeOut, const char* file, int32_t line);
  // SMemReAlloc(object, bytes, file, line); stores bytes in *sizeOut when given.
  virtual void* ReAlloc(void* object, uint32_t bytes, uint32_t* sizeOut, const char* file, int32_t line);
  // SMemFree(object, file, line); a null file tags with this file.
  virtual void Free(void* object, const char* file, int32_t line);

  // The most recently kept object and its size; null and 0 when none is kept.
  void Get(void** object, uint32_t* size);
  // Keeps object (of size bytes) for reuse, or frees it through Free when full.
  void Put(void* object, uint32_t size, const char* file, int32_t line);

  struct NODE;

  // How many more objects may be kept (interlocked only).
  volatile int32_t m_placesLeft;
  uint32_t m_nodesPerBlock;
  // Node blocks; each block's first word links to the next. Only pushed until Clear.
  void* volatile m_blockList = nullptr;
  // Heads of the stacks of kept nodes and of unused nodes: node address in the low
  // 48 bits, change counter in the high 16 (interlocked only).
  volatile int64_t m_storedList = 0;
  volatile int64_t m_freeNodeList = 0;
};
