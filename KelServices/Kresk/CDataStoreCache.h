// CDataStoreCache<N>: a CDataStore whose first N bytes of storage lie inside the
// object, so that a short message built on the stack never touches the heap. A
// message that outgrows them moves to a heap block of exactly the needed size.
//
// Threads: as CDataStore, one thread at a time.
#pragma once

#include <cstdint>
#include <cstring>

#include "Base/CDataStore.h"
#include "SMem.h"

template <uint32_t N>
class CDataStoreCache : public CDataStore {
public:
  CDataStoreCache() { InternalInitialize(&m_data, &m_base, &m_alloc); }
  // Frees a heap buffer; the base destructor then finds nothing to free.
  ~CDataStoreCache() override { InternalDestroy(&m_data, &m_base, &m_alloc); }

  // Installs the inline buffer.
  void InternalInitialize(uint8_t** data, uint32_t* base, uint32_t* alloc) override {
    *data = m_inline;
    *base = 0;
    *alloc = N;
  }
  // Frees a heap buffer, never the inline one; data null, capacity 0.
  void InternalDestroy(uint8_t** data, uint32_t* base, uint32_t* alloc) override {
    if (*data && *data != m_inline && *alloc) SMemFree(*data, __FILE__, __LINE__, 0);
    *data = nullptr;
    *base = 0;
    *alloc = 0;
  }
  // Grows to exactly pos + bytes (no rounding): a copy of the inline bytes moves to
  // the heap the first time, a heap buffer is reallocated after that.
  int32_t FetchWrite(uint32_t pos, uint32_t bytes, uint8_t** data, uint32_t* base, uint32_t* alloc, const char* file,
                     int32_t line) override {
    if (uint64_t{pos} + bytes > MAX_SIZE) return 0;
    if (!*data) InternalInitialize(data, base, alloc);
    uint32_t need = pos + bytes;
    if (need <= *alloc) return 1;
    if (!file) {
      file = "CDataStore.h";
      line = 0;
    }
    if (*data == m_inline) {
      uint8_t* block = static_cast<uint8_t*>(SMemAlloc(need, file, line, 0));
      memcpy(block, m_inline, pos < N ? pos : N);
      *data = block;
    } else {
      *data = static_cast<uint8_t*>(SMemReAlloc(*data, need, file, line, 0));
    }
    *alloc = need;
    return 1;
  }
  // As CDataStore's, except that inline bytes are handed out as a heap copy of exactly
  // their size (null for an empty store), so the caller may always SMemFree what it got.
  void DetachBuffer(uint8_t** data, uint32_t* size, uint32_t* alloc) override {
    if (m_data == m_inline) {
      uint8_t* copy = nullptr;
      if (m_size) {
        copy = static_cast<uint8_t*>(SMemAlloc(m_size, __FILE__, __LINE__, 0));
        memcpy(copy, m_inline, m_size);
      }
      if (data) *data = copy;
      if (size) *size = m_size;
      if (alloc) *alloc = m_size;
      Reset();
      return;
    }
    CDataStore::DetachBuffer(data, size, alloc);
    InternalInitialize(&m_data, &m_base, &m_alloc);
  }

private:
  uint8_t m_inline[N];
};
