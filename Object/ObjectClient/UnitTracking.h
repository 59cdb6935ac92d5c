// Auto-move tracking of the active mover: kinds 0-10 (0, 1 facing a unit; 2 follow;
// 3 melee approach; 4 a point; 5 interaction; 6 a corpse; 7-10 into range), 12 none.
// The module keeps one tracking and the action deferred to the mover's stop;
// CGUnit_C::StartTracking and the StartMove… variants, StopTracking,
// UpdateTracking (each idle pass) and IsAutoMoving work on it. Main thread only.
#pragma once

#include <cstdint>

#define TRACKTYPE_NUMTRACKTYPES 11u
#define TRACKTYPE_NONE 12u

// Game errors of a refused start.
#define GAMEERROR_AUTOFOLLOW_TOO_FAR 283u
#define GAMEERROR_TOOBUSYTOFOLLOW 297u

class CGUnit_C;

uint32_t UnitGetAutoMoveKind();
// The AutoInteract setting (off while it is not registered).
bool UnitIsAutoInteractOn();
// No tracking, no resume delay, no deferred action (world entry).
void UnitTrackingReset();
// Whether the tracking itself is giving the current movement command.
bool UnitTrackingIssuesCommand();
// The unit's tracking ends.
void UnitStopTrackingOf(uint64_t guid, bool face, bool noResumeDelay);
// The unit walks to the game object to use it (false when the setting forbids it).
bool UnitStartMoveToGameObjectOf(uint64_t unit, uint64_t object, float range);
// After the active mover's stop: the first deferred action (loot, cast, item
// spell, game-object use) runs and all are cleared.
void UnitFinishAutoMoveAction(CGUnit_C& unit);
// The current spell was cancelled: a cast approach for it ends.
void UnitOnAutoMoveSpellCancelled(uint32_t spell);
// The pulsing marker at the point the active mover walks to (kinds 4 and 9).
void UnitDrawAutoMoveMarker(const CGUnit_C& unit);
