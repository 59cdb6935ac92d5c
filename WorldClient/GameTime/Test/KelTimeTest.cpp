/*
 * Checks packing, unpacking, text, comparisons, daily windows and day arithmetic against values
 * written out by hand. Word builds packed values from the layout without calling the code under
 * test, and Time and March5 build records without and with a date. Text and Fields flatten a
 * record into one string, so a failed comparison shows the whole record at once.
 */
#include "KelTime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A packed word from its fields, written from the layout: minute 6 bits, hour 5,
// weekday 3, monthday 6, month 4, year 5, flags 2, from bit 0.
uint32_t Word(uint32_t minute, uint32_t hour, uint32_t weekday, uint32_t monthday, uint32_t month, uint32_t year,
              uint32_t flags = 0) {
  // Values are not masked, so an argument wider than its field would spill into the next one.
  return minute | hour << 6 | weekday << 11 | monthday << 14 | month << 20 | year << 24 | flags << 29;
}

// The date stays "any", so comparing such a record with a dated one looks at the hour and minute
// alone.
KelTime Time(int32_t hour, int32_t minute) {
  KelTime t;
  t.hour = hour;
  t.minute = minute;
  return t;
}

// 5 March 2004, a Friday.
KelTime March5(int32_t hour, int32_t minute) {
  // Day and month are stored one lower than written: monthday 4 is the 5th, month 2 is March.
  KelTime t = Time(hour, minute);
  t.weekday = 5;
  t.monthday = 4;
  t.month = 2;
  t.year = 4;
  return t;
}

std::string Text(const KelTime& t) {
  char buffer[128];
  return t.Format(buffer, sizeof(buffer));
}

std::string Fields(const KelTime& t) {
  return std::to_string(t.minute) + " " + std::to_string(t.hour) + " " + std::to_string(t.weekday) + " " +
         std::to_string(t.monthday) + " " + std::to_string(t.month) + " " + std::to_string(t.year) + " " +
         std::to_string(t.flags);
}

TEST(KelTimeTest, PacksFieldsAtTheirBits) {
  uint32_t word = 0;
  March5(12, 0).Pack(&word);
  EXPECT_EQ(word, Word(0, 12, 5, 4, 2, 4));
  KelTime any;
  any.Pack(&word);
  // Six fields of -1 fill bits 0 to 28, and flags 0 leaves bits 29 and 30 clear.
  EXPECT_EQ(word, 0x1FFFFFFFu);
  KelTime flagged = March5(9, 7);
  flagged.flags = 2;
  flagged.Pack(&word);
  EXPECT_EQ(word, Word(7, 9, 5, 4, 2, 4, 2));
}

// Server words may carry bits no calendar has: they unpack as "any", so nothing
// downstream can stop on them.
TEST(KelTimeTest, UnpacksEachFieldOrAny) {
  // The rows cover all ones, values that fit their bits but not a calendar (minute 62, hour 24,
  // monthday 40) and, in the last row, the largest value accepted for each field.
  struct Case {
    uint32_t word;
    const char* fields;
  } cases[] = {
      {0x1FFFFFFFu, "-1 -1 -1 -1 -1 -1 0"},
      {Word(7, 9, 5, 4, 2, 4), "7 9 5 4 2 4 0"},
      {Word(7, 9, 5, 4, 2, 4, 3), "7 9 5 4 2 4 -1"},
      {Word(62, 9, 5, 4, 2, 4), "-1 9 5 4 2 4 0"},
      {Word(7, 30, 5, 4, 2, 4), "7 -1 5 4 2 4 0"},
      {Word(7, 24, 7, 40, 14, 31), "7 -1 -1 -1 -1 -1 0"},
      {Word(59, 23, 6, 31, 11, 30, 2), "59 23 6 31 11 30 2"},
  };
  for (const Case& c : cases) {
    KelTime t;
    UnpackKelTime(c.word, &t);
    EXPECT_EQ(Fields(t), c.fields) << std::hex << c.word;
  }
  // Five of the seven outputs are null and must be skipped without disturbing the two asked for.
  int32_t hour = 0, month = 0;
  UnpackKelTime(Word(7, 9, 5, 4, 2, 4), nullptr, &hour, nullptr, nullptr, &month, nullptr, nullptr);
  EXPECT_EQ(hour, 9);
  EXPECT_EQ(month, 2);
}

