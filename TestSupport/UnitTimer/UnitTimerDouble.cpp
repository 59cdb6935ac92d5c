/*
 * Sends the wrapped timer calls to a test's table or to the program's own timers. Once a table is
 * set, none of them reaches the program's timers through here: a null entry gives 0 or does
 * nothing.
 */
#include "UnitTimerDouble.h"

namespace {

UNITTIMERDOUBLE s_double = {};
// Kept apart from the table, since a table of null entries still cuts the program's timers off.
bool s_set = false;

}  // namespace

void UnitTimerDoubleSet(const UNITTIMERDOUBLE* timers) {
  s_double = timers ? *timers : UNITTIMERDOUBLE{};
  s_set = timers != nullptr;
}

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

// PFimE is the handler's type: a pointer to a function taking unsigned long and returning int.
uint32_t __real__Z12UnitTimerAddjPFimEm(uint32_t delayMs, UNITTIMERFUNC handler, uint64_t guid);
void __real__Z13UnitTimerKillj(uint32_t timerId);
float __real__Z25UnitTimerRemainingSecondsj(uint32_t timerId);

uint32_t __wrap__Z12UnitTimerAddjPFimEm(uint32_t delayMs, UNITTIMERFUNC handler, uint64_t guid) {
  if (!s_set) return __real__Z12UnitTimerAddjPFimEm(delayMs, handler, guid);
  return s_double.add ? s_double.add(delayMs, handler, guid) : 0;
}

void __wrap__Z13UnitTimerKillj(uint32_t timerId) {
  if (!s_set)
    __real__Z13UnitTimerKillj(timerId);
  else if (s_double.kill)
    s_double.kill(timerId);
}

float __wrap__Z25UnitTimerRemainingSecondsj(uint32_t timerId) {
  if (!s_set) return __real__Z25UnitTimerRemainingSecondsj(timerId);
  return s_double.remainingSeconds ? s_double.remainingSeconds(timerId) : 0.0f;
}

}  // extern "C"
