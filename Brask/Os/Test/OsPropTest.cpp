/*
 * Checks per-thread tables of pointer slots: PropSet and PropGet work on the table the calling
 * thread has installed, and without one a read gives null and a set is dropped. A table can be
 * installed in another thread and keeps its values there. Each thread here uninstalls it with null
 * before PropDestroyTable is called.
 */
#include "Os/OsProp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace {

class OsProp : public testing::Test {
protected:
  static void SetUpTestSuite() { PropInitialize(); }
  static void TearDownTestSuite() { PropDestroy(); }
};

// Makes a pointer that is only compared, never followed.
void* Id(uintptr_t n) { return reinterpret_cast<void*>(n); }

}  // namespace

TEST_F(OsProp, ThreadWithoutTableReadsZeroAndIgnoresSets) {
  EXPECT_EQ(PropGetThreadTable(), nullptr);  // PropInitialize cleared it
  std::thread t([] {
    EXPECT_EQ(PropGetThreadTable(), nullptr);
    EXPECT_EQ(PropGet(0), nullptr);
    PropSet(0, Id(5));
    EXPECT_EQ(PropGet(0), nullptr);
    EXPECT_EQ(PropGetThreadTable(), nullptr);
  });
  t.join();
}

TEST_F(OsProp, InstalledTableIsTheThreadsAndMayBeLent) {
  void** table = PropCreateTable();
  ASSERT_NE(table, nullptr);
  for (int i = 0; i < PROP_TABLE_SLOTS; ++i) EXPECT_EQ(table[i], nullptr);

  PropSetThreadTable(table);
  EXPECT_EQ(PropGetThreadTable(), table);
  PropSet(0, Id(42));
  PropSet(PROP_TABLE_SLOTS - 1, Id(7));
  EXPECT_EQ(table[0], Id(42));
  EXPECT_EQ(PropGet(PROP_TABLE_SLOTS - 1), Id(7));

  std::thread worker([table] {
    EXPECT_EQ(PropGet(0), nullptr);  // not installed here yet
    PropSetThreadTable(table);
    EXPECT_EQ(PropGet(0), Id(42));
    PropSetThreadTable(nullptr);
  });
  worker.join();

  PropSetThreadTable(nullptr);
  EXPECT_EQ(PropGet(0), nullptr);
  PropDestroyTable(table);
  PropDestroyTable(nullptr);
}

TEST_F(OsProp, SlotBeyondTheTableIsFatal) {
  // Valid slots end at PROP_TABLE_SLOTS - 1. EXPECT_DEATH runs the call in a child process and
  // matches its error output.
  EXPECT_DEATH(PropGet(PROP_TABLE_SLOTS), "PROP_TABLE_SLOTS");
  EXPECT_DEATH(PropSet(PROP_TABLE_SLOTS, nullptr), "PROP_TABLE_SLOTS");
}