TEST(KelTimeTest, Formats) {
  // These fields spell midnight on the first day of 2000, but they pack to the word 0 and so share
  // its text.
  KelTime midnight2000 = Time(0, 0);
  midnight2000.weekday = midnight2000.monthday = midnight2000.month = midnight2000.year = 0;
  struct Case {
    KelTime time;
    const char* text;
  } cases[] = {
      {March5(9, 7), "3/5/2004 (Fri) 9:07"}, {March5(12, 0), "3/5/2004 (Fri) 12:00"},
      {Time(21, 0), "A/A/A (Any) 21:00"},    {midnight2000, "Not Set"},
      {KelTime(), "A/A/A (Any) A:A"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.time), c.text);
  char buffer[128];
  EXPECT_STREQ(KelTimeFormatPacked(0, buffer, sizeof(buffer)), "Not Set");
  // Minute 62 and hour 30 print as "A", and flags 3 leaves no trace in the text.
  EXPECT_STREQ(KelTimeFormatPacked(Word(62, 30, 5, 4, 2, 4, 3), buffer, sizeof(buffer)), "3/5/2004 (Fri) A:A");
  // A caller's own record outside the calendar formats rather than stopping.
  KelTime odd = March5(40, 75);
  EXPECT_EQ(Text(odd), "3/5/2004 (Fri) A:A");
}

TEST(KelTimeTest, DailyWindows) {
  // The window takes in its start and leaves out its end: 5:30 is day, 21:00 is already night. The
  // bounds carry no date, so the March rows are judged by time of day.
  const KelTime day0 = Time(5, 30), day1 = Time(21, 0);
  struct Case {
    KelTime time;
    bool inDay;
  } cases[] = {
      {Time(5, 30), true}, {Time(5, 29), false}, {Time(21, 0), false},  {Time(0, 0), false},   {Time(0, 30), false},
      {Time(12, 0), true}, {Time(23, 0), false}, {March5(12, 0), true}, {March5(4, 0), false}, {Time(20, 59), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameTimeInRange(c.time, day0, day1), c.inDay) << Text(c.time);
    // The night window wraps past midnight and is the day's complement.
    EXPECT_EQ(GameTimeInRange(c.time, day1, day0), !c.inDay) << Text(c.time);
  }
}

TEST(KelTimeTest, ComparesSetFieldsOnly) {
  const KelTime a = March5(9, 7);
  EXPECT_FALSE(a.IsBefore(a));
  EXPECT_FALSE(a.IsAfter(a));
  EXPECT_TRUE(a.IsEqual(Time(9, 7)));
  EXPECT_TRUE(KelTime().IsEqual(a));
  KelTime later = a;
  // The hour is earlier but the year later, which shows that the year decides before the hour is
  // looked at.
  later.year = 5;
  later.hour = 1;
  EXPECT_TRUE(a.IsBefore(later));
  EXPECT_TRUE(later.IsAfter(a));
  EXPECT_TRUE(a.IsNotEqual(later));
  EXPECT_TRUE(a.IsBeforeOrEqual(later));
  EXPECT_FALSE(a.IsAfterOrEqual(later));
}

TEST(KelTimeTest, DayAndMinuteArithmetic) {
  EXPECT_EQ(Time(-1, 30).GetMinuteOfDay(), 0);
  EXPECT_EQ(Time(12, -1).GetMinuteOfDay(), 0);
  EXPECT_EQ(Time(23, 59).GetMinuteOfDay(), 1439);
  KelTime t;
  t.SetMinuteOfDay(1439);
  EXPECT_EQ(Fields(t), "59 23 -1 -1 -1 -1 0");
  // Without a full date the day number is 0, even though the time of day is set.
  EXPECT_EQ(Time(12, 0).GetDayNumber(), 0);

  // 2004 is a leap year, so five days back from 5 March is 29 February, and 301 days forward is 31
  // December.
  struct Case {
    KelTime from;
    int32_t days;
    const char* text;
  } cases[] = {
      {March5(9, 7), 1, "3/6/2004 (Sat) 9:07"},
      {March5(9, 7), -5, "2/29/2004 (Sun) 9:07"},
      {March5(0, 0), 301, "12/31/2004 (Fri) 0:00"},
  };
  for (const Case& c : cases) {
    KelTime moved = c.from;
    moved.flags = 1;
    moved.SetDayNumber(c.from.GetDayNumber() + c.days);
    EXPECT_EQ(Text(moved), c.text);
    EXPECT_EQ(moved.flags, 1);
  }
}

TEST(KelTimeDeathTest, PackingOutOfRangeIsFatal) {
  // Each call runs in a child process whose error output must match the pattern, so the patterns
  // depend on the wording of the checks in PackKelTime. The -1 that other fields accept is refused
  // for flags.
  uint32_t word = 0;
  EXPECT_DEATH(PackKelTime(&word, 60, 0, 0, 0, 0, 0, 0), "minute == -1");
  EXPECT_DEATH(PackKelTime(&word, 0, 0, 0, 0, 0, 0, -1), "flags >= 0");
}

}  // namespace
