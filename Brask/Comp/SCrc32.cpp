/*
 * Computes the reflected CRC-32 of zlib one byte at a time through a compile-time table; the flags
 * let one checksum span several calls, its state kept in *running.
 */
#include "SCrc32.h"

namespace {

struct CrcTable {
  uint32_t m_entry[256];
  constexpr CrcTable() : m_entry() {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      m_entry[n] = c;
    }
  }
};

constexpr CrcTable s_crcTable;

}  // namespace

uint32_t SCrc32(const void* data, uint32_t length, uint32_t* running, uint32_t flags) {
  uint32_t value;
  if (flags & SCRC32_START)
    value = 0xFFFFFFFFu;
  else
    value = running ? *running : 0;
  if (flags & SCRC32_FEED) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (uint32_t i = 0; i < length; ++i) value = (value >> 8) ^ s_crcTable.m_entry[(value ^ p[i]) & 0xFF];
  }
  // The inverted value is stored in *running too, so a later SCRC32_FEED without SCRC32_START
  // would go on from it.
  if (flags & SCRC32_FINISH) value = ~value;
  if (running) *running = value;
  return value;
}
