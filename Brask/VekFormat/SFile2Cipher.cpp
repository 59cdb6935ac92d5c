// The name hashes and the word cipher of the VEK archive format.
//
// The cipher table is 5 x 256 words drawn from a splitmix32 sequence seeded with
// "VEK1" (0x56454B31): quarters 0-3 feed the four name hashes, the fifth the cipher.
// The cipher is a word stream cipher with plaintext feedback: word i is XORed with
// (key + mix), where mix accumulates table[1024 + low byte of key], and both key and
// mix then absorb the plaintext word, so a wrong key garbles every later word too.
// Table keys are the key hashes of "(hash table)" and "(block table)"; a file key is
// the key hash of the name's last component, for position-keyed files
// (key + position) ^ fileSize; the sector table key is fileKey ^ 0xA5C3E1F7 and
// sector i's key fileKey + i. None of this may ever change.
#include "SFile2Format.h"

#include "SLock.h"
#include "SMem.h"

namespace {

constexpr uint32_t kTableWords = 5 * 256;
constexpr uint32_t kTableSeed = 0x56454B31u;
constexpr uint32_t kCipherQuarter = 4 * 256;

CLazyCritSect s_tableLock;
uint32_t* volatile s_table;

uint32_t Rotl(uint32_t value, uint32_t bits) { return (value << bits) | (value >> (32 - bits)); }

uint32_t SplitMix32(uint32_t* state) {
  uint32_t z = (*state += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

const uint32_t* Table() {
  uint32_t* table = __atomic_load_n(&s_table, __ATOMIC_ACQUIRE);
  if (table) return table;
  VekCipherInit();
  return __atomic_load_n(&s_table, __ATOMIC_ACQUIRE);
}

uint32_t LoadWord(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void StoreWord(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// One step of the keystream; returns the word to XOR and advances key and mix by plain.
inline uint32_t Stream(const uint32_t* table, uint32_t key, uint32_t* mix) {
  *mix += table[kCipherQuarter + (key & 0xFFu)];
  return key + *mix;
}

inline void Absorb(uint32_t* key, uint32_t* mix, uint32_t plain) {
  *key = Rotl(*key, 11) ^ (plain + 0x6D2B79F5u);
  *mix = *mix * 33u + plain + 3u;
}

}  // namespace

void VekCipherInit() {
  if (__atomic_load_n(&s_table, __ATOMIC_ACQUIRE)) return;
  s_tableLock.Enter();
  if (!s_table) {
    uint32_t* table = static_cast<uint32_t*>(SMEM_ALLOC(kTableWords * sizeof(uint32_t)));
    uint32_t state = kTableSeed;
    for (uint32_t i = 0; i < kTableWords; ++i) table[i] = SplitMix32(&state);
    __atomic_store_n(&s_table, table, __ATOMIC_RELEASE);
  }
  s_tableLock.Leave();
}

void VekCipherDestroy() {
  s_tableLock.Enter();
  uint32_t* table = s_table;
  __atomic_store_n(&s_table, static_cast<uint32_t*>(nullptr), __ATOMIC_RELEASE);
  if (table) SMEM_FREE(table);
  s_tableLock.Leave();
}

namespace {

// One hash's running state over the name's characters (upper case, '/' as '\\').
struct NAMEHASH {
  const uint32_t* table;
  uint32_t h;
  uint32_t g;

  NAMEHASH(const uint32_t* base, uint32_t type)
      : table(base + (type & 3u) * 256u), h(0x811C9DC5u ^ (type * 0x9E3779B9u)), g(0x7F4A7C15u) {}

  void Add(uint32_t c) {
    h = (h ^ table[c]) * 0x01000193u + g;
    g = Rotl(g, 7) + c + (h >> 15);
  }

  uint32_t Finish() const {
    uint32_t x = h;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
  }
};

constexpr uint32_t Fold(uint8_t byte) {
  uint32_t c = byte;
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  if (c == '/') c = '\\';
  return c;
}

}  // namespace

uint32_t VekHashName(const char* name, uint32_t type) {
  NAMEHASH hash(Table(), type);
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(name); *p; ++p) hash.Add(Fold(*p));
  return hash.Finish();
}

namespace {

// Fold of every byte, so that the three chains below share one load per character.
struct FOLDTABLE {
  uint8_t folded[256];
  constexpr FOLDTABLE() : folded() {
    for (uint32_t c = 0; c < 256; ++c) folded[c] = uint8_t(Fold(uint8_t(c)));
  }
};
constexpr FOLDTABLE kFoldTable;

}  // namespace

void VekHashNameForLookup(const char* name, uint32_t* index, uint32_t* check1, uint32_t* check2) {
  // The three chains are independent, so one pass runs them side by side; the search
  // is bound by the instructions of this loop more than by its chains.
  const uint32_t* table = Table();
  NAMEHASH a(table, VEK_HASH_INDEX), b(table, VEK_HASH_CHECK1), c(table, VEK_HASH_CHECK2);
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(name); *p; ++p) {
    uint32_t folded = kFoldTable.folded[*p];
    a.Add(folded);
    b.Add(folded);
    c.Add(folded);
  }
  *index = a.Finish();
  *check1 = b.Finish();
  *check2 = c.Finish();
}

void VekEncipher(void* data, uint32_t count, uint32_t key) {
  const uint32_t* table = Table();
  uint8_t* p = static_cast<uint8_t*>(data);
  uint32_t mix = 0x3C6EF372u;
  for (uint32_t i = 0; i < count; ++i, p += 4) {
    uint32_t plain = LoadWord(p);
    StoreWord(p, plain ^ Stream(table, key, &mix));
    Absorb(&key, &mix, plain);
  }
}

void VekDecipher(void* data, uint32_t count, uint32_t key) {
  const uint32_t* table = Table();
  uint8_t* p = static_cast<uint8_t*>(data);
  uint32_t mix = 0x3C6EF372u;
  for (uint32_t i = 0; i < count; ++i, p += 4) {
    uint32_t plain = LoadWord(p) ^ Stream(table, key, &mix);
    StoreWord(p, plain);
    Absorb(&key, &mix, plain);
  }
}

uint32_t VekHashTableKey() { return VekHashName("(hash table)", VEK_HASH_KEY); }

uint32_t VekBlockTableKey() { return VekHashName("(block table)", VEK_HASH_KEY); }

uint32_t VekFileKey(const char* name, uint32_t flags, uint32_t position, uint32_t fileSize) {
  const char* last = name;
  for (const char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') last = p + 1;
  uint32_t key = VekHashName(last, VEK_HASH_KEY);
  if (flags & VEK_FLAG_FIX_KEY) key = (key + position) ^ fileSize;
  return key;
}

uint32_t VekSectorTableKey(uint32_t fileKey) { return fileKey ^ 0xA5C3E1F7u; }

uint32_t VekSectorKey(uint32_t fileKey, uint32_t sector) { return fileKey + sector; }
