// The area-trigger check: while the active player is in the world a 100 ms timer
// tests whether the player stands inside one of the current map's trigger spheres
// (the AreaTrigger table, whose rows are in map order) and tells the server once
// per entry (CMSG_AREATRIGGER). Started by PlayerInitialize, stopped by
// PlayerShutdown. Main thread only.
#pragma once

#include <cstdint>

#define AREATRIGGER_CHECK_MS 100u

// Checks the map's triggers; no timer is armed when the map has none.
void PlayerAreaTriggerCheckStart(uint32_t mapId);
void PlayerAreaTriggerCheckStop();
// The timer's tick (re-arms itself). Returns 1.
int32_t AreaTriggerCheck(uint64_t param);

// The trigger last reported (0: none), and whether the timer is armed.
uint32_t PlayerAreaTriggerCurrent();
bool PlayerAreaTriggerCheckRunning();
