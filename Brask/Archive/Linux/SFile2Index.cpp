// One index over the name slots of every open archive, so that a search without a
// requested archive probes one table instead of each archive in turn. It holds, per
// name check pair, the archives that have a slot with those checks, in search order.
// An entry carries what the archive's own look-up would read of its slot (the run of
// occupied slots it lies in, its variant, block and marks), so a name held once per
// archive is answered from the entry alone, exactly as that look-up answers; an archive
// with several slots of one check pair (variants) is asked itself.
#include "Linux/SFile2Internal.h"
#include "SMem.h"

namespace Brask {
namespace SFile {

namespace {

#define INDEX_SEVERAL 0x1u   // the archive has more slots with these checks
#define INDEX_DELETED 0x2u   // the slot's deletion mark
#define INDEX_NO_EMPTY 0x4u  // the table has no empty slot: every probe reaches every slot
#define INDEX_EXISTS 0x8u    // the slot's block has the exists flag

struct INDEXENTRY {
  uint32_t check1;
  uint32_t check2;
  ARCHIVEREC* archive;  // null: empty entry
  uint32_t slot;
  uint32_t runStart;  // first slot of the run of occupied slots that holds it
  uint32_t block;
  uint16_t variant;
  uint8_t subvariant;
  uint8_t marks;
};
static_assert(sizeof(INDEXENTRY) == 32, "two entries a cache line");

struct NAMEINDEX {
  void* block;  // entries lie at its first 64-byte boundary
  INDEXENTRY* entries;
  uint32_t mask;
  bool stale = true;
  bool usable;  // false while a prefixed view is open: it hashes a longer name
};

NAMEINDEX& Index() {
  static NAMEINDEX s_index;
  return s_index;
}

uint32_t Start(uint32_t check1, uint32_t check2, uint32_t mask) { return (check1 ^ (check2 * 0x9E3779B9u)) & mask; }

bool IsNameSlot(const VEKHASHENTRY& e) { return e.blockIndex < VEK_BLOCK_DELETED; }

// Linear probing keeps the entries of one check pair in the order they were added, which
// is the list's order; an archive's further slots of one pair mark its entry instead.
void Add(NAMEINDEX& index, const ARCHIVEREC* archive, uint32_t slot, uint32_t runStart, uint8_t marks) {
  const VEKHASHENTRY& s = archive->hashTable[slot];
  for (uint32_t at = Start(s.check1, s.check2, index.mask);; at = (at + 1) & index.mask) {
    INDEXENTRY& e = index.entries[at];
    if (!e.archive) {
      e = {s.check1,     s.check2, const_cast<ARCHIVEREC*>(archive), slot, runStart, s.blockIndex, s.variant,
           s.subvariant, marks};
      if (s.reserved & 1u) e.marks |= INDEX_DELETED;
      if (archive->blocks[s.blockIndex].flags & VEK_FLAG_EXISTS) e.marks |= INDEX_EXISTS;
      return;
    }
    if (e.archive == archive && e.check1 == s.check1 && e.check2 == s.check2) {
      e.marks |= INDEX_SEVERAL;
      return;
    }
  }
}

// Every name slot of one archive, walked from just past an empty slot so that each run
// of occupied slots is met from its start.
void AddArchive(NAMEINDEX& index, const ARCHIVEREC* a) {
  const uint32_t n = a->hashTable ? a->header.hashTableEntries : 0;
  uint32_t empty = 0;
  while (empty < n && a->hashTable[empty].blockIndex != VEK_BLOCK_EMPTY) ++empty;
  const uint8_t marks = empty == n ? INDEX_NO_EMPTY : 0;
  uint32_t runStart = 0;
  for (uint32_t k = 1; k <= n; ++k) {
    uint32_t slot = (empty + k) % n;
    const VEKHASHENTRY& s = a->hashTable[slot];
    if (s.blockIndex == VEK_BLOCK_EMPTY) continue;
    if (a->hashTable[(slot + n - 1) % n].blockIndex == VEK_BLOCK_EMPTY) runStart = slot;
    if (IsNameSlot(s)) Add(index, a, slot, runStart, marks);
  }
}

void Rebuild(NAMEINDEX& index) {
  if (index.block) SMEM_FREE(index.block);
  index.block = nullptr;
  index.entries = nullptr;
  index.stale = false;
  index.usable = true;
  TSList<ARCHIVEREC>& list = ArchiveList();
  uint64_t slots = 0;
  for (ARCHIVEREC* a = list.Head(); a; a = list.Next(a)) {
    if (a->parent) index.usable = false;
    for (uint32_t i = 0; a->hashTable && i < a->header.hashTableEntries; ++i) slots += IsNameSlot(a->hashTable[i]);
  }
  if (!index.usable) return;
  // At most half full. Each archive has at most 65,536 slots; a set too large for one
  // block (thousands of full archives) is searched archive by archive.
  uint64_t capacity = 16;
  while (capacity < slots * 2) capacity *= 2;
  if (capacity * sizeof(INDEXENTRY) > 0x80000000u) {
    index.usable = false;
    return;
  }
  index.mask = uint32_t(capacity - 1);
  index.block = SMEM_ALLOC_ZERO(uint32_t(capacity * sizeof(INDEXENTRY) + 64));
  uintptr_t at = reinterpret_cast<uintptr_t>(index.block);
  index.entries = reinterpret_cast<INDEXENTRY*>((at + 63) & ~uintptr_t(63));
  for (ARCHIVEREC* a = list.Head(); a; a = list.Next(a)) AddArchive(index, a);
}

// Whether the archive's look-up, starting at start, walks to the entry's slot without
// meeting an empty slot.
bool Reaches(const INDEXENTRY& e, uint32_t start) {
  if (e.marks & INDEX_NO_EMPTY) return true;
  if (e.runStart <= e.slot) return start >= e.runStart && start <= e.slot;
  return start >= e.runStart || start <= e.slot;  // the run wraps round the table's end
}

bool Wanted(const INDEXENTRY& e, uint16_t variant, uint8_t subvariant) {
  return (e.variant == 0 || e.variant == variant) && (e.subvariant == 0 || e.subvariant == subvariant);
}

}  // namespace

void InvalidateNameIndex() {
  Index().stale = true;
  ForgetAnswers();
}

bool IndexedLookup(const VEKNAMEHASH& hash, uint16_t variant, uint8_t subvariant, INDEXHIT* hit) {
  NAMEINDEX& index = Index();
  if (index.stale) Rebuild(index);
  if (!index.usable) return false;
  hit->archive = nullptr;
  for (uint32_t at = Start(hash.check1, hash.check2, index.mask);; at = (at + 1) & index.mask) {
    const INDEXENTRY& e = index.entries[at];
    if (!e.archive) return true;
    if (e.check1 != hash.check1 || e.check2 != hash.check2) continue;
    ARCHIVEREC* a = e.archive;
    if (a->enableCount > 0) continue;
    if (e.marks & INDEX_SEVERAL) {
      int32_t slot = LookupName(a, hash, variant, subvariant, &hit->deleted);
      if (slot < 0) continue;
      hit->block = a->hashTable[slot].blockIndex;
      hit->exists = (a->blocks[hit->block].flags & VEK_FLAG_EXISTS) != 0;
    } else {
      if (!Wanted(e, variant, subvariant) || !Reaches(e, hash.index & (a->header.hashTableEntries - 1))) continue;
      hit->deleted = (e.marks & INDEX_DELETED) != 0;
      hit->block = e.block;
      hit->exists = (e.marks & INDEX_EXISTS) != 0;
    }
    hit->archive = a;
    return true;
  }
}

void DestroyNameIndex() {
  NAMEINDEX& index = Index();
  if (index.block) SMEM_FREE(index.block);
  index.block = nullptr;
  index.entries = nullptr;
  index.stale = true;
}

}  // namespace SFile
}  // namespace Brask
