// Dynamic arrays of the container templates.
//
// An array owns its element storage, allocated through SMem with a tag that
// names the element type (MemFileName, as typeid spells it) and the line -2.
// Elements 0 to Count() - 1 are constructed, the storage beyond is not. An index
// outside the elements ends the process with BRASK_ERR_INDEX and the array's tag.
// None of these classes locks; their owners guard them.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "BTPLList.h"
#include "SErr.h"
#include "SMem.h"

// Array of T whose capacity is set exactly (SetCount, Reallocate).
template <class T>
class TSFixedArray {
public:
  TSFixedArray() = default;
  TSFixedArray(const TSFixedArray& source) { *this = source; }
  TSFixedArray(TSFixedArray&& source) noexcept
      : m_alloc(source.m_alloc), m_count(source.m_count), m_data(source.m_data) {
    source.m_alloc = 0;
    source.m_count = 0;
    source.m_data = nullptr;
  }

  // Allocation tag and line of the element storage.
  virtual const char* MemFileName() const { return typeid(T).name(); }
  virtual int32_t MemLineNo() const { return -2; }

  virtual ~TSFixedArray() { Clear(); }

  // Destroys the own elements, then copies source's with the storage sized to
  // exactly source's count.
  TSFixedArray& operator=(const TSFixedArray& source) {
    if (this == &source) return *this;
    Destroy(0, m_count);
    m_count = 0;
    uint32_t count = source.m_count;
    if (count == 0) {
      FreeStorage();
    } else {
      // No element is alive here, so moving the raw bytes with the block is harmless.
      m_data = static_cast<T*>(SMemReAlloc(m_data, Bytes(count), MemFileName(), MemLineNo(), 0));
      m_alloc = count;
      for (uint32_t i = 0; i < count; ++i) new (&m_data[i]) T(source.m_data[i]);
    }
    m_count = count;
    return *this;
  }

  uint32_t Count() const { return m_count; }
  uint32_t Capacity() const { return m_alloc; }
  T* Ptr() { return m_data; }
  const T* Ptr() const { return m_data; }

  // Element i; i must be below Count().
  T& Index(uint32_t i) {
    CheckIndex(i);
    return m_data[i];
  }
  const T& Index(uint32_t i) const {
    CheckIndex(i);
    return m_data[i];
  }
  T& operator[](uint32_t i) { return Index(i); }
  const T& operator[](uint32_t i) const { return Index(i); }

  // Count n with capacity exactly n: new elements are value-initialised, elements
  // from n on destroyed; n = 0 frees the storage.
  void SetCount(uint32_t n) {
    if (n == m_count) return;
    if (n == 0) {
      Clear();
      return;
    }
    uint32_t old = m_count;
    Reallocate(n);
    Construct(old, n);
    m_count = n;
  }

  // Sets the capacity to exactly n elements, destroying the elements from n on.
  // Capacity 0 frees the storage.
  void Reallocate(uint32_t n) {
    if (n == m_alloc) return;
    if (n < m_count) {
      Destroy(n, m_count);
      m_count = n;
    }
    if (n == 0) {
      FreeStorage();
      return;
    }
    uint32_t bytes = Bytes(n);
    T* block = static_cast<T*>(SMemReAlloc(m_data, bytes, MemFileName(), MemLineNo(), SMEM_FLAG_NOMOVE));
    if (!block) {
      // The block could not change size in place: move the elements to a new one.
      block = static_cast<T*>(SMemAlloc(bytes, MemFileName(), MemLineNo(), 0));
      if (std::is_trivially_copyable<T>::value) {
        if (m_count) memcpy(static_cast<void*>(block), static_cast<const void*>(m_data), m_count * sizeof(T));
      } else {
        for (uint32_t i = 0; i < m_count; ++i) new (&block[i]) T(std::move(m_data[i]));
        Destroy(0, m_count);
      }
      SMemFree(m_data, MemFileName(), MemLineNo(), 0);
    }
    m_data = block;
    m_alloc = n;
  }

  // Destroys every element and frees the storage.
  void Clear() {
    Destroy(0, m_count);
    m_count = 0;
    FreeStorage();
  }

protected:
  void CheckIndex(uint32_t i) const {
    if (i >= m_count)
      SErrDisplayErrorFmt(BRASK_ERR_INDEX, MemFileName(), MemLineNo(), 1, 1, "index (0x%08X), array size (0x%08X)", i,
                          m_count);
  }
  // Byte size of n elements; a size the allocator cannot express is a program error.
  static uint32_t Bytes(uint64_t n) {
    uint64_t bytes = n * sizeof(T);
    BTPL_ASSERT(bytes <= UINT32_MAX);
    return static_cast<uint32_t>(bytes);
  }
  void Construct(uint32_t from, uint32_t to) {
    for (uint32_t i = from; i < to; ++i) new (&m_data[i]) T();
  }
  void Destroy(uint32_t from, uint32_t to) {
    for (uint32_t i = from; i < to; ++i) m_data[i].~T();
  }
  void FreeStorage() {
    if (m_data) SMemFree(m_data, MemFileName(), MemLineNo(), 0);
    m_data = nullptr;
    m_alloc = 0;
  }

