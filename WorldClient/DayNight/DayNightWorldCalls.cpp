// The table of world calls the day and night makes.
#include "DayNightWorldCalls.h"

namespace {

DAYNIGHTWORLDCALLS s_calls = {};

}  // namespace

void DayNightSetWorldCalls(const DAYNIGHTWORLDCALLS* calls) { s_calls = calls ? *calls : DAYNIGHTWORLDCALLS{}; }

const DAYNIGHTWORLDCALLS& DayNightWorldCalls() { return s_calls; }
