#include "SRP/Sha1.h"

#include "SRP/DigestBlock.h"

namespace {

inline uint32_t Rol(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

void Transform(uint32_t state[5], const uint8_t block[64]) {
  uint32_t w[80];
  for (int t = 0; t < 16; ++t)
    w[t] = uint32_t(block[4 * t]) << 24 | uint32_t(block[4 * t + 1]) << 16 | uint32_t(block[4 * t + 2]) << 8 |
           uint32_t(block[4 * t + 3]);
  for (int t = 16; t < 80; ++t) w[t] = Rol(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (int t = 0; t < 80; ++t) {
    uint32_t f, k;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    uint32_t temp = Rol(a, 5) + f + e + w[t] + k;
    e = d;
    d = c;
    c = Rol(b, 30);
    b = a;
    a = temp;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

}  // namespace

void Sha1Init(SHA1_CONTEXT* context) {
  context->state[0] = 0x67452301u;
  context->state[1] = 0xEFCDAB89u;
  context->state[2] = 0x98BADCFEu;
  context->state[3] = 0x10325476u;
  context->state[4] = 0xC3D2E1F0u;
  context->count[0] = 0;
  context->count[1] = 0;
}

void Sha1Update(SHA1_CONTEXT* context, const void* data, uint32_t count) {
  DigestBlockUpdate(context->count, context->buffer, data, count,
                    [context](const uint8_t* block) { Transform(context->state, block); });
}

void Sha1Final(uint8_t digest[SHA1_DIGEST_SIZE], SHA1_CONTEXT* context) {
  uint8_t length[8];
  for (int i = 0; i < 4; ++i) {
    length[i] = uint8_t(context->count[1] >> (24 - 8 * i));
    length[4 + i] = uint8_t(context->count[0] >> (24 - 8 * i));
  }
  static const uint8_t kPad[64] = {0x80};
  uint32_t used = (context->count[0] >> 3) & 63;
  Sha1Update(context, kPad, used < 56 ? 56 - used : 120 - used);
  Sha1Update(context, length, 8);
  for (int i = 0; i < 20; ++i) digest[i] = uint8_t(context->state[i / 4] >> (24 - 8 * (i % 4)));
}
