#include "Os/OsTime.h"

#include <errno.h>
#include <time.h>

#include <atomic>
#include <cstring>

#include "SClock.h"
#include "SLock.h"

namespace {

constexpr uint64_t kFrequency = 1000000u;
// Constants rather than values stored on first use: nothing to race on.
constexpr float kSecondsPerTick = 1.0f / static_cast<float>(kFrequency);

// Refreshes go under the lock; the fast path reads without it. The tick is stored
// after the time (release) and read first (acquire), so a reader that sees a fresh
// tick also sees the time stored with it.
CLazyCritSect s_cacheLock;
std::atomic<int64_t> s_cachedTime;
std::atomic<uint32_t> s_cachedTick;

constexpr int32_t kCacheMilliseconds = 500;

bool CacheFresh(uint32_t now) {
  if (s_cachedTime.load(std::memory_order_relaxed) == 0) return false;
  uint32_t tick = s_cachedTick.load(std::memory_order_acquire);
  // Signed difference: stays right across the wrap of the tick count.
  return static_cast<int32_t>(now - tick) < kCacheMilliseconds;
}

}  // namespace

int64_t OsGetTimeMicroseconds() { return static_cast<int64_t>(SClockGetMicroseconds()); }

uint64_t OsGetTimeFrequency() { return kFrequency; }

float OsGetTimeSecondsPerTick() { return kSecondsPerTick; }

uint32_t OsGetMilliseconds() { return static_cast<uint32_t>(SClockGetMicroseconds() / 1000u); }

uint32_t OsGetTickCount() { return OsGetMilliseconds(); }

int64_t OsTime(int64_t* out) {
  int64_t now = static_cast<int64_t>(time(nullptr));
  if (out) *out = now;
  return now;
}

int64_t OsGetCachedTime() {
  uint32_t now = OsGetTickCount();
  if (!CacheFresh(now)) {
    s_cacheLock.Enter();
    // Another thread may have refreshed while we waited for the lock.
    if (!CacheFresh(now)) {
      s_cachedTime.store(OsTime(nullptr), std::memory_order_relaxed);
      s_cachedTick.store(now, std::memory_order_release);
    }
    s_cacheLock.Leave();
  }
  return s_cachedTime.load(std::memory_order_relaxed);
}

uint32_t OsFormatTime(char* buffer, uint32_t size, const char* format, int64_t t) {
  if (size == 0) return 0;
  time_t value = static_cast<time_t>(t);
  tm local;
  if (!localtime_r(&value, &local)) {
    buffer[0] = '\0';
    return 0;
  }
  size_t written = strftime(buffer, size, format, &local);
  if (written == 0) buffer[0] = '\0';
  return static_cast<uint32_t>(written);
}

void OsGetDateTimeString(char* buffer, uint32_t size) { OsFormatTime(buffer, size, "%m%d%y_%H%M%S", OsTime(nullptr)); }

void OsGetTimeText(char* buffer, uint32_t size) {
  if (size == 0) return;
  time_t now = time(nullptr);
  char text[64];  // ctime_r needs at least 26
  if (!ctime_r(&now, text)) text[0] = '\0';
  if (char* newline = strchr(text, '\n')) *newline = '\0';
  size_t length = strnlen(text, size - 1);
  memcpy(buffer, text, length);
  buffer[length] = '\0';
}

void OsSleep(uint32_t milliseconds) {
  if (milliseconds == 0) return;
  // nanosleep rather than usleep: milliseconds * 1,000 overflows 32 bits above 71
  // minutes and usleep may refuse a second or more. A signal does not cut it short.
  timespec left;
  left.tv_sec = static_cast<time_t>(milliseconds / 1000u);
  left.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1000000L;
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

int32_t OsGetTimeZoneBias() {
  tzset();
  return static_cast<int32_t>(-timezone / 60);
}
