/*
 * Computes MD5 over input that arrives in pieces. Md5Init sets the chaining words, Md5Update hands
 * the bytes to the shared block buffering, and that calls Transform for each full 64-byte block.
 * Md5Final sends the padding and the length through the same Md5Update path, so the last block
 * needs no compression code of its own. All progress lives in the caller's context, which must be
 * initialised before the first update and again after a final.
 */
#include "SRP/Digest/Md5.h"

#include <cstring>

#include "SRP/Digest/DigestBlock.h"

namespace {

// The four auxiliary functions and one step: a = b + ((a + f(b, c, d) + x + t) <<< s).
// The steps' constants are T[i] = floor(2^32 * |sin(i + 1)|).
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// The same selection as MD5_F with z as the selector: where a bit of z is set the result takes x,
// elsewhere y. The xor form needs three operations and no complement.
#define MD5_G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// Only the first word argument is written, and it is evaluated more than once, so it must be a
// plain variable. The rotate count must lie between 1 and 31, because DigestRol shifts right by 32
// - n.
#define MD5_STEP(f, a, b, c, d, x, t, s) \
  do {                                   \
    a += f(b, c, d) + (x) + (t);         \
    a = DigestRol(a, s) + (b);           \
  } while (0)

// Mixes one block into the chaining words through 64 steps in four rounds of 16. The block may lie
// in the context's buffer or directly in the caller's input, so it can have any alignment.
void Transform(uint32_t state[4], const uint8_t block[64]) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = DigestLoadLe(block + 4 * i);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

  // Instead of moving values between a, b, c and d, each call names them in rotated order, so the
  // word written goes a, d, c, b and then a again. The order of the steps is fixed, as each one
  // reads the word written just before it.
  MD5_STEP(MD5_F, a, b, c, d, x[0], 0xD76AA478u, 7);
  MD5_STEP(MD5_F, d, a, b, c, x[1], 0xE8C7B756u, 12);
  MD5_STEP(MD5_F, c, d, a, b, x[2], 0x242070DBu, 17);
  MD5_STEP(MD5_F, b, c, d, a, x[3], 0xC1BDCEEEu, 22);
  MD5_STEP(MD5_F, a, b, c, d, x[4], 0xF57C0FAFu, 7);
  MD5_STEP(MD5_F, d, a, b, c, x[5], 0x4787C62Au, 12);
  MD5_STEP(MD5_F, c, d, a, b, x[6], 0xA8304613u, 17);
  MD5_STEP(MD5_F, b, c, d, a, x[7], 0xFD469501u, 22);
  MD5_STEP(MD5_F, a, b, c, d, x[8], 0x698098D8u, 7);
  MD5_STEP(MD5_F, d, a, b, c, x[9], 0x8B44F7AFu, 12);
  MD5_STEP(MD5_F, c, d, a, b, x[10], 0xFFFF5BB1u, 17);
  MD5_STEP(MD5_F, b, c, d, a, x[11], 0x895CD7BEu, 22);
  MD5_STEP(MD5_F, a, b, c, d, x[12], 0x6B901122u, 7);
  MD5_STEP(MD5_F, d, a, b, c, x[13], 0xFD987193u, 12);
  MD5_STEP(MD5_F, c, d, a, b, x[14], 0xA679438Eu, 17);
  MD5_STEP(MD5_F, b, c, d, a, x[15], 0x49B40821u, 22);

  // The second round takes the words at index (1 + 5i) mod 16: 1, 6, 11, 0, 5 and so on.
  MD5_STEP(MD5_G, a, b, c, d, x[1], 0xF61E2562u, 5);
  MD5_STEP(MD5_G, d, a, b, c, x[6], 0xC040B340u, 9);
  MD5_STEP(MD5_G, c, d, a, b, x[11], 0x265E5A51u, 14);
  MD5_STEP(MD5_G, b, c, d, a, x[0], 0xE9B6C7AAu, 20);
  MD5_STEP(MD5_G, a, b, c, d, x[5], 0xD62F105Du, 5);
  MD5_STEP(MD5_G, d, a, b, c, x[10], 0x02441453u, 9);
  MD5_STEP(MD5_G, c, d, a, b, x[15], 0xD8A1E681u, 14);
  MD5_STEP(MD5_G, b, c, d, a, x[4], 0xE7D3FBC8u, 20);
  MD5_STEP(MD5_G, a, b, c, d, x[9], 0x21E1CDE6u, 5);
  MD5_STEP(MD5_G, d, a, b, c, x[14], 0xC33707D6u, 9);
  MD5_STEP(MD5_G, c, d, a, b, x[3], 0xF4D50D87u, 14);
  MD5_STEP(MD5_G, b, c, d, a, x[8], 0x455A14EDu, 20);
  MD5_STEP(MD5_G, a, b, c, d, x[13], 0xA9E3E905u, 5);
  MD5_STEP(MD5_G, d, a, b, c, x[2], 0xFCEFA3F8u, 9);
  MD5_STEP(MD5_G, c, d, a, b, x[7], 0x676F02D9u, 14);
  MD5_STEP(MD5_G, b, c, d, a, x[12], 0x8D2A4C8Au, 20);

