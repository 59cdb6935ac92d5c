// The block buffering that MD5 and SHA-1 share: a 64-bit bit count and a 64-byte block
// filled from the input, the digest's compression run on each full block.
#pragma once

#include <cstdint>
#include <cstring>

template <class TRANSFORM>
void DigestBlockUpdate(uint32_t count[2], uint8_t buffer[64], const void* data, uint32_t bytes,
                       TRANSFORM transform) {
  const uint8_t* in = static_cast<const uint8_t*>(data);
  uint32_t used = (count[0] >> 3) & 63;
  uint32_t bits = bytes << 3;
  count[0] += bits;
  if (count[0] < bits) ++count[1];
  count[1] += bytes >> 29;
  while (bytes) {
    uint32_t take = 64 - used < bytes ? 64 - used : bytes;
    memcpy(buffer + used, in, take);
    in += take;
    bytes -= take;
    used += take;
    if (used == 64) {
      transform(buffer);
      used = 0;
    }
  }
}
