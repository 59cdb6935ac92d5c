// The records behind a big-number object: the number (a word array), the scratch
// stack of the object and the object itself.
#pragma once

#include "BTPLArray.h"

#include <cstdint>

// A non-negative integer: 32-bit words, least significant first. Missing words count
// as 0, so stored zero words at the top never change the value; the empty number is 0.
class BigBuffer {
public:
  uint32_t Count() const { return m_words.Count(); }
  // Sets the number of stored words; words added are 0.
  void SetCount(uint32_t count) { m_words.SetCount(count); }
  // Word i, or 0 beyond the stored words.
  uint32_t Word(uint32_t i) const { return i < m_words.Count() ? m_words[i] : 0; }
  // Stored word i (i must be below Count()).
  uint32_t& At(uint32_t i) { return m_words[i]; }
  // Removes stored zero words from the top.
  void Trim();
  // Count() without the stored zero words at the top.
  uint32_t TrimmedCount() const;
  bool IsZero() const { return TrimmedCount() == 0; }
  void SetZero() { m_words.SetCount(0); }
  // One stored word holding value.
  void SetWord(uint32_t value);
  void CopyFrom(const BigBuffer& source);

private:
  TSGrowableArray<uint32_t> m_words;
};

// The scratch numbers of one object, taken and given back last in, first out. The
// numbers keep their storage between uses, so repeated operations stop allocating.
class BigStack {
public:
  static constexpr uint32_t SIZE = 16;

  // Takes the next free number.
  BigBuffer& Alloc();
  // Gives back the count numbers taken last.
  void Free(uint32_t count);
  uint32_t Used() const { return m_used; }

private:
  BigBuffer m_buffer[SIZE];
  uint32_t m_used = 0;
};

// Gives back the scratch numbers taken while it lived, so every return path of an
// operation balances the stack.
class BigScratch {
public:
  explicit BigScratch(BigStack& stack) : m_stack(stack) {}
  ~BigScratch() { m_stack.Free(m_taken); }
  BigScratch(const BigScratch&) = delete;
  BigScratch& operator=(const BigScratch&) = delete;

  BigBuffer& Take() {
    ++m_taken;
    return m_stack.Alloc();
  }
  BigStack& Stack() { return m_stack; }

private:
  BigStack& m_stack;
  uint32_t m_taken = 0;
};

// What SBigNew hands out.
struct BigData {
  BigBuffer m_primary;
  BigStack m_stack;
  TSGrowableArray_<unsigned char, 0x53424947u /* 'SBIG' */, 102> m_output;
};
