/*
 * Tests the game clock on its own and as the server's messages drive it. The first suite moves a
 * private clock by ticks, steps, sets and syncs, and learns which minutes were passed from
 * callbacks that append to g_fired. The second packs messages into bytes, sends them through the
 * message layer to the global g_gameTime, and checks the console text, the clock and its
 * listeners. Both suites replace the interval clock with s_now while a test runs and remove it
 * afterwards.
 */
#include "GameTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "DayNight.h"
#include "Net/NetClient.h"
#include "Net/Opcodes.h"
#include "SClock.h"
#include "TestConsole.h"

namespace {

// The comma expression runs the call while statics are initialized, before any test; the variable
// exists only to carry it.
const bool s_console = (ConsoleTestDestroyAtExit(), true);

// The driven interval clock, in microseconds.
uint64_t s_now = 5000000;
uint64_t Now() { return s_now; }

// Minute takes bits 0 to 5, hour 6 to 10, weekday 11 to 13, day 14 to 19, month 20 to 23 and year
// the rest. The fields are wide enough for values no clock shows, such as minute 62 and hour 30,
// which the message tests use.
uint32_t Word(uint32_t minute, uint32_t hour, uint32_t weekday, uint32_t monthday, uint32_t month, uint32_t year) {
  return minute | hour << 6 | weekday << 11 | monthday << 14 | month << 20 | year << 24;
}

// 5 March 2004, a Friday.
KelTime March5(int32_t hour, int32_t minute) {
  // Day and month count from 0 and the year from 2000, so 4, 2 and 4 mean the 5th, March and 2004.
  // Weekdays count from Sunday as 0.
  KelTime t;
  t.hour = hour;
  t.minute = minute;
  t.weekday = 5;
  t.monthday = 4;
  t.month = 2;
  t.year = 4;
  return t;
}

// The date fields keep their defaults, which are shown as "A/A/A (Any)".
KelTime Time(int32_t hour, int32_t minute) {
  KelTime t;
  t.hour = hour;
  t.minute = minute;
  return t;
}

std::string Text(const KelTime& t) {
  char buffer[128];
  return t.Format(buffer, sizeof(buffer));
}

// Holds the callbacks' user values in the order they fired.
std::vector<int32_t> g_fired;
void Record(GameTime* clock, uint32_t user) {
  EXPECT_NE(clock, nullptr);
  g_fired.push_back(int32_t(user));
}

class GameTimeTest : public testing::Test {
protected:
  void SetUp() override {
    SClockSetSource(Now);
    g_fired.clear();
  }
  void TearDown() override {
    clock.ClearCallbacks();
    SClockSetSource(nullptr);
  }
  // Every minute of the day reports itself.
  void WatchEveryMinute() {
    // The user value is the minute of the day, so g_fired lists the minutes reached.
    for (int32_t m = 0; m < 1440; ++m) clock.RegisterCallback(Time(m / 60, m % 60), Record, uint32_t(m));
  }
  GameTime clock;
};

TEST_F(GameTimeTest, TicksTurnIntoMinuteSteps) {
  struct Case {
    // In game minutes per real second: 60 seconds at 1/60 make one minute, 59 fall just short of
    // it, and half a second at 60 makes 30.
    float speed;
    float seconds;
    size_t steps;
  } cases[] = {{1.0f / 60.0f, 60.0f, 1}, {1.0f / 60.0f, 59.0f, 0}, {1.0f, 1.0f, 1}, {60.0f, 0.5f, 30}};
  WatchEveryMinute();
  for (const Case& c : cases) {
    clock.SetTime(March5(12, 0));
    // Setting the time fires minute 720 itself, which must not count as a step.
    g_fired.clear();
    // The case of 59 seconds leaves most of a minute over, which would otherwise carry into the
    // next case.
    clock.m_gameMinutesThisTick = 0.0f;
    clock.SetSpeed(c.speed);
    clock.Tick(c.seconds);
    ASSERT_EQ(g_fired.size(), c.steps) << c.speed;
    // A step fires the minute it enters, so the first one after 12:00 is 721.
    for (size_t i = 0; i < c.steps; ++i) EXPECT_EQ(g_fired[i], 721 + int32_t(i));
    EXPECT_EQ(clock.m_time.GetMinuteOfDay(), 720 + int32_t(c.steps));
  }
}

TEST_F(GameTimeTest, HeldMinutesAreAbsorbedFirst) {
  clock.SetTime(March5(12, 0));
  clock.m_heldMinutes = 5;
  clock.SetSpeed(1.0f);
  // Of the 3.5 minutes, three whole ones are taken from the five held and the half stays as a
  // fraction, so the clock still shows 12:00.
  clock.Tick(3.5f);
  EXPECT_EQ(clock.m_heldMinutes, 2u);
  EXPECT_FLOAT_EQ(clock.m_gameMinutesThisTick, 0.5f);
  EXPECT_EQ(clock.m_time.GetMinuteOfDay(), 720);
}

TEST_F(GameTimeTest, SetTimeToMidnightFiresItsMinuteOnce) {
  WatchEveryMinute();
  clock.SetTime(March5(0, 0));
  EXPECT_EQ(g_fired, std::vector<int32_t>{0});
  EXPECT_EQ(Text(clock.m_time), "3/5/2004 (Fri) 0:00");
}

// Forwards steps through each minute, backwards holds; midnight is one minute
// either way, and the offsets reach the stored time.
TEST_F(GameTimeTest, SyncFollowsTheServer) {
  struct Case {
    KelTime client;
    KelTime server;
    // Added to the server's time before the comparison: with 10, a server at 12:03 stands for
    // 12:13, three steps ahead of a client at 12:10.
    int32_t minuteOffset;
    size_t steps;
    uint32_t held;
    const char* shown;
  } cases[] = {
      {March5(12, 0), March5(12, 3), 0, 3, 0, "3/5/2004 (Fri) 12:03"},
      {March5(12, 3), March5(12, 0), 0, 0, 3, "3/5/2004 (Fri) 12:03"},
      {March5(12, 0), March5(12, 0), 0, 0, 0, "3/5/2004 (Fri) 12:00"},
      {March5(23, 59), March5(0, 0), 0, 1, 0, "3/5/2004 (Fri) 0:00"},
      {March5(0, 0), March5(23, 59), 0, 0, 1, "3/5/2004 (Fri) 0:00"},
      {March5(12, 10), March5(12, 3), 10, 3, 0, "3/5/2004 (Fri) 12:13"},
  };
  for (const Case& c : cases) {
    clock.ClearCallbacks();
    clock.SetOffsets(0, 0, false);
    clock.m_heldMinutes = 0;
    clock.m_time = c.client;
    // With false as the last argument the stored time is not shifted, so the row with offset 10
    // still starts from 12:10.
    clock.SetOffsets(c.minuteOffset, 0, false);
    WatchEveryMinute();
    // Cleared last, so that only the minutes passed by the sync are counted.
    g_fired.clear();
    clock.SyncTime(c.server);
    EXPECT_EQ(g_fired.size(), c.steps) << Text(c.server);
    EXPECT_EQ(clock.m_heldMinutes, c.held) << Text(c.server);
    EXPECT_EQ(Text(clock.m_time), c.shown) << Text(c.server);
  }
  // The midnight step forwards passes into the next day before the server's fields land.
  clock.SetOffsets(0, 0, false);
  clock.m_time = March5(23, 59);
  clock.SyncTime(Time(0, 0));
  EXPECT_EQ(Text(clock.m_time), "A/A/A (Any) 0:00");
  // The same step without a server shows the date moving on to Saturday the 6th, which the
  // dateless server time above had overwritten.
  clock.m_time = March5(23, 59);
  clock.AdvanceMinute();
  EXPECT_EQ(Text(clock.m_time), "3/6/2004 (Sat) 0:00");
}

// A clock without a date keeps it "any" through midnight and the step back.
TEST_F(GameTimeTest, DateStepsKeepAnAnyDate) {
  clock.m_time = Time(23, 59);
  clock.AdvanceMinute();
  EXPECT_EQ(Text(clock.m_time), "A/A/A (Any) 0:00");
  clock.SetTime(Time(0, 0));
  EXPECT_EQ(Text(clock.m_time), "A/A/A (Any) 0:00");
  clock.SetOffsets(0, 3, true);
  EXPECT_EQ(Text(clock.m_time), "A/A/A (Any) 0:00");
}

TEST_F(GameTimeTest, SpeedIsClamped) {
  struct Case {
    // NaN compares false with both bounds, yet it has to come out as the lowest speed.
    float in;
    float out;
  } cases[] = {{0.0f, 1.0f / 60.0f}, {-5.0f, 1.0f / 60.0f}, {NAN, 1.0f / 60.0f}, {1000.0f, 60.0f}, {2.0f, 2.0f}};
  for (const Case& c : cases) {
    clock.SetSpeed(c.in);
    EXPECT_EQ(clock.GetSpeed(), c.out) << c.in;
  }
  // SetSpeed returns the speed it replaces, here the 2.0 left by the last row.
  EXPECT_EQ(clock.SetSpeed(1.0f), 2.0f);
}

TEST_F(GameTimeTest, DayFractionRunsOnBetweenSteps) {
  clock.SetTime(March5(12, 0));
  EXPECT_FLOAT_EQ(clock.GetDayFraction(), 0.5f);
  clock.SetSpeed(1.0f);
  s_now += 500000;  // half a second: half a game minute on
  EXPECT_FLOAT_EQ(clock.GetDayFraction(), 720.5f / 1440.0f);
  // The tick wraps: a step just before the wrap still measures forwards.
  s_now = uint64_t(0xFFFFFFF0u) * 1000;
  // The millisecond tick is now 16 short of its 32-bit wrap, so the second added next carries it
  // round to 984. The difference must still come out as 1000.
  clock.SetTime(March5(23, 59));
  s_now += 1000000;
  // One second at speed 1 is a whole minute, which takes 23:59 to exactly 1.0. The fraction starts
  // again from 0 only beyond that, as the next half second shows.
  EXPECT_FLOAT_EQ(clock.GetDayFraction(), 1.0f);
  s_now += 500000;
  EXPECT_NEAR(clock.GetDayFraction(), 0.5f / 1440.0f, 1e-6f);
}

// The local clock's date as the clock shows it.
std::string LocalText(time_t when) {
  static const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  struct tm t;
  localtime_r(&when, &t);
  char buffer[64];
  // tm_mon counts from 0 and tm_year from 1900, while the clock's text shows both as people write
  // them.
  snprintf(buffer, sizeof(buffer), "%d/%d/%d (%s) %d:%02d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, kDays[t.tm_wday],
           t.tm_hour, t.tm_min);
  return buffer;
}

// Setting takes the local date and time; syncing to it from a clock five minutes
// ahead holds those minutes instead. The minute may turn between the reads.
TEST_F(GameTimeTest, LocalClockSetsOrSyncs) {
  const time_t before = time(nullptr);
  clock.SetFromLocalClock(true);
  const time_t after = time(nullptr);
  const std::string shown = Text(clock.m_time);
  // The clock was read at some moment between the two samples, so it matches one of them even if
  // the minute turned.
  EXPECT_TRUE(shown == LocalText(before) || shown == LocalText(after)) << shown;
  for (int32_t i = 0; i < 5; ++i) clock.AdvanceMinute();
  const std::string ahead = Text(clock.m_time);
  clock.m_heldMinutes = 0;
  clock.SetFromLocalClock(false);
  EXPECT_EQ(Text(clock.m_time), ahead);
  // Four are held if the local minute turned between the set and the sync.
  EXPECT_TRUE(clock.m_heldMinutes == 5 || clock.m_heldMinutes == 4) << clock.m_heldMinutes;
}

// A server five minutes behind across midnight holds the clock on the client's new day.
TEST_F(GameTimeTest, SyncBehindAcrossMidnightKeepsTheShownDate) {
  const KelTime shown = March5(0, 2);
  clock.SetTime(shown);
  clock.m_heldMinutes = 0;
  KelTime server = March5(23, 57);
  // Thursday 4 March, 23:57. The short way round midnight makes this five minutes behind 0:02, not
  // 1435 ahead.
  server.weekday = 4;
  server.monthday = 3;
  clock.SyncTime(server);
  EXPECT_EQ(Text(clock.m_time), Text(shown));
  EXPECT_EQ(clock.m_heldMinutes, 5u);
}

TEST_F(GameTimeTest, PerMinuteCallbacks) {
  // -1 stands for "any", and a callback needs a definite hour and minute, so both calls are
  // refused with null.
  EXPECT_EQ(clock.RegisterCallback(Time(-1, 5), Record, 1), nullptr);
  EXPECT_EQ(clock.RegisterCallback(Time(5, -1), Record, 1), nullptr);
  HGAMETIMECALLBACK first = clock.RegisterCallback(Time(12, 1), Record, 1);
  HGAMETIMECALLBACK second = clock.RegisterCallback(Time(12, 1), Record, 2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  clock.FireCallbacks(721);
  // Callbacks of the same minute fire in the order they were registered.
  EXPECT_EQ(g_fired, (std::vector<int32_t>{1, 2}));
  clock.UnregisterCallback(first);
  g_fired.clear();
  clock.FireCallbacks(721);
  EXPECT_EQ(g_fired, std::vector<int32_t>{2});
  clock.ClearCallbacks();
  g_fired.clear();
  clock.FireCallbacks(721);
  EXPECT_TRUE(g_fired.empty());
}

// The five messages as the message layer delivers them to the handlers the clock
// registers on entering the world.
class GameTimeMessageTest : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    SClockSetSource(Now);
    ClientServices_Initialize(nullptr);
    // The clock registers its message handlers here, so the client services must already be
    // running; TearDown goes the other way round.
    GameTimeInitialize();
    g_gameTime.SetSpeed(1.0f / 60.0f);
    g_gameTime.SetTime(March5(8, 0));
    // Drops what the set-up itself printed.
    ConsoleTestClearOutput();
  }
  void TearDown() override {
    GameTimeShutdown();
    ClientServices_Destroy();
    SClockSetSource(nullptr);
    ConsoleTestBase::TearDown();
  }
  // Builds a message as it arrives: the opcode in two bytes, low byte first, then the body.
  void Deliver(NETMESSAGE opcode, std::vector<uint8_t> body) {
    std::vector<uint8_t> bytes = {uint8_t(opcode), uint8_t(opcode >> 8)};
    bytes.insert(bytes.end(), body.begin(), body.end());
    CDataStore msg;
    msg.m_data = bytes.data();
    // The store only borrows the vector's bytes and must not free them. The vector lives until the
    // handler has returned.
    msg.m_alloc = CDataStore::BORROWED;
    // The size includes the opcode, so a body of four bytes is reported as length 6.
    msg.m_size = uint32_t(bytes.size());
    msg.m_read = 0;
    NetClientProcessMessage(ClientServices_GetConnection(), 0, &msg);
  }
};

