#include "GameTime.h"

#include <cmath>
#include <ctime>

#include "Os/OsTime.h"
#include "SErr.h"

namespace {

const float kRealTimeSpeed = 1.0f / 60.0f;
const int32_t kMinutesPerDay = 1440;

int32_t WrapMinute(int32_t m) { return m < 0 ? m + kMinutesPerDay : m % kMinutesPerDay; }

// Date steps need a full date; a clock whose date is "any" keeps it so.
void StepDays(KelTime* t, int32_t days) {
  if (t->HasDate()) t->SetDayNumber(t->GetDayNumber() + days);
}

}  // namespace

GameTime g_gameTime;

GameTime::GameTime() : m_speed(kRealTimeSpeed), m_lastStepTick(OsGetTickCount()) {}

void GameTime::Tick(float seconds) {
  m_gameMinutesThisTick += m_speed * seconds;
  if (m_heldMinutes && m_gameMinutesThisTick >= 1.0f) {
    float whole = std::floor(m_gameMinutesThisTick);
    uint32_t n = whole < float(m_heldMinutes) ? uint32_t(whole) : m_heldMinutes;
    m_heldMinutes -= n;
    m_gameMinutesThisTick -= float(n);
    BRASK_ASSERT(m_gameMinutesThisTick >= 0.0f);
  }
  while (m_gameMinutesThisTick >= 1.0f) {
    m_gameMinutesThisTick -= 1.0f;
    AdvanceMinute();
  }
}

void GameTime::AdvanceMinute() {
  int32_t m = (m_time.GetMinuteOfDay() + 1) % kMinutesPerDay;
  m_time.SetMinuteOfDay(m);
  if (m == 0) StepDays(&m_time, 1);
  FireCallbacks(m);
  m_lastStepTick = OsGetTickCount();
  m_lastStepMinute = m_gameMinutesThisTick + float(m);
}

float GameTime::GetDayFraction() const {
  uint32_t elapsed = OsGetTickCount() - m_lastStepTick;
  float x = float(elapsed) * m_speed * 0.001f + m_lastStepMinute;
  // One subtraction per day passed, bounded: a long stall cannot spin here.
  if (x > float(kMinutesPerDay)) x = std::fmod(x, float(kMinutesPerDay));
  return x * 0.00069444446f;
}

void GameTime::ApplyOffsets(KelTime* t) const {
  if (m_minuteOffset) t->SetMinuteOfDay(WrapMinute(t->GetMinuteOfDay() + m_minuteOffset));
  if (m_dayOffset) StepDays(t, m_dayOffset);
}

void GameTime::SetTime(const KelTime& t) {
  KelTime shifted = t;
  ApplyOffsets(&shifted);
  m_time = shifted;
  // One minute back, so that the step forwards lands on t and fires its callbacks.
  int32_t m = m_time.GetMinuteOfDay();
  if (m == 0) StepDays(&m_time, -1);
  m_time.SetMinuteOfDay((m + kMinutesPerDay - 1) % kMinutesPerDay);
  AdvanceMinute();
}

void GameTime::SyncTime(const KelTime& t) {
  KelTime shifted = t;
  ApplyOffsets(&shifted);
  // The nearer way round the day: 23:59 to 00:00 is one minute on, not 1,439 back.
  int32_t d = shifted.GetMinuteOfDay() - m_time.GetMinuteOfDay();
  d = ((d + 720) % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay - 720;
  if (d > 0) {
    for (int32_t i = 0; i < d; ++i) AdvanceMinute();
    m_time = shifted;
    return;
  }
  const KelTime shown = m_time;
  m_time = shifted;
  if (d < 0) {
    m_heldMinutes += uint32_t(-d);
    m_time.SetMinuteOfDay((m_time.GetMinuteOfDay() - d) % kMinutesPerDay);
    // The shown time stays where the client had it, its date too: a clock held past
    // midnight ahead of the server's shows the new day, not the server's old one.
    m_time.weekday = shown.weekday;
    m_time.monthday = shown.monthday;
    m_time.month = shown.month;
    m_time.year = shown.year;
  }
}

float GameTime::SetSpeed(float speed) {
  float previous = m_speed;
  if (!(speed >= kRealTimeSpeed))
    speed = kRealTimeSpeed;
  else if (speed > 60.0f)
    speed = 60.0f;
  m_speed = speed;
  return previous;
}

void GameTime::SetOffsets(int32_t minutes, int32_t days, bool reapply) {
  if (m_minuteOffset) m_time.SetMinuteOfDay(WrapMinute(m_time.GetMinuteOfDay() - m_minuteOffset));
  m_minuteOffset = minutes;
  if (m_dayOffset) StepDays(&m_time, -m_dayOffset);
  m_dayOffset = days;
  if (reapply) {
    KelTime own = m_time;
    SetTime(own);
  }
}

void GameTime::SetFromLocalClock(bool set) {
  time_t now = time(nullptr);
  struct tm local;
  if (!localtime_r(&now, &local)) return;
  KelTime t;
  t.minute = local.tm_min;
  t.hour = local.tm_hour;
  t.weekday = local.tm_wday;
  t.monthday = local.tm_mday - 1;
  t.month = local.tm_mon;
  t.year = local.tm_year - 100;
  t.flags = 0;
  if (set)
    SetTime(t);
  else
    SyncTime(t);
}

HGAMETIMECALLBACK GameTime::RegisterCallback(const KelTime& time, GAMETIMECALLBACK callback, uint32_t user) {
  BRASK_VALIDATE(callback, "callback");
  if (time.hour < 0 || time.minute < 0) return nullptr;
  uint32_t minute = uint32_t(time.GetMinuteOfDay());
  TIMESTAMPSTRUCT* stamp = m_callbacks.Ptr(minute);
  if (!stamp) stamp = m_callbacks.New(minute);
  GAMETIMECBSTRUCT* record = new GAMETIMECBSTRUCT;
  record->user = user;
  record->callback = callback;
  stamp->callbacks.LinkNode(record, BTPL_LINK_BEFORE, nullptr);
  return HandleFromObject<HGAMETIMECALLBACK>(record);
}

void GameTime::UnregisterCallback(HGAMETIMECALLBACK handle) { HandleRelease(handle); }

void GameTime::ClearCallbacks() {
  while (TIMESTAMPSTRUCT* stamp = m_callbacks.Head()) {
    while (GAMETIMECBSTRUCT* record = stamp->callbacks.Head()) delete record;
    m_callbacks.Delete(stamp);
  }
}

void GameTime::FireCallbacks(int32_t minuteOfDay) {
  TIMESTAMPSTRUCT* stamp = m_callbacks.Ptr(uint32_t(minuteOfDay));
  if (!stamp) return;
  for (GAMETIMECBSTRUCT* record = stamp->callbacks.Head(); record;) {
    // A callback may release its own record: step on before calling.
    GAMETIMECBSTRUCT* next = stamp->callbacks.Next(record);
    BRASK_VALIDATE(record->callback, "curr->callback");
    record->callback(this, record->user);
    record = next;
  }
}
