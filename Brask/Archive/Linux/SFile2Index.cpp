// One index over the name slots of every open archive, so that a search without a
// requested archive probes one table instead of each archive in turn. It holds, per
// name check pair, the archives that have a slot with those checks, in search order;
// the archive's own look-up then confirms the slot (start slot, probe end, variant), so
// the index only skips archives that cannot hold the name.
#include "Linux/SFile2Internal.h"
#include "SMem.h"

namespace Brask {
namespace SFile {

namespace {

struct INDEXENTRY {
  uint32_t check1;
  uint32_t check2;
  ARCHIVEREC* archive;  // null: empty entry
};

struct NAMEINDEX {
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
// is the list's order; an archive's own duplicate pairs (variants) are added once.
void Add(NAMEINDEX& index, uint32_t check1, uint32_t check2, ARCHIVEREC* archive) {
  for (uint32_t at = Start(check1, check2, index.mask);; at = (at + 1) & index.mask) {
    INDEXENTRY& e = index.entries[at];
    if (!e.archive) {
      e = {check1, check2, archive};
      return;
    }
    if (e.archive == archive && e.check1 == check1 && e.check2 == check2) return;
  }
}

void Rebuild(NAMEINDEX& index) {
  if (index.entries) SMEM_FREE(index.entries);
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
  index.entries = static_cast<INDEXENTRY*>(SMEM_ALLOC_ZERO(uint32_t(capacity * sizeof(INDEXENTRY))));
  for (ARCHIVEREC* a = list.Head(); a; a = list.Next(a))
    for (uint32_t i = 0; a->hashTable && i < a->header.hashTableEntries; ++i)
      if (IsNameSlot(a->hashTable[i])) Add(index, a->hashTable[i].check1, a->hashTable[i].check2, a);
}

}  // namespace

void InvalidateNameIndex() { Index().stale = true; }

bool IndexedLookup(const VEKNAMEHASH& hash, uint16_t variant, uint8_t subvariant, INDEXHIT* hit) {
  NAMEINDEX& index = Index();
  if (index.stale) Rebuild(index);
  if (!index.usable) return false;
  hit->archive = nullptr;
  for (uint32_t at = Start(hash.check1, hash.check2, index.mask);; at = (at + 1) & index.mask) {
    const INDEXENTRY& e = index.entries[at];
    if (!e.archive) return true;
    if (e.check1 != hash.check1 || e.check2 != hash.check2 || e.archive->enableCount > 0) continue;
    int32_t slot = LookupName(e.archive, hash, variant, subvariant, &hit->deleted);
    if (slot < 0) continue;
    hit->archive = e.archive;
    hit->slot = uint32_t(slot);
    return true;
  }
}

void DestroyNameIndex() {
  NAMEINDEX& index = Index();
  if (index.entries) SMEM_FREE(index.entries);
  index.entries = nullptr;
  index.stale = true;
}

}  // namespace SFile
}  // namespace Brask
