/*
 * Keeps one time value, 0 until the first set.
 */
#include "GameUIRest.h"

namespace {

int64_t s_restStart;

}  // namespace

void GameUISetRestStart(int64_t calendarSeconds) { s_restStart = calendarSeconds; }

int64_t GameUIGetRestStart() { return s_restStart; }
