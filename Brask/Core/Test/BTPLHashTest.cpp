/*
 * Checks the hash table templates: lookup by key and hash, growth of the buckets, entry lifetime,
 * and the variant that keeps deleted entries for reuse. An entry is linked both into its bucket
 * and into a list of the whole table, which Head and Next walk. Destroying a plain table only
 * unlinks its entries, so the tests call Clear to free them. Growth is followed through the
 * Fullness counter, which rises on insertion into crowded buckets and falls on insertion into
 * empty ones.
 */
#include "BTPLHash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SStr.h"

namespace {

// Without a key type the hash value alone identifies an entry, so tests can choose collisions
// directly.
struct IntEntry : TSHashObject<IntEntry, HASHKEY_NONE> {
  int value;
};

template <class K>
struct StrEntry : TSHashObject<StrEntry<K>, K> {
  int value;
};

// An entry with its own virtual table in front of the hash-object part.
struct VirtualEntry : TSHashObject<VirtualEntry, HASHKEY_LONGLONG> {
  static int s_live;
  VirtualEntry() { ++s_live; }
  virtual ~VirtualEntry() { --s_live; }
  TSGrowableArray<int> items;
};
int VirtualEntry::s_live = 0;

// Collects the entries in the order of the table's own list, which is the order of insertion and
// does not depend on the buckets.
template <class T, class K>
std::vector<T*> AllEntries(const TSHashTable<T, K>& table) {
  std::vector<T*> all;
  for (T* entry = table.Head(); entry; entry = table.Next(entry)) all.push_back(entry);
  return all;
}

TEST(TSHashTable, EmptyTableFindsNothingAndCreatesNoBuckets) {
  TSHashTable<IntEntry, HASHKEY_NONE> table;
  EXPECT_EQ(table.Ptr(5), nullptr);
  // Buckets are created by the first New, so a lookup before that must cope with having none.
  EXPECT_EQ(table.BucketCount(), 0u);
  EXPECT_EQ(table.Head(), nullptr);
  table.New(5);
  EXPECT_EQ(table.BucketCount(), 4u);
  table.Clear();
}

TEST(TSHashTable, GrowthMonitorOnOneCrowdedBucket) {
  TSHashTable<IntEntry, HASHKEY_NONE> table;
  // Equal hash values always share a bucket, so each insertion meets a longer chain. Insertions
  // two to five add 1 each, the next three add 2, 3 and 4, and the ninth doubles the buckets.
  const uint32_t fullness[] = {0, 1, 2, 3, 4, 6, 9, 13};
  for (uint32_t expected : fullness) {
    table.New(0x40);
    EXPECT_EQ(table.Fullness(), expected);
    EXPECT_EQ(table.BucketCount(), 4u);
  }
  table.New(0x40);
  EXPECT_EQ(table.BucketCount(), 8u);
  table.New(0x40);
  EXPECT_EQ(table.BucketCount(), 8u);
  // Doubling cannot spread equal hash values, so the chain stays crowded and the eleventh
  // insertion doubles the buckets again.
  table.New(0x40);
  EXPECT_EQ(table.BucketCount(), 16u);
  EXPECT_EQ(AllEntries(table).size(), 11u);
  table.Clear();
}

TEST(TSHashTable, InsertionsIntoEmptyBucketsDrainTheCounter) {
  TSHashTable<IntEntry, HASHKEY_NONE> table;
  for (int i = 0; i < 6; ++i) table.New(0);
  // Six insertions into one bucket bring the counter to 6, as in the test above; each insertion
  // into an empty bucket then takes 3 off.
  EXPECT_EQ(table.Fullness(), 6u);
  table.New(1);
  EXPECT_EQ(table.Fullness(), 3u);
  table.New(2);
  EXPECT_EQ(table.Fullness(), 0u);
  table.Clear();
}

TEST(TSHashTable, StopsGrowingAt8192Buckets) {
  TSHashTable<IntEntry, HASHKEY_NONE> table;
  table.New(1);
  table.SetBucketCount(8192);
  for (int i = 0; i < 100; ++i) table.New(1);
  EXPECT_EQ(table.BucketCount(), 8192u);
  // At the largest size the counter stays at 0 even with all entries in one bucket.
  EXPECT_EQ(table.Fullness(), 0u);
  table.Clear();

  // Growth by itself ends at the same size.
  for (uint32_t i = 0; i < 40000; ++i) table.New(i * 16);
  EXPECT_EQ(table.BucketCount(), 8192u);
  table.Clear();
}

TEST(TSHashTable, EntriesStayFindableAndInOrderAcrossGrowth) {
  TSHashTable<IntEntry, HASHKEY_NONE> table;
  // The products are all distinct, so each lookup below has one right answer, and the stored index
  // shows the insertion order.
  for (int i = 0; i < 500; ++i) table.New(static_cast<uint32_t>(i * 7919))->value = i;
  EXPECT_GT(table.BucketCount(), 4u);
  std::vector<IntEntry*> all = AllEntries(table);
  ASSERT_EQ(all.size(), 500u);
  for (int i = 0; i < 500; ++i) {
    EXPECT_EQ(all[i]->value, i);
    IntEntry* found = table.Ptr(static_cast<uint32_t>(i * 7919));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, i);
  }
  table.Clear();
}

