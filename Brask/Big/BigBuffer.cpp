/*
 * Trims, sets and copies word-array numbers, and hands out a fixed pool of scratch numbers through
 * one counter that Alloc raises and Free lowers.
 */
#include "BigBuffer.h"

#include "SErr.h"

uint32_t BigBuffer::TrimmedCount() const {
  uint32_t count = m_words.Count();
  while (count && m_words[count - 1] == 0) --count;
  return count;
}

void BigBuffer::Trim() {
  uint32_t count = TrimmedCount();
  if (count != m_words.Count()) m_words.SetCount(count);
}

void BigBuffer::SetWord(uint32_t value) {
  m_words.SetCount(1);
  m_words[0] = value;
}

void BigBuffer::CopyFrom(const BigBuffer& source) {
  if (this == &source) return;
  uint32_t count = source.Count();
  m_words.SetCount(count);
  for (uint32_t i = 0; i < count; ++i) m_words[i] = source.m_words[i];
}

BigBuffer& BigStack::Alloc() {
  BRASK_ASSERT(m_used < SIZE);
  // The number still holds what its last user left, so the caller must set it before reading.
  return m_buffer[m_used++];
}

void BigStack::Free(uint32_t count) {
  BRASK_ASSERT(count <= m_used);
  m_used -= count;
}