std::vector<uint8_t> U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
// Copying the bits keeps the float's exact representation without reading it through a pointer of
// another type.
std::vector<uint8_t> F32(float f) {
  uint32_t bits;
  memcpy(&bits, &f, 4);
  return U32(bits);
}
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// -1 means that the callback has not run, since no real hour or minute has that value.
int32_t s_changedHour = -1, s_changedMinute = -1;
void Changed(int32_t hour, int32_t minute) {
  s_changedHour = hour;
  s_changedMinute = minute;
}

TEST_F(GameTimeMessageTest, Messages) {
  const uint32_t noon = Word(0, 12, 5, 4, 2, 4);
  struct Case {
    NETMESSAGE opcode;
    std::vector<uint8_t> body;
    // In the reports of malformed messages, a time with one byte too many has length 7 and is read
    // to 6. When bytes are missing, the read position stands one past the length: 7 of 6, or 3 of
    // 2 for the empty body.
    const char* output;
    const char* shown;
    // The console shows the speed as it was sent, 1000, while the clock keeps the clamped 60. A
    // malformed message changes neither speed nor time.
    float speed;
  } cases[] = {
      {SMSG_LOGIN_SETTIMESPEED, Join(U32(noon), F32(1.0f / 60.0f)),
       "Time set to 3/5/2004 (Fri) 12:00\nGamespeed set from 0.017 to 0.017", "3/5/2004 (Fri) 12:00", 1.0f / 60.0f},
      {SMSG_GAMETIME_SET, U32(Word(30, 0, 6, 5, 2, 4)), "Time set to 3/6/2004 (Sat) 0:30", "3/6/2004 (Sat) 0:30",
       1.0f / 60.0f},
      {SMSG_GAMETIME_UPDATE, U32(Word(3, 8, 5, 4, 2, 4)), "", "3/5/2004 (Fri) 8:03", 1.0f / 60.0f},
      {SMSG_GAMESPEED_SET, F32(1000.0f), "Gamespeed set from 0.017 to 1000.000", "3/5/2004 (Fri) 8:00", 60.0f},
      {SMSG_SERVERTIME, U32(noon), "Server game time is 3/5/2004 (Fri) 12:00", "3/5/2004 (Fri) 8:00", 1.0f / 60.0f},
      // Minute 62 and hour 30 are "any": shown, never fatal.
      {SMSG_SERVERTIME, U32(Word(62, 30, 5, 4, 2, 4)), "Server game time is 3/5/2004 (Fri) A:A", "3/5/2004 (Fri) 8:00",
       1.0f / 60.0f},
      {SMSG_GAMETIME_SET, U32(Word(62, 30, 5, 4, 2, 4)), "Time set to 3/5/2004 (Fri) 0:00", "3/5/2004 (Fri) 0:00",
       1.0f / 60.0f},
      {SMSG_GAMETIME_SET, Join(U32(noon), {7}), "Malformed message recieved: Id = 69, Len = 7, Read = 6\n",
       "3/5/2004 (Fri) 8:00", 1.0f / 60.0f},
      {SMSG_LOGIN_SETTIMESPEED, U32(noon), "Malformed message recieved: Id = 66, Len = 6, Read = 7\n",
       "3/5/2004 (Fri) 8:00", 1.0f / 60.0f},
      {SMSG_GAMESPEED_SET,
       {},
       "Malformed message recieved: Id = 71, Len = 2, Read = 3\n",
       "3/5/2004 (Fri) 8:00",
       1.0f / 60.0f},
  };
  for (const Case& c : cases) {
    // Each case starts from the same speed and time, so the rows do not depend on their order.
    g_gameTime.SetSpeed(1.0f / 60.0f);
    g_gameTime.SetTime(March5(8, 0));
    ConsoleTestClearOutput();
    Deliver(c.opcode, c.body);
    // The message layer adds its own report of a message read wrongly.
    const std::string output = ConsoleTestOutputText();
    EXPECT_EQ(output.substr(0, strlen(c.output)), c.output) << c.opcode;
    // An empty prefix matches any text, so silence needs a check of its own.
    if (!*c.output) {
      EXPECT_EQ(output, "");
    }
    EXPECT_EQ(Text(g_gameTime.m_time), c.shown) << c.opcode;
    EXPECT_EQ(g_gameTime.GetSpeed(), c.speed) << c.opcode;
  }
}

