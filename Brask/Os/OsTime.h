// The OS layer's clocks.
//
// Intervals are measured with a 32-bit millisecond tick count that wraps modulo
// 2^32 (subtract ticks as unsigned or signed 32-bit values, never compare them
// directly) and profiled with a 64-bit microsecond clock. Both come from the base
// library's interval clock (SClock.h): the system's monotonic clock, so stepping
// the wall clock neither stalls nor fires timers, and tests can drive it. Calendar
// time, dates and the time zone come from the time of day.
// Every function may be called from any thread.
#pragma once

#include <cstdint>

// Microseconds of the interval clock.
int64_t OsGetTimeMicroseconds();
// Ticks per second of OsGetTimeMicroseconds: 1,000,000.
uint64_t OsGetTimeFrequency();
// 1 / OsGetTimeFrequency().
float OsGetTimeSecondsPerTick();
// Milliseconds of the interval clock, wrapping modulo 2^32. No lock, no allocation.
uint32_t OsGetMilliseconds();
// The same value as OsGetMilliseconds.
uint32_t OsGetTickCount();

// Calendar seconds since 1970 (64-bit, so it survives 2038); also stored through out
// when out is not null.
int64_t OsTime(int64_t* out);
// Calendar seconds, at most about 500 ms old: one tick query in the common case.
int64_t OsGetCachedTime();

// Formats the local time of calendar seconds t with strftime's format into buffer
// (size characters including the terminator). Returns the characters written, 0 when
// they did not fit (buffer then holds an empty string; size 0 writes nothing).
uint32_t OsFormatTime(char* buffer, uint32_t size, const char* format, int64_t t);
// The local time now as "%m%d%y_%H%M%S" (13 characters), for file names.
void OsGetDateTimeString(char* buffer, uint32_t size);
// The local time now as ctime's text without its newline, cut to size.
void OsGetTimeText(char* buffer, uint32_t size);

// Suspends the calling thread for at least milliseconds; 0 returns at once.
void OsSleep(uint32_t milliseconds);

// Local time's standard offset from UTC in minutes, positive east of Greenwich.
int32_t OsGetTimeZoneBias();
