/*
 * Checks a table that hands out numeric handles for records and guards them with a lock. NewLock
 * and Lock return a record with the lock held, together with a second, locked handle that must be
 * given to Unlock. Handles come from a running sequence kept in the table, and the tests set that
 * sequence to reach its wrap-around. The last test creates and deletes records from several
 * threads at once.
 */
#include "BTPLExport.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

// Never defined: the two tags only give the handle kinds distinct pointer types, so the compiler
// rejects one in place of the other.
struct HTEST__;
using HTEST = HTEST__*;
struct HLOCKEDTEST__;
using HLOCKEDTEST = HLOCKEDTEST__*;

struct Record : TSHashObject<Record, HASHKEY_NONE> {
  int value;
};

class Table : public TSExportTableSyncReuse<Record, HTEST, HLOCKEDTEST> {
public:
  // Tests may end with records still in the table, so it is emptied here.
  ~Table() override { Clear(); }
  // Lets a test stand the sequence just before a value.
  void SetSequence(uint32_t sequence) { m_sequence = sequence; }
};

uint32_t Value(HTEST handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

TEST(TSExportTableSyncReuse, HandlesStartAboveTheTablesMaskedAddress) {
  Table table;
  // If the low 28 bits of the address are 0x0012340, the mask gives 0xFFEDCBF and the first handle
  // is 0xFFEDCC0. The result lies between 1 and 0x10000000, so it is never 0.
  uint32_t first = (static_cast<uint32_t>(~reinterpret_cast<uintptr_t>(&table)) & 0x0FFFFFFFu) + 1;
  HTEST handle;
  HLOCKEDTEST locked;
  Record* record = table.NewLock(&handle, &locked);
  record->value = 5;
  table.Unlock(locked);
  EXPECT_EQ(Value(handle), first);
  EXPECT_EQ(record->m_hashval, first);
  EXPECT_EQ(reinterpret_cast<Record*>(locked), record);
  EXPECT_EQ(table.NewHandle(), first + 1);

  Record* found = table.Lock(handle, &locked);
  EXPECT_EQ(found, record);
  EXPECT_EQ(reinterpret_cast<Record*>(locked), record);
  table.Unlock(locked);
}

TEST(TSExportTableSyncReuse, UnknownHandlesNameNothing) {
  Table table;
  HTEST handle;
  HLOCKEDTEST locked;
  table.NewLock(&handle, &locked);
  table.Unlock(locked);
  // Zero, a number not yet handed out, and the valid handle with bit 32 set. The last one would
  // match if the table compared only the low 32 bits; it needs a 64-bit uintptr_t.
  const uintptr_t bad[] = {0, Value(handle) + 1, uintptr_t(Value(handle)) | (uintptr_t(1) << 32)};
  for (uintptr_t value : bad) {
    EXPECT_EQ(table.Lock(reinterpret_cast<HTEST>(value), &locked), nullptr) << value;
    EXPECT_EQ(locked, nullptr);
    // Unlock is also called with the null that a failed Lock leaves, so each Lock here has its
    // Unlock whether or not a record was found.
    table.Unlock(locked);
  }
  EXPECT_TRUE(table.Delete(handle));
  EXPECT_FALSE(table.Delete(handle));
  EXPECT_EQ(table.Lock(handle, &locked), nullptr);
  table.Unlock(locked);
}

TEST(TSExportTableSyncReuse, SequenceSkipsZeroAndAfterWrappingHandlesInUse) {
  Table table;
  table.SetSequence(0xFFFFFFFE);
  EXPECT_EQ(table.NewHandle(), 0xFFFFFFFFu);
  HTEST handle;
  HLOCKEDTEST locked;
  table.NewLock(&handle, &locked);
  table.Unlock(locked);
  EXPECT_EQ(Value(handle), 1u);
  table.NewLock(&handle, &locked);
  table.Unlock(locked);
  EXPECT_EQ(Value(handle), 2u);
  // Starting over from 0, the sequence meets 1 and 2 still in use and settles on 3. Once 1 is
  // deleted, the same restart yields 1.
  table.SetSequence(0);
  EXPECT_EQ(table.NewHandle(), 3u);
  table.Delete(reinterpret_cast<HTEST>(uintptr_t(1)));
  table.SetSequence(0);
  EXPECT_EQ(table.NewHandle(), 1u);
}

// With a lock that is not recursive, the second NewLock would hang this thread instead of failing
// the check.
TEST(TSExportTableSyncReuse, LockIsRecursive) {
  Table table;
  HTEST outer, inner;
  HLOCKEDTEST outerLocked, innerLocked;
  table.NewLock(&outer, &outerLocked);
  // A duplicate operation creates while it holds the lock.
  Record* copy = table.NewLock(&inner, &innerLocked);
  EXPECT_NE(copy, nullptr);
  table.Unlock(innerLocked);
  table.Unlock(outerLocked);
}

TEST(TSExportTableSyncReuse, ThreadsGetDistinctHandles) {
  Table table;
  const int kThreads = 4, kEach = 2000;
  std::vector<std::vector<uint32_t>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each thread appends only to its own vector, and the outer vector is sized beforehand, so the
    // results need no lock of their own.
    threads.emplace_back([&table, &made, t] {
      for (int i = 0; i < kEach; ++i) {
        HTEST handle;
        HLOCKEDTEST locked;
        table.NewLock(&handle, &locked)->value = t;
        table.Unlock(locked);
        made[t].push_back(Value(handle));
        if (i % 3 == 0) table.Delete(handle);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<uint32_t> all;
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kEach; ++i) {
      all.insert(made[t][i]);
      HLOCKEDTEST locked;
      Record* record = table.Lock(reinterpret_cast<HTEST>(uintptr_t(made[t][i])), &locked);
      if (i % 3 == 0) {
        EXPECT_EQ(record, nullptr);
      } else {
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->value, t);
      }
      table.Unlock(locked);
    }
  }
  // All 8000 handles differ although a third of the records were deleted along the way, so a
  // deleted record's number was not given out again.
  EXPECT_EQ(all.size(), size_t(kThreads * kEach));
}

}  // namespace