  // The third round takes the words at index (5 + 3i) mod 16: 5, 8, 11, 14, 1 and so on.
  MD5_STEP(MD5_H, a, b, c, d, x[5], 0xFFFA3942u, 4);
  MD5_STEP(MD5_H, d, a, b, c, x[8], 0x8771F681u, 11);
  MD5_STEP(MD5_H, c, d, a, b, x[11], 0x6D9D6122u, 16);
  MD5_STEP(MD5_H, b, c, d, a, x[14], 0xFDE5380Cu, 23);
  MD5_STEP(MD5_H, a, b, c, d, x[1], 0xA4BEEA44u, 4);
  MD5_STEP(MD5_H, d, a, b, c, x[4], 0x4BDECFA9u, 11);
  MD5_STEP(MD5_H, c, d, a, b, x[7], 0xF6BB4B60u, 16);
  MD5_STEP(MD5_H, b, c, d, a, x[10], 0xBEBFBC70u, 23);
  MD5_STEP(MD5_H, a, b, c, d, x[13], 0x289B7EC6u, 4);
  MD5_STEP(MD5_H, d, a, b, c, x[0], 0xEAA127FAu, 11);
  MD5_STEP(MD5_H, c, d, a, b, x[3], 0xD4EF3085u, 16);
  MD5_STEP(MD5_H, b, c, d, a, x[6], 0x04881D05u, 23);
  MD5_STEP(MD5_H, a, b, c, d, x[9], 0xD9D4D039u, 4);
  MD5_STEP(MD5_H, d, a, b, c, x[12], 0xE6DB99E5u, 11);
  MD5_STEP(MD5_H, c, d, a, b, x[15], 0x1FA27CF8u, 16);
  MD5_STEP(MD5_H, b, c, d, a, x[2], 0xC4AC5665u, 23);

  // The fourth round takes the words at index 7i mod 16: 0, 7, 14, 5, 12 and so on.
  MD5_STEP(MD5_I, a, b, c, d, x[0], 0xF4292244u, 6);
  MD5_STEP(MD5_I, d, a, b, c, x[7], 0x432AFF97u, 10);
  MD5_STEP(MD5_I, c, d, a, b, x[14], 0xAB9423A7u, 15);
  MD5_STEP(MD5_I, b, c, d, a, x[5], 0xFC93A039u, 21);
  MD5_STEP(MD5_I, a, b, c, d, x[12], 0x655B59C3u, 6);
  MD5_STEP(MD5_I, d, a, b, c, x[3], 0x8F0CCC92u, 10);
  MD5_STEP(MD5_I, c, d, a, b, x[10], 0xFFEFF47Du, 15);
  MD5_STEP(MD5_I, b, c, d, a, x[1], 0x85845DD1u, 21);
  MD5_STEP(MD5_I, a, b, c, d, x[8], 0x6FA87E4Fu, 6);
  MD5_STEP(MD5_I, d, a, b, c, x[15], 0xFE2CE6E0u, 10);
  MD5_STEP(MD5_I, c, d, a, b, x[6], 0xA3014314u, 15);
  MD5_STEP(MD5_I, b, c, d, a, x[13], 0x4E0811A1u, 21);
  MD5_STEP(MD5_I, a, b, c, d, x[4], 0xF7537E82u, 6);
  MD5_STEP(MD5_I, d, a, b, c, x[11], 0xBD3AF235u, 10);
  MD5_STEP(MD5_I, c, d, a, b, x[2], 0x2AD7D2BBu, 15);
  MD5_STEP(MD5_I, b, c, d, a, x[9], 0xEB86D391u, 21);

  // Adding the words the block started from keeps the compression from being undone by running the
  // steps backwards.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void Md5Init(MD5_CONTEXT* context) {
  context->state[0] = 0x67452301u;
  context->state[1] = 0xEFCDAB89u;
  context->state[2] = 0x98BADCFEu;
  context->state[3] = 0x10325476u;
  context->count[0] = 0;
  context->count[1] = 0;
}

void Md5Update(MD5_CONTEXT* context, const void* data, uint32_t count) {
  DigestBlockUpdate(context->count, context->buffer, data, count,
                    [context](const uint8_t* block) { Transform(context->state, block); });
}

void Md5Final(uint8_t digest[MD5_DIGEST_SIZE], MD5_CONTEXT* context) {
  // The length is saved before any padding, because the Md5Update calls below advance count and
  // the digest must cover the message length alone.
  uint8_t length[8];
  for (int i = 0; i < 4; ++i) {
    length[i] = uint8_t(context->count[0] >> (8 * i));
    length[4 + i] = uint8_t(context->count[1] >> (8 * i));
  }
  static const uint8_t kPad[64] = {0x80};
  uint32_t used = (context->count[0] >> 3) & 63;
  // Pads to 56 bytes modulo 64, leaving room for the length. With 3 bytes used it adds 53; with 60
  // used it adds 60, running into a further block. The extremes are 1 byte at 55 used and 64 at 56
  // used, which is exactly the size of kPad.
  Md5Update(context, kPad, used < 56 ? 56 - used : 120 - used);
  // These 8 bytes complete the block, so this call runs the last Transform and state is final when
  // the digest is read.
  Md5Update(context, length, 8);
  for (int i = 0; i < 16; ++i) digest[i] = uint8_t(context->state[i / 4] >> (8 * (i % 4)));
  memset(context, 0, sizeof(*context));
}
