// The string hashes: SStrHash, SStrHash64 and the table-key hash SStrHashKey.
#include "SStr.h"

#include "SErr.h"

namespace {

// Turns zero-terminated names into 32-bit or 64-bit hash values. The two seeded hashes carry a
// two-word state through the text, and each byte picks two table entries by its high and low four
// bits. The table-key hash instead folds the text into a local buffer and runs a block hash over
// it. The tables are constant and all state is local, so calls do not affect one another.
const uint32_t kHashTable32[16] = {
    0x486E26EE, 0xDCAA16B3, 0xE1918EEF, 0x202DAFDB, 0x341C7DC7, 0x1C365303, 0x40EF2D37, 0x65FD5E49,
    0xD6057177, 0x904ECE93, 0x1C38024F, 0x98FD323B, 0xE3061AE7, 0xA39B0FA1, 0x9797F25F, 0xE4444563,
};

const uint64_t kHashTable64[16] = {
    0x486E26EEDCAA16B3ull, 0xE1918EEF202DAFDBull, 0x341C7DC71C365303ull, 0x40EF2D3765FD5E49ull,
    0xD6057177904ECE93ull, 0x1C38024F98FD323Bull, 0xE3061AE7A39B0FA1ull, 0x9797F25FE4444563ull,
    0xCD2EC20C8DC1B898ull, 0x31759633799A306Dull, 0x8C2063852E6E9627ull, 0x79237D9973922C66ull,
    0x8728628D28628824ull, 0x8F1F7E9625887795ull, 0x296E3281389C0D60ull, 0x6F4893CA61636542ull,
};

// Folding of names: ASCII upper case and '\' as the path separator. Kept free of
// the locale so hash values never depend on it.
inline uint8_t FoldKeyChar(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
  if (c == '/') return '\\';
  return c;
}

// Bob Jenkins' lookup2 mixing step.
// clang-format off
inline void Mix(uint32_t& a, uint32_t& b, uint32_t& c) {
  a -= b; a -= c; a ^= (c >> 13);
  b -= c; b -= a; b ^= (a << 8);
  c -= a; c -= b; c ^= (b >> 13);
  a -= b; a -= c; a ^= (c >> 12);
  b -= c; b -= a; b ^= (a << 16);
  c -= a; c -= b; c ^= (b >> 5);
  a -= b; a -= c; a ^= (c >> 3);
  b -= c; b -= a; b ^= (a << 10);
  c -= a; c -= b; c ^= (b >> 15);
}
// clang-format on

inline uint32_t Word(const uint8_t* k) {
  // Joining single bytes, lowest first, gives the same word on any byte order and needs no
  // alignment of k.
  return k[0] | (static_cast<uint32_t>(k[1]) << 8) | (static_cast<uint32_t>(k[2]) << 16) |
         (static_cast<uint32_t>(k[3]) << 24);
}

uint32_t Lookup2(const uint8_t* k, uint32_t length, uint32_t initval) {
  uint32_t a = 0x9E3779B9;
  uint32_t b = 0x9E3779B9;
  uint32_t c = initval;
  uint32_t len = length;
  while (len >= 12) {
    a += Word(k);
    b += Word(k + 4);
    c += Word(k + 8);
    Mix(a, b, c);
    k += 12;
    len -= 12;
  }
  // This adds the full length, not the rest in len. With 14 bytes, one block is mixed, c gains 14,
  // and cases 2 and 1 add the last two bytes to a.
  c += length;
  // The low byte of c is reserved for the length, hence the shifted tail bytes.
  switch (len) {
    case 11: c += static_cast<uint32_t>(k[10]) << 24; [[fallthrough]];
    case 10: c += static_cast<uint32_t>(k[9]) << 16; [[fallthrough]];
    case 9: c += static_cast<uint32_t>(k[8]) << 8; [[fallthrough]];
    case 8: b += static_cast<uint32_t>(k[7]) << 24; [[fallthrough]];
    case 7: b += static_cast<uint32_t>(k[6]) << 16; [[fallthrough]];
    case 6: b += static_cast<uint32_t>(k[5]) << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += static_cast<uint32_t>(k[3]) << 24; [[fallthrough]];
    case 3: a += static_cast<uint32_t>(k[2]) << 16; [[fallthrough]];
    case 2: a += static_cast<uint32_t>(k[1]) << 8; [[fallthrough]];
    case 1: a += k[0]; [[fallthrough]];
    default: break;
  }
  Mix(a, b, c);
  return c;
}

}  // namespace

uint32_t SStrHash(const char* string, uint32_t flags, uint32_t seed) {
  BRASK_VALIDATE(string, "string");
  // A zero seed selects the default start value. Only h takes the seed while s restarts, so
  // chaining calls is not the same as hashing the joined text.
  uint32_t h = seed ? seed : 0x7FED7FEDu;
  uint32_t s = 0xEEEEEEEEu;
  const bool fold = !(flags & SSTR_HASH_CASESENSITIVE);
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(string); *p; ++p) {
    uint8_t c = fold ? FoldKeyChar(*p) : *p;
    // 'a' folds to 'A' (0x41), which takes entry 4 minus entry 1, wrapping modulo 2^32. The next
    // line needs the new h, so the order matters.
    h = (kHashTable32[c >> 4] - kHashTable32[c & 15]) ^ (h + s);
    s = c + h + 33 * s + 3;
  }
  // Zero is never returned, so a result passed on as a seed cannot select the default.
  return h ? h : 1;
}

uint64_t SStrHash64(const char* string, uint32_t flags, uint64_t seed) {
  BRASK_VALIDATE(string, "string");
  uint64_t h = seed ? seed : 0x7FED7FED7FED7FEDull;
  uint64_t s = 0xEEEEEEEEEEEEEEEEull;
  const bool fold = !(flags & SSTR_HASH_CASESENSITIVE);
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(string); *p; ++p) {
    uint8_t c = fold ? FoldKeyChar(*p) : *p;
    // The entries are added here, where SStrHash subtracts them.
    h = (kHashTable64[c & 15] + kHashTable64[c >> 4]) ^ (h + s);
    s = c + h + 33 * s + 3;
  }
  return h ? h : 1;
}

uint32_t SStrHashKey(const char* string) {
  BRASK_VALIDATE(string, "string");
  uint8_t buffer[1024];
  uint32_t length = 0;
  // Only the first 1023 bytes count, so longer keys that agree in them hash alike. No terminator
  // is stored because Lookup2 takes the length.
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(string); *p && length < 1023; ++p)
    buffer[length++] = FoldKeyChar(*p);
  return Lookup2(buffer, length, 0);
}
