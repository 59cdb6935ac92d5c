#include "Os/OsTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "SClock.h"

namespace {

std::atomic<uint64_t> s_fakeMicros;
uint64_t FakeClock() { return s_fakeMicros.load(); }

// Drives the interval clock by hand for the length of a test.
class OsTimeDriven : public testing::Test {
protected:
  void SetUp() override { SClockSetSource(FakeClock); }
  void TearDown() override { SClockSetSource(nullptr); }
  static void SetTick(uint32_t milliseconds) { s_fakeMicros = uint64_t(milliseconds) * 1000u + 123u; }
};

// Sets TZ for the length of a test and restores it.
class ScopedTimeZone {
public:
  explicit ScopedTimeZone(const char* zone) {
    const char* old = getenv("TZ");
    m_had = old != nullptr;
    if (old) m_old = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (m_had) {
      setenv("TZ", m_old.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

private:
  bool m_had;
  std::string m_old;
};

}  // namespace

TEST_F(OsTimeDriven, TickAndMicrosecondsFollowTheIntervalClockAndWrap) {
  s_fakeMicros = 0xFFFFFFFFull * 1000u + 999u;
  EXPECT_EQ(OsGetTimeMicroseconds(), int64_t(0xFFFFFFFFll * 1000 + 999));
  uint32_t before = OsGetTickCount();
  EXPECT_EQ(before, 0xFFFFFFFFu);
  EXPECT_EQ(OsGetMilliseconds(), before);
  s_fakeMicros += 2000;
  uint32_t after = OsGetTickCount();
  EXPECT_EQ(after, 1u);
  EXPECT_EQ(after - before, 2u);  // interval arithmetic survives the wrap
  EXPECT_GT(static_cast<int32_t>(after - before), 0);
}

TEST(OsTime, FrequencyAndSecondsPerTick) {
  EXPECT_EQ(OsGetTimeFrequency(), 1000000u);
  EXPECT_FLOAT_EQ(OsGetTimeSecondsPerTick(), 1e-6f);
}

TEST(OsTime, RealIntervalClockDoesNotGoBack) {
  int64_t first = OsGetTimeMicroseconds();
  OsSleep(0);
  OsSleep(1);
  EXPECT_GE(OsGetTimeMicroseconds(), first);
}

TEST_F(OsTimeDriven, CachedTimeRefreshesOnlyAfter500Ticks) {
  // Start just before the wrap of the tick count, far from any earlier refresh.
  const uint32_t start = 0xFFFFFFFFu - 200u;
  SetTick(start);
  int64_t cached = OsGetCachedTime();
  EXPECT_EQ(cached, OsTime(nullptr));

  // Let the calendar second change, so that a refresh would be visible.
  while (OsTime(nullptr) == cached) OsSleep(10);

  struct Step {
    uint32_t tick;
    bool refreshed;
  };
  const Step steps[] = {
      {start + 499u, false},   // across the wrap, still within 499 ticks
      {start - 1000u, false},  // the tick went back: the difference is negative
      {start + 500u, true},
  };
  for (const Step& step : steps) {
    SetTick(step.tick);
    int64_t value = OsGetCachedTime();
    if (step.refreshed) {
      EXPECT_GT(value, cached) << step.tick;
      EXPECT_EQ(value, OsTime(nullptr));
    } else {
      EXPECT_EQ(value, cached) << step.tick;
    }
  }
}

TEST(OsTime, TimeStoresThroughOut) {
  int64_t out = -1;
  int64_t now = OsTime(&out);
  EXPECT_EQ(out, now);
  EXPECT_GT(now, 1000000000);
  EXPECT_GT(OsTime(nullptr), 0);
}

TEST(OsTime, FormatsLocalTime) {
  ScopedTimeZone utc("UTC");
  const int64_t july3rd2004 = 1088863509;  // 2004-07-03 14:05:09 UTC
  char buffer[32];
  EXPECT_EQ(OsFormatTime(buffer, sizeof(buffer), "%m%d%y_%H%M%S", july3rd2004), 13u);
  EXPECT_STREQ(buffer, "070304_140509");
  EXPECT_EQ(OsFormatTime(buffer, 13, "%m%d%y_%H%M%S", july3rd2004), 0u);  // no room for the terminator
  EXPECT_STREQ(buffer, "");

  OsGetDateTimeString(buffer, sizeof(buffer));
  ASSERT_EQ(strlen(buffer), 13u);
  EXPECT_EQ(buffer[6], '_');

  OsGetTimeText(buffer, sizeof(buffer));
  EXPECT_EQ(strchr(buffer, '\n'), nullptr);
  EXPECT_EQ(strlen(buffer), 24u);  // "Sat Jul  3 14:05:09 2004"
  OsGetTimeText(buffer, 5);
  EXPECT_EQ(strlen(buffer), 4u);
}

TEST(OsTime, TimeZoneBiasIsMinutesEastOfUtc) {
  struct Case {
    const char* zone;
    int32_t bias;
  };
  for (const Case& c : {Case{"UTC", 0}, Case{"EST5", -300}, Case{"CET-1", 60}, Case{"IST-5:30", 330}}) {
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(OsGetTimeZoneBias(), c.bias) << c.zone;
  }
}
