/*
 * Checks the growable table and the priority queue that stands on it. Both take a starting
 * capacity and a growth step, and a step of 0 fixes the size. Growth that cannot be met is refused
 * with false, while reading outside the used elements is fatal.
 */
#include "Quorrel/CDynTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "Quorrel/CPriorityQ.h"

using NQuorrel::CDynTable;
using NQuorrel::CPriorityQ;

namespace {

struct Record {
  float priority;
  int32_t id;
};

struct ByPriority {
  // True when a may come out before b, so the largest priority leaves first; equal priorities
  // satisfy it both ways.
  bool operator()(const Record& a, const Record& b) const { return a.priority >= b.priority; }
};

using Queue = CPriorityQ<Record, ByPriority>;

}  // namespace

TEST(CDynTableTest, FixedSizeRefusesToGrow) {
  CDynTable<int32_t> t(4, 0);
  int32_t v = 7;
  // One value is copied into each of the four new elements.
  EXPECT_TRUE(t.Grow(&v, 4));
  EXPECT_FALSE(t.Grow(&v, 1));
  EXPECT_EQ(t.Count(), 4u);
  EXPECT_EQ(t[3], 7);
  EXPECT_TRUE(t.Grow(nullptr, 0));
}

TEST(CDynTableTest, GrowsByTheStepAndKeepsContents) {
  CDynTable<int32_t> t(32, 32);
  for (int32_t i = 0; i < 32; ++i) t.Grow(&i, 1);
  EXPECT_EQ(t.Capacity(), 32u);
  int32_t v = 99;
  EXPECT_TRUE(t.Grow(&v, 1));
  EXPECT_EQ(t.Capacity(), 64u);
  EXPECT_EQ(t.size, 64u * sizeof(int32_t));
  for (int32_t i = 0; i < 32; ++i) EXPECT_EQ(t[i], i);
  EXPECT_EQ(t[32], 99);
  // A shortfall beyond the step grows by the shortfall.
  EXPECT_TRUE(t.Grow(nullptr, 100));
  // 33 used plus 100 is 133, which is 69 over the capacity of 64 and more than the step of 32.
  EXPECT_EQ(t.Capacity(), 64u + 69u);
  // A count that would wrap is refused.
  EXPECT_FALSE(t.Grow(nullptr, UINT32_MAX));
  EXPECT_EQ(t.Count(), 133u);
}

TEST(CDynTableTest, Remove) {
  CDynTable<int32_t> t(8, 8);
  for (int32_t i = 0; i < 5; ++i) t.Grow(&i, 1);
  // Only three elements follow index 2, so the count of 10 is cut to 3.
  EXPECT_TRUE(t.Remove(2, 10));
  EXPECT_EQ(t.Count(), 2u);
  EXPECT_FALSE(t.Remove(2, 1));
  for (int32_t i = 2; i < 5; ++i) t.Grow(&i, 1);
  EXPECT_TRUE(t.Remove(1, 2));
  EXPECT_EQ(t.Count(), 3u);
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[1], 3);
  EXPECT_EQ(t[2], 4);
  EXPECT_TRUE(t.Remove(0, UINT32_MAX));  // a count that wraps a + n still stops at the end
  EXPECT_EQ(t.Count(), 0u);
}

TEST(CDynTableTest, TagDefaultsToTheTypeName) {
  CDynTable<Record> t(1, 1);
  EXPECT_EQ(t.GetLine(), -2);
  EXPECT_NE(t.GetFile(), nullptr);
  CDynTable<Record> u(1, 1, 0, "here", 12);
  EXPECT_STREQ(u.GetFile(), "here");
  EXPECT_EQ(u.GetLine(), 12);
}

TEST(CPriorityQTest, PopsInPriorityOrder) {
  CPriorityQ<Record, ByPriority> q(32, 32);
  const Record in[] = {{3, 0}, {1, 1}, {3, 2}, {2, 3}};
  for (const Record& r : in) EXPECT_TRUE(q.Push(r));
  EXPECT_EQ(q.Size(), 4u);
  std::vector<float> out;
  while (q.Size()) out.push_back(q.Pop().priority);
  EXPECT_EQ(out, (std::vector<float>{3, 3, 2, 1}));
}

TEST(CPriorityQTest, ManyElementsComeOutSorted) {
  CPriorityQ<Record, ByPriority> q(32, 32);
  uint32_t x = 12345;
  for (int32_t i = 0; i < 500; ++i) {
    // Unsigned arithmetic wraps by definition; the shift leaves 12 bits, which a float holds
    // exactly.
    x = x * 1103515245u + 12345u;
    q.Push({float(x >> 20), i});
  }
  float last = 1e30f;
  while (q.Size()) {
    float p = q.Pop().priority;
    EXPECT_LE(p, last);
    last = p;
  }
}

TEST(CPriorityQTest, FullFixedQueueRefusesPush) {
  CPriorityQ<Record, ByPriority> q(2, 0);
  EXPECT_TRUE(q.Push({1, 0}));
  // A capacity of 2 holds a single element: the queue takes one table entry for itself, which is
  // also why Queue(0, 0) fails in its constructor.
  EXPECT_FALSE(q.Push({2, 1}));
  EXPECT_EQ(q.Pop().priority, 1.0f);
}

TEST(CDynTableDeathTest, BrokenAssumptions) {
  EXPECT_DEATH(
      {
        CDynTable<int32_t> t(4, 0);
        t[0] = 1;
      },
      "IsValid\\(\\) && i < iused");
  EXPECT_DEATH(
      {
        Queue q(32, 32);
        q.Pop();
      },
      "IsValid\\(\\) && i < iused");
  // The alias is needed because the comma between bare template arguments would split the macro's
  // arguments.
  EXPECT_DEATH(Queue(0, 0), "Grow\\(\\)");
}
