/*
 * Checks how the activity timers split elapsed time between nested activities, using a clock that
 * the tests move by hand. The fixture installs that clock and Work advances it, so an expected
 * time is a plain sum of steps. The activity stack outlives a single test, so a test pops whatever
 * it pushed.
 */
#include "Base/Activity.h"

#include <gtest/gtest.h>

#include "SClock.h"

namespace {
uint64_t s_now;
uint64_t FakeClock() { return s_now; }

// Drives the clock by hand; each test starts a fresh period with an empty stack.
class ActivityTest : public testing::Test {
protected:
  void SetUp() override {
    s_now = 1000000;
    SClockSetSource(FakeClock);
    ActivityMark();
    ActivityResetPeriod();
  }
  void TearDown() override { SClockSetSource(nullptr); }
  // The clock counts microseconds: Work(5) adds 5000, which is read back as 5 ms.
  static void Work(uint64_t ms) { s_now += ms * 1000; }
};
}  // namespace

TEST_F(ActivityTest, NestedTimeGoesToInnerActivity) {
  ActivityPush(ACTIVITY_FRAME_MANAGER);
  Work(5);
  ActivityPush(ACTIVITY_RENDER);
  Work(3);
  ActivityPop(ACTIVITY_RENDER);
  Work(2);
  ActivityPop(ACTIVITY_FRAME_MANAGER);
  EXPECT_NEAR(ActivityGetMilliseconds(ACTIVITY_RENDER), 3.0f, 1e-4);
  EXPECT_EQ(ActivityGetRuns(ACTIVITY_RENDER), 1.0f);
  // 5 ms before the inner push plus 2 ms after its pop; the 3 ms between are not counted twice.
  EXPECT_NEAR(ActivityGetMilliseconds(ACTIVITY_FRAME_MANAGER), 7.0f, 1e-4);
  EXPECT_EQ(ActivityGetRuns(ACTIVITY_FRAME_MANAGER), 1.0f);
}

TEST_F(ActivityTest, IdleTimeGoesToOtherAtNextPush) {
  Work(4);
  ActivityCharge();  // empty stack: nothing charged, stamp kept
  Work(1);
  ActivityPush(ACTIVITY_SOUND);
  ActivityPop(ACTIVITY_SOUND);
  EXPECT_NEAR(ActivityGetMilliseconds(ACTIVITY_OTHER), 5.0f, 1e-4);
  EXPECT_EQ(ActivityGetRuns(ACTIVITY_OTHER), 0.0f);
}

TEST_F(ActivityTest, PercentUsesLengthFixedByFirstQuery) {
  ActivityPush(ACTIVITY_WORLD);
  Work(25);
  ActivityPop(ACTIVITY_WORLD);
  Work(75);
  // 25 of 100 ms. With a length that kept growing, the second query would give 25 of 200, or 12.5.
  EXPECT_NEAR(ActivityGetPercent(ACTIVITY_WORLD), 25.0f, 1e-3);
  Work(100);  // same period: same denominator
  EXPECT_NEAR(ActivityGetPercent(ACTIVITY_WORLD), 25.0f, 1e-3);
  ActivityResetPeriod();
  EXPECT_EQ(ActivityGetRuns(ACTIVITY_WORLD), 0.0f);
  EXPECT_EQ(ActivityGetMilliseconds(ACTIVITY_WORLD), 0.0f);
}

TEST_F(ActivityTest, DepthLimit) {
  for (int i = 0; i < MAX_STACK_DEPTH; ++i) ActivityPush(ACTIVITY_MODEL);
  // The fatal push runs in a child process, so here the stack still holds MAX_STACK_DEPTH entries
  // for the loop below to pop.
  EXPECT_DEATH(ActivityPush(ACTIVITY_MODEL), "s_activityStack.Count\\(\\) <= MAX_STACK_DEPTH");
  for (int i = 0; i < MAX_STACK_DEPTH; ++i) ActivityPop(ACTIVITY_MODEL);
}

TEST_F(ActivityTest, MisuseIsFatal) {
  EXPECT_DEATH(ActivityPush(ACTIVITY_OTHER), "activity != ACTIVITY_OTHER");
  EXPECT_DEATH(ActivityPush(ACTIVITY(31)), "activity < ACTIVITIES");
  EXPECT_DEATH(ActivityGetRuns(ACTIVITY(-1)), "activity < ACTIVITIES");
  EXPECT_DEATH(ActivityPop(ACTIVITY_RENDER), "activity == \\*s_activityStack.Top\\(\\)");
  ActivityPush(ACTIVITY_RENDER);
  EXPECT_DEATH(ActivityPop(ACTIVITY_MODEL), "activity == \\*s_activityStack.Top\\(\\)");
  ActivityPop(ACTIVITY_RENDER);
}
