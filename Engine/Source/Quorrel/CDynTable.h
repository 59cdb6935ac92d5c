// CMemBlockT<T>, a memory block typed by its element, and CDynTable<T>, a growable
// table of plain elements kept in the block's user area. Elements are copied as raw
// bytes and never constructed or destroyed one by one.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "Quorrel/CMemBlock.h"

namespace NQuorrel {

template <class T>
class CMemBlockT : public CMemBlock {
public:
  CMemBlockT(uint32_t userSize, uint32_t reserve, const char* f, int32_t l) : CMemBlock(userSize, reserve, f, l) {}
  T* Elements() { return reinterpret_cast<T*>(mem); }
  const T* Elements() const { return reinterpret_cast<const T*>(mem); }
};

template <class T>
class CDynTable : public CMemBlockT<T> {
  static_assert(std::is_trivially_copyable<T>::value, "CDynTable elements are copied as raw bytes");

public:
  // Table with room for capacity elements that grows by growStep elements (0: fixed
  // size). A null file tags the block with the element type's name and line -2.
  CDynTable(uint32_t capacity, uint32_t growStep, uint32_t reserve = 0, const char* f = nullptr, int32_t l = 0)
      : CMemBlockT<T>(CheckedBytes(capacity), reserve, f ? f : typeid(T).name(), f ? l : -2),
        m_growStep(growStep),
        m_capacity(capacity) {}

  // Element i; fatal unless the table is valid and i < Count().
  T& operator[](uint32_t i) {
    CMEMBLOCK_CHECK(this->IsValid() && i < iused, "IsValid() && i < iused");
    return this->Elements()[i];
  }
  const T& operator[](uint32_t i) const {
    CMEMBLOCK_CHECK(this->IsValid() && i < iused, "IsValid() && i < iused");
    return this->Elements()[i];
  }

  // Elements in use.
  uint32_t Count() const {
    CMEMBLOCK_CHECK(this->IsValid(), "IsValid()");
    return iused;
  }
  uint32_t Capacity() const { return m_capacity; }
  uint32_t GrowStep() const { return m_growStep; }

  // Appends n elements, each a copy of *value when value is given (else zero or left
  // over bytes). Grows the storage by max(shortfall, grow step) when needed. False, and
  // nothing changed, when the table is fixed-size and full or the size would not fit.
  bool Grow(const T* value, uint32_t n) {
    CMEMBLOCK_CHECK(this->IsValid(), "IsValid()");
    if (n == 0) return true;
    if (n > UINT32_MAX - iused) return false;
    uint32_t need = iused + n;
    if (need > m_capacity) {
      if (m_growStep == 0) return false;
      uint32_t shortfall = need - m_capacity;
      uint32_t step = shortfall > m_growStep ? shortfall : m_growStep;
      if (step > UINT32_MAX - m_capacity) return false;
      uint32_t capacity = m_capacity + step;
      if (capacity > UINT32_MAX / sizeof(T) || capacity * uint32_t(sizeof(T)) > UINT32_MAX - (this->size_ - this->size))
        return false;
      this->SetSize(capacity * uint32_t(sizeof(T)), true);
      m_capacity = capacity;
    }
    uint32_t first = iused;
    iused = need;
    if (value) {
      CMEMBLOCK_CHECK(this->IsValid(), "IsValid()");
      for (uint32_t i = first; i < need; ++i) memcpy(static_cast<void*>(this->Elements() + i), value, sizeof(T));
    }
    return true;
  }

  // Removes up to n elements from index a on, closing the gap. False when a >= Count().
  bool Remove(uint32_t a, uint32_t n) {
    CMEMBLOCK_CHECK(this->IsValid(), "IsValid()");
    if (a >= iused) return false;
    uint32_t count = n < iused - a ? n : iused - a;
    uint32_t after = iused - a - count;
    if (after) memmove(static_cast<void*>(this->Elements() + a), this->Elements() + a + count, after * sizeof(T));
    iused -= count;
    return true;
  }

protected:
  uint32_t m_growStep;
  uint32_t m_capacity;

public:
  uint32_t iused = 0;  // elements in use

private:
  static uint32_t CheckedBytes(uint32_t capacity) {
    CMEMBLOCK_CHECK(capacity <= UINT32_MAX / sizeof(T), "capacity * sizeof(T) <= UINT32_MAX");
    return capacity * uint32_t(sizeof(T));
  }
};

}  // namespace NQuorrel
