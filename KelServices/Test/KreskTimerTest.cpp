/*
 * Steps a Kresk::Timer by calling Process by hand, then checks Add with the timer's own thread
 * running, and finally the numbered records of Kresk::Pending. Events write their id to a log, so
 * the order of firing can be compared.
 */
#include "Kresk/KreskTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "Os/OsTime.h"

namespace {

struct Recorder : Kresk::Timer::Event {
  Recorder(std::vector<int>* log, int id) : m_log(log), m_id(id) {}
  void Fire() override { m_log->push_back(m_id); }
  std::vector<int>* m_log;
  int m_id;
};

TEST(KreskTimer, ProcessFiresDueEventsInScheduleOrderAndReschedules) {
  Kresk::Timer timer;  // driven by hand: no thread
  std::vector<int> log;
  Recorder a(&log, 1), b(&log, 2), c(&log, 3);
  a.m_period = 0;
  b.m_period = 0;
  c.m_period = 100000;
  timer.Schedule(&c);
  timer.Schedule(&a);
  timer.Schedule(&b);
  // One event fires per call, and the result is then 10. The far event was scheduled first but is
  // due last, so it does not hold up the others.
  EXPECT_EQ(timer.Process(), 10u);
  EXPECT_EQ(timer.Process(), 10u);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  // Both rescheduled with period 0 stay in front of the far event.
  timer.Process();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 1}));
  timer.Remove(&a);
  timer.Remove(&b);
  uint32_t wait = timer.Process();
  // Nothing is due now, so the result is the time left until the far event.
  EXPECT_GT(wait, 10u);
  EXPECT_LE(wait, 100000u);
  timer.Stop();
  EXPECT_EQ(timer.Process(), 10u);
}

TEST(KreskTimer, AddNeedsTheThread) {
  Kresk::Timer timer;
  std::vector<int> log;
  Recorder a(&log, 1);
  EXPECT_FALSE(timer.Add(&a, 100, true));
  EXPECT_TRUE(log.empty());
  ASSERT_TRUE(timer.Start());
  // The last argument fires the event at once, before Add returns; the long period keeps a second
  // firing out of the log.
  EXPECT_TRUE(timer.Add(&a, 100000, true));
  EXPECT_EQ(log, (std::vector<int>{1}));
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
}

struct PendingList : Kresk::Pending {
  void Expired(Data* record) override { ++expired; }
  int expired = 0;
};

TEST(KreskPending, AddRemoveAndFreshRecordsStay) {
  PendingList list;
  int payload = 0;
  uint32_t first = list.Add(1, &payload);
  uint32_t second = list.Add(2, nullptr);
  EXPECT_EQ(second, first + 1);
  list.Process();
  EXPECT_EQ(list.expired, 0);
  Kresk::Pending::Data* record = list.Remove(first);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_kind, 1u);
  EXPECT_EQ(record->m_payload, &payload);
  // Remove hands the record over, so the caller frees it.
  Kresk::Pending::FreeRecord(record);
  EXPECT_EQ(list.Remove(first), nullptr);
  uint32_t third = list.Add(3, nullptr);
  // Ids go on counting; a removed one is not used again.
  EXPECT_EQ(third, second + 1);
}

}  // namespace