TEST(TSHashTable, NewestOfEqualKeysIsFoundFirst) {
  TSHashTable<StrEntry<HASHKEY_STR>, HASHKEY_STR> table;
  table.New("key")->value = 1;
  auto* newer = table.New("key");
  newer->value = 2;
  EXPECT_EQ(table.Ptr("key"), newer);
  // Deleting the newer entry must uncover the older one, which stayed linked behind it.
  table.Delete(newer);
  EXPECT_EQ(table.Ptr("key")->value, 1);
  table.Clear();
}

TEST(TSHashTable, StringKeysAndCase) {
  TSHashTable<StrEntry<HASHKEY_STR>, HASHKEY_STR> exact;
  auto* upper = exact.New("Abc");
  auto* lower = exact.New("abc");
  // The hash ignores case even for exact keys, so these two collide and only the string comparison
  // tells them apart.
  EXPECT_EQ(upper->m_hashval, lower->m_hashval);
  EXPECT_EQ(exact.Ptr("Abc"), upper);
  EXPECT_EQ(exact.Ptr("abc"), lower);
  EXPECT_EQ(exact.Ptr("ABC"), nullptr);
  exact.Clear();

  TSHashTable<StrEntry<HASHKEY_STRI>, HASHKEY_STRI> folded;
  auto* entry = folded.New("Abc");
  EXPECT_EQ(folded.Ptr("aBC"), entry);
  EXPECT_EQ(folded.Ptr("a/b"), nullptr);
  // The key is a private copy.
  char name[] = "temp";
  auto* copied = folded.New(name);
  // Changing the caller's buffer must not reach the entry, or it could no longer be found under
  // its own name.
  name[0] = 'X';
  EXPECT_EQ(folded.Ptr("TEMP"), copied);
  EXPECT_STREQ(copied->m_key.GetString(), "temp");
  folded.Clear();

  TSHashTable<StrEntry<HASHKEY_CONSTSTRI>, HASHKEY_CONSTSTRI> borrowed;
  static const char kName[] = "Owned/Name";
  auto* kept = borrowed.New(kName);
  // Compares addresses, not text: this key type only borrows the string, which must therefore
  // outlive the entry.
  EXPECT_EQ(kept->m_key.GetString(), kName);
  EXPECT_EQ(borrowed.Ptr("OWNED/NAME"), kept);
  // The hash treats a slash like a backslash and upper case like lower case.
  EXPECT_EQ(kept->m_hashval, SStrHashKey("owned\\name"));
  borrowed.Clear();
}

TEST(TSHashTable, SixtyFourBitKeysCompareAllBits) {
  // Both keys fold to the same hash value.
  TSHashTable<VirtualEntry, HASHKEY_LONGLONG> table;
  VirtualEntry* low = table.New(0);
  VirtualEntry* high = table.New(0x0000000100000001ull);
  EXPECT_EQ(low->m_hashval, high->m_hashval);
  EXPECT_EQ(table.Ptr(0), low);
  EXPECT_EQ(table.Ptr(0x0000000100000001ull), high);
  // A key that was never added: stopping at an equal hash value would return the wrong entry here.
  EXPECT_EQ(table.Ptr(0x0000000200000002ull), nullptr);
  table.Clear();
}

