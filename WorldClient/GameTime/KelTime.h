// Game dates and times as the world server speaks of them: one 32-bit word whose
// fields may each mean "any" (-1 unpacked, all ones packed). Packing, unpacking,
// console text, day and minute arithmetic, and comparisons that skip "any" fields.
//
// Word layout from bit 0: minute 6, hour 5, weekday 3, monthday 6, month 4, year 5
// (since 2000), flags 2; bit 31 is 0. A record of all "any" with flags 0 packs to
// 0x1FFFFFFF; the word 0 formats as "Not Set".
#pragma once

#include <cstdint>

struct KelTime {
  int32_t minute = -1;    // 0-59
  int32_t hour = -1;      // 0-23
  int32_t weekday = -1;   // 0-6, 0 = Sunday
  int32_t monthday = -1;  // day of the month minus one
  int32_t month = -1;     // 0 = January
  int32_t year = -1;      // years since 2000, 0-31
  int32_t flags = 0;      // two bits carried along, never interpreted here

  // Fatal (through PackKelTime) on a field outside its range.
  void Pack(uint32_t* word) const;
  // hour * 60 + minute; 0 when either is "any".
  int32_t GetMinuteOfDay() const;
  // m in 0..1439.
  void SetMinuteOfDay(int32_t m);
  // Days since 1970-01-01 of the date's local midnight; 0 without a full date.
  int32_t GetDayNumber() const;
  // The date of local noon of day d; time of day and flags stay. Unchanged when the
  // day cannot be broken down.
  void SetDayNumber(int32_t d);
  // True when year, month and monthday are all set.
  bool HasDate() const { return year >= 0 && month >= 0 && monthday >= 0; }

  // Fields compared from the year down, each only when set in both records.
  bool IsBefore(const KelTime& other) const;
  bool IsAfter(const KelTime& other) const;
  bool IsEqual(const KelTime& other) const;
  bool IsNotEqual(const KelTime& other) const { return !IsEqual(other); }
  bool IsBeforeOrEqual(const KelTime& other) const { return IsEqual(other) || IsBefore(other); }
  bool IsAfterOrEqual(const KelTime& other) const { return IsEqual(other) || IsAfter(other); }

  // "3/5/2004 (Fri) 9:07", "A/A/A (Any) 21:00" or "Not Set"; returns buffer.
  // Never fatal: a record unpacked from any server word formats.
  char* Format(char* buffer, uint32_t size) const;
};

// Fatal on the first argument outside its range (-1 passes for all but flags).
void PackKelTime(uint32_t* word, int32_t minute, int32_t hour, int32_t weekday, int32_t monthday, int32_t month,
                 int32_t year, int32_t flags);
// Each field from its bits; all ones, or a value no calendar has (minute 60-62,
// hour 24-30, month 12-14, monthday 32-62, weekday 7), becomes "any". Null outputs
// are skipped.
void UnpackKelTime(uint32_t word, int32_t* minute, int32_t* hour, int32_t* weekday, int32_t* monthday, int32_t* month,
                   int32_t* year, int32_t* flags);
void UnpackKelTime(uint32_t word, KelTime* time);
char* KelTimeFormatPacked(uint32_t word, char* buffer, uint32_t size);

// True when time lies in the daily window [start, end), which wraps past midnight
// when start is after end.
bool GameTimeInRange(const KelTime& time, const KelTime& start, const KelTime& end);
