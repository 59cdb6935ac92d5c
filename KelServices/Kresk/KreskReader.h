// The bounded reader the Kresk parsers share. Need() answers whether n more bytes
// are there; the reads themselves never pass the end because every group of fields
// is checked first.
#pragma once

#include <cstdint>

namespace Kresk {

struct CKreskReader {
  const uint8_t* bytes;
  uint32_t count;
  uint32_t pos;
  bool Need(uint64_t n) const { return uint64_t(pos) + n <= count; }
  const uint8_t* Take(uint32_t n) {
    const uint8_t* at = bytes + pos;
    pos += n;
    return at;
  }
  uint8_t U8() { return bytes[pos++]; }
  uint16_t U16() {
    uint16_t v = uint16_t(bytes[pos] | bytes[pos + 1] << 8);
    pos += 2;
    return v;
  }
  uint32_t U32() {
    uint32_t v = uint32_t(bytes[pos]) | uint32_t(bytes[pos + 1]) << 8 | uint32_t(bytes[pos + 2]) << 16 |
                 uint32_t(bytes[pos + 3]) << 24;
    pos += 4;
    return v;
  }
  uint64_t U64() {
    uint64_t low = U32();
    return low | uint64_t(U32()) << 32;
  }
  // Skips a zero-terminated string that must end before limit.
  bool SkipString(uint32_t limit) {
    while (pos < limit) {
      if (bytes[pos++] == 0) return true;
    }
    return false;
  }
};

}  // namespace Kresk
