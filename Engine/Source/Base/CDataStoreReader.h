// A server message read field by field with every read checked: the first field the
// message cannot hold ends the reading (every later read answers 0 or an empty
// text), and the caller drops the whole message. Texts longer than their buffer are
// cut, not refused.
#pragma once

#include <cstdint>

#include "Base/CDataStore.h"

class CDataStoreReader {
public:
  explicit CDataStoreReader(CDataStore* msg) : m_msg(msg) {}

  bool Ok() const { return m_ok; }
  // Whether count records of bytes each are left (a count past them ends the reading).
  bool Records(uint32_t count, uint32_t bytes) { return Need(uint64_t(count) * bytes); }

  uint8_t U8() { return Field<uint8_t>(&CDataStore::Get8); }
  uint32_t U32() { return Field<uint32_t>(&CDataStore::Get32); }
  uint64_t U64() { return Field<uint64_t>(&CDataStore::Get64); }
  float F32() { return Field<float>(&CDataStore::GetFloat); }
  // A zero-terminated text cut to size - 1 characters; one without its zero ends the
  // reading.
  void Text(char* text, uint32_t size) {
    uint32_t used = 0;
    while (Need(1)) {
      uint8_t c = 0;
      m_msg->Get8(c);
      if (!c) break;
      if (used + 1 < size) text[used++] = char(c);
    }
    if (size) text[used] = 0;
  }

private:
  // One fixed-width field through the store's getter for it; 0 once the reading ended.
  template <class T>
  T Field(CDataStore& (CDataStore::*get)(T&)) {
    T value = T();
    if (Need(sizeof(T))) (m_msg->*get)(value);
    return value;
  }
  bool Need(uint64_t bytes) {
    if (m_ok && m_msg->m_read <= m_msg->m_size && m_msg->m_size - m_msg->m_read >= bytes) return true;
    m_ok = false;
    return false;
  }

  CDataStore* m_msg;
  bool m_ok = true;
};
