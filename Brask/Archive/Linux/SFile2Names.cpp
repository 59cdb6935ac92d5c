// The answers of the name index for names already looked up. The format's three name
// hashes cost several times a whole look-up in an ordinary hash map, and the game asks
// for the same few thousand names again and again; so each name is kept as the tables
// see it (upper case, '/' as '\'), keyed on one 64-bit hash of it and compared whole on
// a hit, with its format hashes and the index's last answer. An answer holds until the
// set changes (an archive opened, closed, enabled or disabled) or another variant is
// wanted; then the kept format hashes ask the index again without hashing the name.
#include <cstring>

#include "Linux/SFile2Internal.h"
#include "SMem.h"

namespace Brask {
namespace SFile {

namespace {

// Names kept at most; past it they are all dropped and kept anew, so that a program
// that asks for ever new names holds a bounded amount of memory.
constexpr uint32_t kMaxNames = 65536;
constexpr uint32_t kFirstCapacity = 1024;

#define NAME_EXISTS 0x1u
#define NAME_DELETED 0x2u

struct NAMEENTRY {
  uint64_t key;         // 0: empty entry
  uint64_t generation;  // of the answer; 0: none yet
  ARCHIVEREC* archive;
  VEKNAMEHASH hash;
  uint32_t nameAt;  // offset of the folded name in the name store
  uint32_t block;
  uint32_t wanted;  // variant | subvariant << 16 of the answer
  uint8_t length;
  uint8_t marks;
};

struct NAMES {
  NAMEENTRY* entries;
  uint32_t mask;
  uint32_t count;
  char* store;
  uint32_t storeUsed;
  uint32_t storeSize;
  uint64_t generation = 1;
};

NAMES& Names() {
  static NAMES s_names;
  return s_names;
}

// The fold of the name hashes, byte for byte.
struct FOLDTABLE {
  uint8_t folded[256];
  constexpr FOLDTABLE() : folded() {
    for (uint32_t c = 0; c < 256; ++c)
      folded[c] = uint8_t(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c == '/' ? '\\' : c);
  }
};
constexpr FOLDTABLE kFold;

// A name of the search, already cut to the name buffer, folded and zero-padded to
// whole words.
struct FOLDEDNAME {
  explicit FOLDEDNAME(const char* name) {
    // A local count: the member would be stored back at every byte.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(name);
    uint32_t n = 0;
    for (; n < SFILE_NAME_CHARS - 1 && p[n]; ++n) text[n] = char(kFold.folded[p[n]]);
    memset(text + n, 0, 8);
    length = n;
    uint64_t h = 0x9E3779B97F4A7C15ull ^ length;
    for (uint32_t at = 0; at < length; at += 8) {
      uint64_t word;
      memcpy(&word, text + at, 8);
      h = (h ^ word) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 29;
    }
    h ^= h >> 32;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    key = h | 1u;  // never the empty entry's key
  }
  char text[SFILE_NAME_CHARS + 8];
  uint32_t length = 0;
  uint64_t key;
};

void Clear(NAMES& names) {
  if (names.entries) SMEM_FREE(names.entries);
  if (names.store) SMEM_FREE(names.store);
  names.entries = nullptr;
  names.store = nullptr;
  names.mask = 0;
  names.count = 0;
  names.storeUsed = 0;
  names.storeSize = 0;
}

NAMEENTRY* Find(const NAMES& names, const FOLDEDNAME& name) {
  if (!names.entries) return nullptr;
  for (uint32_t at = uint32_t(name.key) & names.mask;; at = (at + 1) & names.mask) {
    NAMEENTRY& e = names.entries[at];
    if (!e.key) return nullptr;
    if (e.key == name.key && e.length == name.length && !memcmp(names.store + e.nameAt, name.text, name.length))
      return &e;
  }
}

void Grow(NAMES& names) {
  const uint32_t capacity = names.entries ? (names.mask + 1) * 2 : kFirstCapacity;
  NAMEENTRY* entries = static_cast<NAMEENTRY*>(SMEM_ALLOC_ZERO(capacity * uint32_t(sizeof(NAMEENTRY))));
  for (uint32_t i = 0; names.entries && i <= names.mask; ++i) {
    const NAMEENTRY& e = names.entries[i];
    if (!e.key) continue;
    uint32_t at = uint32_t(e.key) & (capacity - 1);
    while (entries[at].key) at = (at + 1) & (capacity - 1);
    entries[at] = e;
  }
  if (names.entries) SMEM_FREE(names.entries);
  names.entries = entries;
  names.mask = capacity - 1;
}

// A new entry for the name with its format hashes (no answer yet).
NAMEENTRY* Insert(NAMES& names, const FOLDEDNAME& name, const VEKNAMEHASH& hash) {
  if (names.count == kMaxNames) Clear(names);
  if (!names.entries || (names.count + 1) * 2 > names.mask + 1) Grow(names);
  if (names.storeUsed + name.length > names.storeSize) {
    names.storeSize = names.storeSize ? names.storeSize * 2 : 16384;
    names.store = static_cast<char*>(SMEM_REALLOC(names.store, names.storeSize));
  }
  uint32_t at = uint32_t(name.key) & names.mask;
  while (names.entries[at].key) at = (at + 1) & names.mask;
  NAMEENTRY& e = names.entries[at];
  e.key = name.key;
  e.generation = 0;
  e.hash = hash;
  e.nameAt = names.storeUsed;
  e.length = uint8_t(name.length);
  memcpy(names.store + names.storeUsed, name.text, name.length);
  names.storeUsed += name.length;
  ++names.count;
  return &e;
}

}  // namespace

bool RememberedLookup(const char* name, uint16_t variant, uint8_t subvariant, INDEXHIT* hit) {
  NAMES& names = Names();
  const FOLDEDNAME folded(name);
  const uint32_t wanted = variant | (uint32_t(subvariant) << 16);
  NAMEENTRY* e = Find(names, folded);
  if (e && e->generation == names.generation && e->wanted == wanted) {
    hit->archive = e->archive;
    hit->block = e->block;
    hit->exists = (e->marks & NAME_EXISTS) != 0;
    hit->deleted = (e->marks & NAME_DELETED) != 0;
    return true;
  }
  const VEKNAMEHASH hash = e ? e->hash : VEKNAMEHASH(name);
  if (!IndexedLookup(hash, variant, subvariant, hit)) return false;
  if (!e) e = Insert(names, folded, hash);
  e->generation = names.generation;
  e->wanted = wanted;
  e->archive = hit->archive;
  e->block = hit->archive ? hit->block : 0;
  e->marks =
      uint8_t((hit->archive && hit->exists ? NAME_EXISTS : 0) | (hit->archive && hit->deleted ? NAME_DELETED : 0));
  return true;
}

void ForgetAnswers() { ++Names().generation; }

void DestroyRememberedNames() { Clear(Names()); }

}  // namespace SFile
}  // namespace Brask