TEST(TSHashTable, ClearDestroysEntriesAndReturnsToEmpty) {
  TSHashTable<VirtualEntry, HASHKEY_LONGLONG> table;
  // Each entry owns an array, so a destructor that Clear skipped would leak as well as show in the
  // count.
  for (uint64_t i = 0; i < 50; ++i) table.New(i)->items.SetCount(3);
  EXPECT_EQ(VirtualEntry::s_live, 50);
  table.Delete(table.Ptr(7));
  EXPECT_EQ(VirtualEntry::s_live, 49);
  EXPECT_EQ(table.Ptr(7), nullptr);
  table.Clear();
  EXPECT_EQ(VirtualEntry::s_live, 0);
  // Clear gives the buckets back too, and the next New starts again from 4.
  EXPECT_EQ(table.BucketCount(), 0u);
  EXPECT_EQ(table.Head(), nullptr);
  table.New(3);
  EXPECT_EQ(table.BucketCount(), 4u);
  table.Clear();
}

TEST(TSHashTable, DestructorUnlinksWithoutFreeing) {
  VirtualEntry* survivor;
  {
    TSHashTable<VirtualEntry, HASHKEY_LONGLONG> table;
    survivor = table.New(9);
  }
  EXPECT_FALSE(survivor->m_linktoslot.IsLinked());
  EXPECT_FALSE(survivor->m_linktofull.IsLinked());
  // The table is gone and left the entry to its holder. The memory came from the table's
  // allocation and not from new, so the destructor is called by hand first and the block freed
  // after it.
  survivor->~VirtualEntry();
  SMemFree(survivor, "test", 0);
}

TEST(TSHashTable, ExtraBytesFollowTheEntry) {
  TSHashTable<IntEntry, HASHKEY_NONE> table;
  // The 16 extra bytes are part of the entry's block, start right behind the object and arrive
  // zeroed. Filling them must not disturb the entry, which the last two checks confirm.
  IntEntry* entry = table.InternalNew(3, 16, 0);
  unsigned char* extra = reinterpret_cast<unsigned char*>(entry + 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(extra[i], 0);
  memset(extra, 0xAB, 16);
  EXPECT_EQ(entry->m_hashval, 3u);
  EXPECT_EQ(table.Ptr(3), entry);
  table.Clear();
}

TEST(TSHashTableReuse, DeletedEntryComesBackWithItsContents) {
  TSHashTableReuse<StrEntry<HASHKEY_STRI>, HASHKEY_STRI> table;
  auto* first = table.New("one");
  first->value = 41;
  table.Delete(first);
  EXPECT_EQ(table.Ptr("one"), nullptr);
  EXPECT_EQ(table.Head(), nullptr);
  auto* again = table.New("two");
  EXPECT_EQ(again, first);
  // A reused entry is not constructed again: its key is replaced, but 41 is still there, so the
  // user of this table must reset the fields that matter.
  EXPECT_EQ(again->value, 41);
  EXPECT_EQ(table.Ptr("TWO"), again);
  EXPECT_EQ(table.Ptr("one"), nullptr);
  EXPECT_EQ(table.Head(), again);
  table.Clear();
}

TEST(TSHashTableReuse, ClearFreesTableAndFreeList) {
  {
    TSHashTableReuse<VirtualEntry, HASHKEY_LONGLONG> table;
    for (uint64_t i = 0; i < 20; ++i) table.New(i);
    for (uint64_t i = 0; i < 20; i += 2) table.Delete(table.Ptr(i));
    // Still 20 although ten were deleted, because deleted entries wait on the free list as live
    // objects.
    EXPECT_EQ(VirtualEntry::s_live, 20);
    table.Clear();
    EXPECT_EQ(VirtualEntry::s_live, 0);
    EXPECT_EQ(table.BucketCount(), 0u);
    // Leaves one entry on the free list for the destructor to deal with.
    table.Delete(table.New(1));
  }
  // The destructor frees what is on the free list.
  EXPECT_EQ(VirtualEntry::s_live, 0);
}

TEST(TSHashTableReuseDeathTest, ExtraBytesAreFatal) {
  TSHashTableReuse<IntEntry, HASHKEY_NONE> table;
  EXPECT_DEATH(table.InternalNew(1, 4, 0), "Brask/H/BTPL:2743: !extrabytes");
}

}  // namespace
