/*
 * Keeps a stack of open activities and one stamp they share. Push, pop and charge add the time
 * since that stamp to a single activity and then move the stamp to now, so an interval is not
 * counted twice. The readers turn the per-activity totals into floats for the current period.
 */
#include "Base/Activity.h"

#include "BTPLArray.h"
#include "SClock.h"
#include "SErr.h"

namespace {
TSGrowableArray<ACTIVITY> s_activityStack;
uint64_t s_lastStamp;
uint64_t s_time[ACTIVITIES];
uint32_t s_runs[ACTIVITIES];
uint64_t s_periodStart;
uint64_t s_periodLength;
double s_msPerTick;

// Microseconds per tick of the clock the stamps come from.
constexpr double SECONDS_PER_TICK = 1.0 / 1000000.0;

void Fail(int32_t line, const char* text) { SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, line, text, 0, 1); }

// Readers index the tables with the id too, so they check it like a push does.
void CheckId(ACTIVITY activity) {
  // The cast turns a negative id into a huge one, -1 into 4294967295, so one comparison covers
  // both ends of the range.
  if (uint32_t(activity) >= ACTIVITIES) Fail(__LINE__, "activity < ACTIVITIES");
}

ACTIVITY Current() {
  uint32_t count = s_activityStack.Count();
  return count ? s_activityStack[count - 1] : ACTIVITY_OTHER;
}
}  // namespace

void ActivityPush(ACTIVITY activity) {
  CheckId(activity);
  if (activity == ACTIVITY_OTHER) Fail(__LINE__, "activity != ACTIVITY_OTHER");
  uint64_t now = SClockGetMicroseconds();
  // Charged before the new entry goes on, while Current() is still the interrupted activity. With
  // RENDER pushed at 100, MODEL pushed at 130 and popped at 150, and RENDER popped at 160, RENDER
  // gets 30 + 10 and MODEL gets 20.
  s_time[Current()] += now - s_lastStamp;
  s_lastStamp = now;
  *s_activityStack.New() = activity;
  if (s_activityStack.Count() > MAX_STACK_DEPTH) Fail(__LINE__, "s_activityStack.Count() <= MAX_STACK_DEPTH");
}

void ActivityPop(ACTIVITY activity) {
  uint64_t now = SClockGetMicroseconds();
  uint32_t count = s_activityStack.Count();
  if (count == 0 || s_activityStack[count - 1] != activity) Fail(__LINE__, "activity == *s_activityStack.Top()");
  s_activityStack.SetCount(count - 1);
  s_time[activity] += now - s_lastStamp;
  ++s_runs[activity];
  s_lastStamp = now;
}

void ActivityCharge() {
  uint64_t now = SClockGetMicroseconds();
  if (s_activityStack.Count() == 0) return;
  s_time[Current()] += now - s_lastStamp;
  s_lastStamp = now;
}

void ActivityMark() { s_lastStamp = SClockGetMicroseconds(); }

float ActivityGetMilliseconds(ACTIVITY activity) {
  CheckId(activity);
  if (s_msPerTick == 0) {
    ActivityCharge();
    s_msPerTick = SECONDS_PER_TICK * 1000.0;
    ActivityMark();
  }
  return float(double(s_time[activity]) * s_msPerTick);
}

float ActivityGetPercent(ACTIVITY activity) {
  CheckId(activity);
  // Stored once per period, so later queries divide by the same length: 250000 of 1000000
  // microseconds is 25 percent.
  if (s_periodStart && !s_periodLength) s_periodLength = SClockGetMicroseconds() - s_periodStart;
  if (!s_periodLength) return 0.0f;
  return float((long double)s_time[activity] * 100.0L / (long double)s_periodLength);
}

float ActivityGetRuns(ACTIVITY activity) {
  CheckId(activity);
  return float(s_runs[activity]);
}

void ActivityResetPeriod() {
  // The stack is left alone, so brackets open across a reset still match their pops.
  for (uint32_t i = 0; i < ACTIVITIES; ++i) {
    s_time[i] = 0;
    s_runs[i] = 0;
  }
  s_periodStart = SClockGetMicroseconds();
  s_periodLength = 0;
}
