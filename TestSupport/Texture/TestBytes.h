// Test support: little-endian byte builders for fixtures.
#pragma once

#include <cstdint>
#include <vector>

typedef std::vector<uint8_t> Bytes;

inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
