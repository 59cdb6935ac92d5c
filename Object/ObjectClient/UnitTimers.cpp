// The units' timers on the current event context. Its own object, so a test's
// double can take its place at link time.
#include "UnitTimers.h"

#include "Evt/EvtApi.h"

namespace {

int32_t Fired(const EVENT_DATA_TIMER*, uint64_t guid, uintptr_t param) {
  return reinterpret_cast<UNITTIMERFUNC>(param)(guid);
}

}  // namespace

uint32_t UnitTimerAdd(uint32_t delayMs, UNITTIMERFUNC handler, uint64_t guid) {
  return EventAddTimerGuid(delayMs, Fired, guid, reinterpret_cast<uintptr_t>(handler));
}

void UnitTimerKill(uint32_t timerId) {
  EventKillTimer(timerId, reinterpret_cast<const void*>(Fired), "SpellFizzleTimer");
}

float UnitTimerRemainingSeconds(uint32_t timerId) { return EventGetTimerRemaining(timerId); }
