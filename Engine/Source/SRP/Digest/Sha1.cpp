/*
 * Computes SHA-1 over input that arrives in pieces, with the context carrying the chaining words,
 * the bit count and any partial block between calls. Sha1Update lets the shared buffering call
 * Transform on each full block, and Sha1Final pads through that same path before writing the words
 * out. Words and length are big-endian here, unlike in MD5. Sha1Final does not clear the context,
 * so a caller that hashes secrets has to wipe it.
 */
#include "SRP/Digest/Sha1.h"

#include "SRP/Digest/DigestBlock.h"

namespace {

// The four round functions with their constants; the message schedule is kept as a
// ring of 16 words, each new word computed in the round that uses it.
#define SHA1_F1(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define SHA1_F2(b, c, d) ((b) ^ (c) ^ (d))
// The majority function: a result bit is set where at least two of the three inputs have it set.
#define SHA1_F3(b, c, d) (((b) & (c)) | ((d) & ((b) | (c))))
// Slot t & 15 still holds word t - 16 when it is overwritten, so 16 words are enough. For t = 16
// it combines slots 13, 8, 2 and 0 and stores into slot 0. It has a side effect, so it must be
// expanded exactly once per round, with t ascending.
#define SHA1_W(t) (w[(t)&15] = DigestRol(w[((t)-3) & 15] ^ w[((t)-8) & 15] ^ w[((t)-14) & 15] ^ w[(t)&15], 1))
#define SHA1_ROUND(a, b, c, d, e, f, k, wt)         \
  do {                                              \
    e += DigestRol(a, 5) + f(b, c, d) + (k) + (wt); \
    b = DigestRol(b, 30);                           \
  } while (0)
// Five rounds rotate the roles of the five words back to where they started.
#define SHA1_FIVE(t, f, k, W)                  \
  SHA1_ROUND(a, b, c, d, e, f, k, W(t));       \
  SHA1_ROUND(e, a, b, c, d, f, k, W((t) + 1)); \
  SHA1_ROUND(d, e, a, b, c, f, k, W((t) + 2)); \
  SHA1_ROUND(c, d, e, a, b, f, k, W((t) + 3)); \
  SHA1_ROUND(b, c, d, e, a, f, k, W((t) + 4))
// Stands in for SHA1_W in the early rounds, whose words come straight from the block and must not
// be altered yet.
#define SHA1_LOADED(t) w[t]
#define SHA1_TWENTY(t, f, k)         \
  SHA1_FIVE(t, f, k, SHA1_W);        \
  SHA1_FIVE((t) + 5, f, k, SHA1_W);  \
  SHA1_FIVE((t) + 10, f, k, SHA1_W); \
  SHA1_FIVE((t) + 15, f, k, SHA1_W)

void Transform(uint32_t state[5], const uint8_t block[64]) {
  uint32_t w[16];
  for (int t = 0; t < 16; ++t) w[t] = DigestLoadBe(block + 4 * t);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  SHA1_FIVE(0, SHA1_F1, 0x5A827999u, SHA1_LOADED);
  SHA1_FIVE(5, SHA1_F1, 0x5A827999u, SHA1_LOADED);
  SHA1_FIVE(10, SHA1_F1, 0x5A827999u, SHA1_LOADED);
  // This group of five is written out because it straddles two sources: round 15 uses the last
  // loaded word, and rounds 16 to 19 compute theirs.
  SHA1_ROUND(a, b, c, d, e, SHA1_F1, 0x5A827999u, w[15]);
  SHA1_ROUND(e, a, b, c, d, SHA1_F1, 0x5A827999u, SHA1_W(16));
  SHA1_ROUND(d, e, a, b, c, SHA1_F1, 0x5A827999u, SHA1_W(17));
  SHA1_ROUND(c, d, e, a, b, SHA1_F1, 0x5A827999u, SHA1_W(18));
  SHA1_ROUND(b, c, d, e, a, SHA1_F1, 0x5A827999u, SHA1_W(19));
  SHA1_TWENTY(20, SHA1_F2, 0x6ED9EBA1u);
  SHA1_TWENTY(40, SHA1_F3, 0x8F1BBCDCu);
  SHA1_TWENTY(60, SHA1_F2, 0xCA62C1D6u);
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
  // The bit length is taken before padding changes count, and is stored high word first.
  uint8_t length[8];
  for (int i = 0; i < 4; ++i) {
    length[i] = uint8_t(context->count[1] >> (24 - 8 * i));
    length[4 + i] = uint8_t(context->count[0] >> (24 - 8 * i));
  }
  static const uint8_t kPad[64] = {0x80};
  uint32_t used = (context->count[0] >> 3) & 63;
  // The padding ends at 56 bytes modulo 64, so the 8 length bytes close the final block. With 20
  // bytes used it adds 36.
  Sha1Update(context, kPad, used < 56 ? 56 - used : 120 - used);
  Sha1Update(context, length, 8);
  for (int i = 0; i < 20; ++i) digest[i] = uint8_t(context->state[i / 4] >> (24 - 8 * (i % 4)));
}