  uint32_t m_alloc = 0;  // capacity in elements
  uint32_t m_count = 0;  // elements in use
  T* m_data = nullptr;   // null while m_alloc is 0
};

// Array of T that grows in steps (Reserve): the step is the largest power of two
// not above the needed count until that count reaches the cap
// max(8, 256 / sizeof(T)); from then on the cap is the array's fixed step.
// A rounded growth of held storage also at least doubles it, so appending one
// element at a time costs amortised constant time. Shrinking never gives
// storage back.
template <class T>
class TSGrowableArray : public TSFixedArray<T> {
public:
  TSGrowableArray() = default;
  TSGrowableArray(const TSGrowableArray& source) : TSFixedArray<T>(source), m_chunk(source.m_chunk) {}
  TSGrowableArray(TSGrowableArray&& source) noexcept : TSFixedArray<T>(std::move(source)), m_chunk(source.m_chunk) {}

  // Copies the elements (storage sized exactly) and the growth step.
  TSGrowableArray& operator=(const TSGrowableArray& source) {
    TSFixedArray<T>::operator=(source);
    m_chunk = source.m_chunk;
    return *this;
  }

  // Growing reserves room (rounded, as Reserve) and value-initialises the new
  // elements; shrinking destroys the elements from n on and keeps the storage.
  void SetCount(uint32_t n) {
    if (n > this->m_count) {
      Reserve(n - this->m_count, true);
      this->Construct(this->m_count, n);
    } else {
      this->Destroy(n, this->m_count);
    }
    this->m_count = n;
  }

  // Appends one value-initialised element and returns it. The one element is
  // constructed in place: the range loop of SetCount costs a call per append.
  T* New() {
    if (this->m_count == this->m_alloc) Reserve(1, true);
    T* element = new (&this->m_data[this->m_count]) T();
    ++this->m_count;
    return element;
  }

  // Makes room for Count() + n elements. Without round the capacity becomes exactly
  // that; with round it becomes at least twice the capacity held, rounded up to a
  // multiple of the growth step, but never more than the allocator can hold when
  // the room asked for fits.
  void Reserve(uint32_t n, bool round = true) {
    const uint64_t need = uint64_t(this->m_count) + n;
    if (this->m_alloc >= need) return;
    uint64_t capacity = need;
    if (round) {
      uint64_t step = m_chunk ? m_chunk : GrowthStep(static_cast<uint32_t>(need));
      uint64_t doubled = uint64_t(this->m_alloc) * 2;
      if (capacity < doubled) capacity = doubled;
      capacity = (capacity + step - 1) / step * step;
      const uint64_t most = UINT32_MAX / sizeof(T);
      if (capacity > most && need <= most) capacity = most;
    }
    BTPL_ASSERT(capacity <= UINT32_MAX);
    this->Reallocate(static_cast<uint32_t>(capacity));
  }

  // The fixed growth step, or 0 while it is computed for each growth.
  uint32_t Chunk() const { return m_chunk; }

private:
  uint32_t GrowthStep(uint32_t need) {
    uint32_t cap = 256 / sizeof(T);
    if (cap < 8) cap = 8;
    if (need >= cap) {
      m_chunk = cap;
      return cap;
    }
    uint32_t step = 1;
    while (step * 2 <= need) step *= 2;
    return step;
  }

  uint32_t m_chunk = 0;
};

// Text of a four-character tag constant, most significant character first.
template <uint32_t tag>
struct TSTagName {
  static constexpr char s_text[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
};

// The arrays with a four-character allocation tag and a given allocation line.
template <class T, uint32_t tag, int32_t line>
class TSFixedArray_ : public TSFixedArray<T> {
public:
  const char* MemFileName() const override { return TSTagName<tag>::s_text; }
  int32_t MemLineNo() const override { return line; }
};

template <class T, uint32_t tag, int32_t line>
class TSGrowableArray_ : public TSGrowableArray<T> {
public:
  const char* MemFileName() const override { return TSTagName<tag>::s_text; }
  int32_t MemLineNo() const override { return line; }
};
