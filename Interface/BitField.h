// A set of bits kept in 32-bit words: bit n is bit (n mod 32) of word n / 32.
#pragma once

#include <cstdint>
#include <cstring>

#include "BTPLArray.h"

struct BitField {
  uint32_t m_numBits = 0;
  TSFixedArray<uint32_t> m_array;

  bool IsSet(uint32_t bit) const { return bit < m_numBits && (m_array[bit / 32] >> (bit % 32)) & 1u; }
  void Set(uint32_t bit) {
    if (bit < m_numBits) m_array[bit / 32] |= 1u << (bit % 32);
  }
  // Every word to the value; the bit count stays.
  void Fill(uint32_t word) {
    for (uint32_t i = 0; i < m_array.Count(); ++i) m_array[i] = word;
  }
  // From a block whose length is a multiple of 4: 8 bits per byte.
  void Assign(const void* bytes, uint32_t length) {
    m_array.SetCount(length / 4);
    if (length) memcpy(m_array.Ptr(), bytes, length);
    m_numBits = 8 * length;
  }
};
