// WDataStore: the CDataStore in which outgoing world messages are built, over two
// pools of fixed-size buffers; also the source of the connection's send blocks.
//
// A store moves from no buffer to a small pooled buffer (768 bytes), to a large one
// (16,384 bytes), to a plain heap block (a multiple of 256 bytes) as it grows, and
// never back. Every pooled buffer has 32 bytes of head room in front of its data:
// the first four hold its object handle, the other 28 may take a message header
// (HeaderSpace), so framing needs no copy.
//
// Threads: a store belongs to one thread; the pools are shared by every thread
// through the object heaps' lock.
#pragma once

#include <cstdint>

#include "Base/CDataStore.h"

#define SMALL_BUFFER_SIZE 768u
#define LARGE_BUFFER_SIZE 16384u
// Head room in front of a pooled buffer, and the part of it free for a header.
#define WDATASTORE_HEAD_SIZE 32u
#define WDATASTORE_HEADER_MAX 28u

class WDataStore : public CDataStore {
public:
  // No buffer yet.
  WDataStore();
  // Returns an owned buffer to its pool or the heap.
  ~WDataStore() override;

  void InternalInitialize(uint8_t** data, uint32_t* base, uint32_t* alloc) override;
  // Returns the buffer: a pooled one to its heap, a plain one to SMemFree.
  void InternalDestroy(uint8_t** data, uint32_t* base, uint32_t* alloc) override;
  // Room for [pos, pos + bytes), rounded up to 256, from the pools or the heap; the
  // contents move along. Returns 1; 0 only for a stream that would exceed
  // CDataStore::MAX_SIZE. Fatal when m_alloc is not one of the sizes above.
  int32_t FetchWrite(uint32_t pos, uint32_t bytes, uint8_t** data, uint32_t* base, uint32_t* alloc, const char* file,
                     int32_t line) override;
  // As CDataStore's: the caller receives a block it frees with SMemFree. A pooled
  // buffer is first copied into such a block and returned to its pool.
  void DetachBuffer(uint8_t** data, uint32_t* size, uint32_t* alloc) override;
  // With a pooled buffer and bytes <= 28, the address bytes in front of the data;
  // otherwise null.
  uint8_t* HeaderSpace(uint32_t bytes) override;

  // Head of the pooled buffer, or null for a plain block or no buffer.
  uint8_t* m_pooledHead = nullptr;
};

// Creates the two pools unless they exist. Any thread; also done by the first use.
void WDataStoreInitialize();
// Marks the pools absent (their heaps stay registered until the object heaps shut
// down). No store or block from them may be alive.
void WDataStoreDestroy();

// A send block of bytes: up to 768 from the small pool, up to 16,384 from the large
// one, larger ones from the heap. Never null.
void* WDataStoreAllocBlock(uint32_t bytes);
// Returns a block from WDataStoreAllocBlock; bytes must be the size it was asked with.
void WDataStoreFreeBlock(void* block, uint32_t bytes);