TEST_F(GameTimeMessageTest, TimeChangeReachesDayNightAndCallbacks) {
  GameTimeSetChangeCallback(true, Changed);
  Deliver(SMSG_GAMETIME_SET, U32(Word(30, 0, 5, 4, 2, 4)));
  EXPECT_EQ(s_changedHour, 0);
  EXPECT_EQ(s_changedMinute, 30);
  EXPECT_EQ(DayNightGetState()->minuteOfDay, 30);
  EXPECT_FLOAT_EQ(DayNightGetState()->dayFraction, 30.0f / 1440.0f);
  EXPECT_EQ(DayNightGetState()->dayNumber, float(March5(0, 30).GetDayNumber()));
  EXPECT_EQ(GameTimeGetMinutes(), 30);
  GameTimeSetChangeCallback(false, Changed);
  // Reset so that a call after the callback is removed would show.
  s_changedHour = -1;
  Deliver(SMSG_GAMETIME_SET, U32(Word(0, 12, 5, 4, 2, 4)));
  EXPECT_EQ(s_changedHour, -1);
  // The idle turn's real seconds drive the clock.
  g_gameTime.SetSpeed(1.0f);
  const float seconds = 2.0f;
  EXPECT_EQ(GameTimeUpdate(&seconds), 1);
  // Two seconds at one minute a second take 12:00, minute 720, to 722.
  EXPECT_EQ(GameTimeGetMinutes(), 722);
}

TEST_F(GameTimeMessageTest, LeavingClearsHandlersAndCallbacks) {
  g_gameTime.RegisterCallback(Time(8, 1), Record, 9);
  GameTimeShutdown();
  g_fired.clear();
  // The clock itself still runs after the shutdown and moves to 8:01, but the callback registered
  // for that minute is gone.
  g_gameTime.AdvanceMinute();
  EXPECT_TRUE(g_fired.empty());
  Deliver(SMSG_GAMETIME_SET, U32(Word(0, 12, 5, 4, 2, 4)));
  // Noon was sent, but no handler is left to apply it.
  EXPECT_EQ(Text(g_gameTime.m_time), "3/5/2004 (Fri) 8:01");
  // Starts the clock again so that the shutdown in TearDown has something to match.
  GameTimeInitialize();
}

}  // namespace
