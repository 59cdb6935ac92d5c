// The block buffering that MD5 and SHA-1 share: a 64-bit bit count and a 64-byte block
// filled from the input, the digest's compression run on each full block. Whole blocks
// of the input are compressed where they lie; only a partial block is copied.
#pragma once

#include <cstdint>
#include <cstring>

template <class TRANSFORM>
void DigestBlockUpdate(uint32_t count[2], uint8_t buffer[64], const void* data, uint32_t bytes, TRANSFORM transform) {
  if (!bytes) return;
  const uint8_t* in = static_cast<const uint8_t*>(data);
  uint32_t used = (count[0] >> 3) & 63;
  uint32_t bits = bytes << 3;
  count[0] += bits;
  if (count[0] < bits) ++count[1];
  count[1] += bytes >> 29;
  if (used) {
    uint32_t take = 64 - used < bytes ? 64 - used : bytes;
    memcpy(buffer + used, in, take);
    in += take;
    bytes -= take;
    used += take;
    if (used < 64) return;
    transform(buffer);
  }
  for (; bytes >= 64; in += 64, bytes -= 64) transform(in);
  if (bytes) memcpy(buffer, in, bytes);
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the input's words are loaded in host order");

// The input's words, read from any alignment.
inline uint32_t DigestLoadLe(const uint8_t* p) {
  uint32_t word;
  memcpy(&word, p, 4);
  return word;
}

inline uint32_t DigestLoadBe(const uint8_t* p) { return __builtin_bswap32(DigestLoadLe(p)); }

inline uint32_t DigestRol(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }
