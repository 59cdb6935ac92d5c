/*
 * Converts game times between the packed 32-bit word and the seven-field record, and does the
 * calendar, comparison and text work on that record. One field table drives both directions, so
 * packing and unpacking agree on where a field lives. They differ in strictness: packing is fatal
 * on a field out of range, while unpacking and formatting turn a value that is too large into
 * "any". Day numbers go through the C library's local time, so they depend on the machine's time
 * zone.
 */
#include "KelTime.h"

#include <ctime>

#include "SErr.h"
#include "SStr.h"

namespace {

#define KELTIME_CHECK(expr, text)                                                              \
  do {                                                                                         \
    if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "GameTime/KelTime", __LINE__, text, 0, 1); \
  } while (0)

// Bit position, width and the largest value a calendar gives, per field in record order.
struct FIELD {
  uint32_t shift;
  uint32_t width;
  int32_t largest;
};
// The rows are matched by position with the arrays in PackMasked, UnpackKelTime and Format, so the
// order must not change. Year ends at 30 and flags at 2 because all ones in their widths, 31 and
// 3, read back as "any".
const FIELD kFields[7] = {{0, 6, 59}, {6, 5, 23}, {11, 3, 6}, {14, 6, 31}, {20, 4, 11}, {24, 5, 30}, {29, 2, 2}};

const char* const kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

uint32_t Mask(uint32_t width) { return (1u << width) - 1u; }

// The word of the record's fields masked to their widths: what packing stores, without
// its checks.
uint32_t PackMasked(const KelTime& t) {
  const int32_t values[7] = {t.minute, t.hour, t.weekday, t.monthday, t.month, t.year, t.flags};
  uint32_t word = 0;
  // A field of -1 becomes all ones and the mask trims it to its width, so "any" needs no case of
  // its own: minute -1 stores 63. Unmasked, it would overwrite the neighbouring fields.
  for (uint32_t i = 0; i < 7; ++i) word |= (uint32_t(values[i]) & Mask(kFields[i].width)) << kFields[i].shift;
  return word;
}

// -1 when the first differing compared field of a is smaller, 1 when larger, 0 when none differs.
int32_t Compare(const KelTime& a, const KelTime& b) {
  const int32_t av[6] = {a.year, a.month, a.monthday, a.weekday, a.hour, a.minute};
  const int32_t bv[6] = {b.year, b.month, b.monthday, b.weekday, b.hour, b.minute};
  for (uint32_t i = 0; i < 6; ++i) {
    // Skipping unset fields makes equality non-transitive: 9:07 without a date equals 9:07 on 5
    // March and 9:07 on 6 March, yet those two differ.
    if (av[i] < 0 || bv[i] < 0 || av[i] == bv[i]) continue;
    return av[i] < bv[i] ? -1 : 1;
  }
  return 0;
}

// The base turns a stored field into the number people read, such as month 2 into 3. The buffer
// must have room for 8 characters.
void FormatPart(char* part, int32_t value, int32_t base, const char* format) {
  if (value < 0)
    SStrCopy(part, "A", 8);
  else
    SStrPrintf(part, 8, format, value + base);
}

}  // namespace

void PackKelTime(uint32_t* word, int32_t minute, int32_t hour, int32_t weekday, int32_t monthday, int32_t month,
                 int32_t year, int32_t flags) {
  KELTIME_CHECK(minute == -1 || (minute >= 0 && minute < 60), "minute == -1 || (minute >= 0 && minute < 60)");
  KELTIME_CHECK(hour == -1 || (hour >= 0 && hour < 24), "hour == -1 || (hour >= 0 && hour < 24)");
  KELTIME_CHECK(weekday == -1 || (weekday >= 0 && weekday < 7), "weekday == -1 || (weekday >= 0 && weekday < 7)");
  KELTIME_CHECK(monthday == -1 || (monthday >= 0 && monthday < 32),
                "monthday == -1 || (monthday >= 0 && monthday < 32)");
  KELTIME_CHECK(month == -1 || (month >= 0 && month < 12), "month == -1 || (month >= 0 && month < 12)");
  KELTIME_CHECK(year == -1 || (year >= 0 && year <= ((1 << 5) - 1)), "year == -1 || year >= 0 && year <= ((1<<5)-1)");
  KELTIME_CHECK(flags >= 0 && flags <= ((1 << 2) - 1), "flags >= 0 && flags <= ((1<<2)-1)");
  KelTime t;
  t.minute = minute;
  t.hour = hour;
  t.weekday = weekday;
  t.monthday = monthday;
  t.month = month;
  t.year = year;
  t.flags = flags;
  *word = PackMasked(t);
}

void UnpackKelTime(uint32_t word, int32_t* minute, int32_t* hour, int32_t* weekday, int32_t* monthday, int32_t* month,
                   int32_t* year, int32_t* flags) {
  int32_t* const out[7] = {minute, hour, weekday, monthday, month, year, flags};
  for (uint32_t i = 0; i < 7; ++i) {
    if (!out[i]) continue;
    // The shift binds tighter than the mask: for minute 7 and hour 9 the word's low bits are 583,
    // and 583 >> 6 & 31 gives 9.
    int32_t value = int32_t(word >> kFields[i].shift & Mask(kFields[i].width));
    *out[i] = value > kFields[i].largest ? -1 : value;
  }
}

void UnpackKelTime(uint32_t word, KelTime* time) {
  UnpackKelTime(word, &time->minute, &time->hour, &time->weekday, &time->monthday, &time->month, &time->year,
                &time->flags);
}

char* KelTimeFormatPacked(uint32_t word, char* buffer, uint32_t size) {
  KelTime t;
  UnpackKelTime(word, &t);
  return t.Format(buffer, size);
}

void KelTime::Pack(uint32_t* word) const { PackKelTime(word, minute, hour, weekday, monthday, month, year, flags); }

// The 0 for an unset hour or minute looks the same as midnight; a caller that must tell them apart
// has to check the fields.
int32_t KelTime::GetMinuteOfDay() const { return hour < 0 || minute < 0 ? 0 : hour * 60 + minute; }

void KelTime::SetMinuteOfDay(int32_t m) {
  hour = m / 60;
  minute = m % 60;
}

int32_t KelTime::GetDayNumber() const {
  if (!HasDate()) return 0;
  // The zeroed hour, minute and second make this the date's midnight, whatever time of day the
  // record holds.
  struct tm calendar = {};
  calendar.tm_year = year + 100;
  calendar.tm_mon = month;
  calendar.tm_mday = monthday + 1;
  // A negative value leaves it to mktime to work out whether daylight saving applies on that date.
  calendar.tm_isdst = -1;
  return int32_t(int64_t(mktime(&calendar)) / 86400);
}

void KelTime::SetDayNumber(int32_t d) {
  // Widening comes before the multiplication because d * 86400 no longer fits 32 bits once d
  // exceeds 24855.
  time_t seconds = time_t(int64_t(d) * 86400 + 43200);
  struct tm calendar;
  if (!localtime_r(&seconds, &calendar)) return;
  year = calendar.tm_year - 100;
  month = calendar.tm_mon;
  monthday = calendar.tm_mday - 1;
  weekday = calendar.tm_wday;
}

bool KelTime::IsBefore(const KelTime& other) const { return this != &other && Compare(*this, other) < 0; }

bool KelTime::IsAfter(const KelTime& other) const { return this != &other && Compare(*this, other) > 0; }

bool KelTime::IsEqual(const KelTime& other) const { return Compare(*this, other) == 0; }

char* KelTime::Format(char* buffer, uint32_t size) const {
  // Fields outside the calendar (only a caller's own record can hold them) format as
  // "any" rather than stopping the program.
  KelTime t = *this;
  int32_t* const fields[6] = {&t.minute, &t.hour, &t.weekday, &t.monthday, &t.month, &t.year};
  // This also keeps the kWeekdays lookup below in bounds, since a weekday above 6 becomes -1 and
  // prints as "Any".
  for (uint32_t i = 0; i < 6; ++i)
    if (*fields[i] > kFields[i].largest) *fields[i] = -1;
  // The flags count here too: an all-zero date and time with flags 1 gives a nonzero word and is
  // printed as a date.
  if (PackMasked(t) == 0) {
    SStrCopy(buffer, "Not Set", size);
    return buffer;
  }
  char yearText[8], monthText[8], dayText[8], weekdayText[8], hourText[8], minuteText[8];
  FormatPart(yearText, t.year, 2000, "%i");
  FormatPart(monthText, t.month, 1, "%i");
  FormatPart(dayText, t.monthday, 1, "%i");
  SStrCopy(weekdayText, t.weekday < 0 ? "Any" : kWeekdays[t.weekday], 8);
  FormatPart(hourText, t.hour, 0, "%i");
  FormatPart(minuteText, t.minute, 0, "%2.2i");
  SStrPrintf(buffer, size, "%s/%s/%s (%s) %s:%s", monthText, dayText, yearText, weekdayText, hourText, minuteText);
  return buffer;
}

// With start 21:00 and end 5:30 the second return applies: 23:00 passes its first test and 0:30
// its second. The same time given for both ends makes an empty window.
bool GameTimeInRange(const KelTime& time, const KelTime& start, const KelTime& end) {
  if (start.IsBeforeOrEqual(end)) return time.IsAfterOrEqual(start) && time.IsBefore(end);
  return time.IsAfterOrEqual(start) || time.IsBefore(end);
}
