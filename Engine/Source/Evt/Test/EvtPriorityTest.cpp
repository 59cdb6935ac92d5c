/*
 * Fills small intrusive heaps with known ticks and checks the pop order, removal by element and
 * the position that an element records about itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Evt/EvtPriority.h"

namespace {

struct Item {
  int32_t tag = 0;
  TSTimerPriority<uint32_t> prio;
};
typedef TSPriorityQueue<Item, TSTimerPriority<uint32_t>, &Item::prio> ItemQueue;

std::vector<int32_t> Drain(ItemQueue& queue) {
  std::vector<int32_t> tags;
  while (Item* item = queue.Pop()) {
    EXPECT_FALSE(item->prio.IsQueued());
    tags.push_back(item->tag);
  }
  return tags;
}

TEST(EvtPriorityTest, PopsInTickOrderAcrossTheWrap) {
  // The third value wraps to 0x7FFFFFE0. That is 0x7FFFFFF0 ticks after 0xFFFFFFF0, just inside
  // the half range in which a wrapped difference still counts as later.
  const uint32_t ticks[] = {0xFFFFFFF0u, 5u, 0x7FFFFFF0u + 0xFFFFFFF0u, 0xFFFFFFFFu, 0u};
  Item items[5];
  ItemQueue queue;
  for (int i = 0; i < 5; ++i) {
    items[i].tag = i;
    items[i].prio.m_val = ticks[i];
    queue.Push(&items[i]);
  }
  EXPECT_EQ(Drain(queue), (std::vector<int32_t>{0, 3, 4, 1, 2}));
}

TEST(EvtPriorityTest, RemovingFromTheMiddleKeepsTheHeap) {
  // Heap of 1,50,2,60,70,3,4: removing 60 moves 4 under 50, which must rise.
  const uint32_t ticks[] = {1, 50, 2, 60, 70, 3, 4};
  Item items[7];
  ItemQueue queue;
  // These values already form a heap in this order, so no push moves anything and items[3] sits at
  // position 3.
  for (int i = 0; i < 7; ++i) {
    items[i].tag = static_cast<int32_t>(ticks[i]);
    items[i].prio.m_val = ticks[i];
    queue.Push(&items[i]);
  }
  queue.Unqueue(&items[3]);
  EXPECT_FALSE(items[3].prio.IsQueued());
  EXPECT_EQ(Drain(queue), (std::vector<int32_t>{1, 2, 3, 4, 50, 70}));
}

TEST(EvtPriorityTest, IndexesFollowTheElements) {
  Item items[6];
  ItemQueue queue;
  for (int i = 0; i < 6; ++i) {
    // Falling values, 60 down to 10, make each new element climb to the root and shift others.
    items[i].prio.m_val = static_cast<uint32_t>(60 - i * 10);
    queue.Push(&items[i]);
  }
  for (uint32_t i = 0; i < queue.Count(); ++i) EXPECT_EQ(queue.At(i)->prio.m_index, i);
}

}  // namespace
