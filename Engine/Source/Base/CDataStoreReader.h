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

  uint8_t U8() {
    uint8_t value = 0;
    if (Need(1)) m_msg->Get8(value);
    return value;
  }
  uint32_t U32() {
    uint32_t value = 0;
    if (Need(4)) m_msg->Get32(value);
    return value;
  }
  uint64_t U64() {
    uint64_t value = 0;
    if (Need(8)) m_msg->Get64(value);
    return value;
  }
  float F32() {
    float value = 0.0f;
    if (Need(4)) m_msg->GetFloat(value);
    return value;
  }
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
  bool Need(uint64_t bytes) {
    if (m_ok && m_msg->m_read <= m_msg->m_size && m_msg->m_size - m_msg->m_read >= bytes) return true;
    m_ok = false;
    return false;
  }

  CDataStore* m_msg;
  bool m_ok = true;
};
