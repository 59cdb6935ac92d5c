// Auto-move tracking of the active mover: kinds 0-10 (0, 1 facing a unit; 2 follow;
// 3 melee approach; 4 a point; 5 interaction; 6 a corpse; 7-10 into range), 12 none.
// The module keeps one tracking; CGUnit_C::StartTracking, StopTracking,
// UpdateTracking (each idle pass) and IsAutoMoving work on it. Main thread only.
#pragma once

#include <cstdint>

#define TRACKTYPE_NUMTRACKTYPES 11u
#define TRACKTYPE_NONE 12u

uint32_t UnitGetAutoMoveKind();
// No tracking, no resume delay (world entry).
void UnitTrackingReset();
// Whether the tracking itself is giving the current movement command.
bool UnitTrackingIssuesCommand();
// The unit hooks' entry: the unit's tracking ends.
void UnitStopTrackingOf(uint64_t guid, bool face, bool noResumeDelay);
