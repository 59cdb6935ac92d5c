// Targeting mode as the rest of the interface asks about it: what the pending spell
// may still be given (units, items, game objects, the ground), the area shown on
// the ground and the placement preview's facing; and the spell script functions.
// Targeting mode is on while the pending cast needs a target kind. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

class CGObject_C;

bool SpellIsTargetingActive();
bool SpellTargetingWantsUnit();
bool SpellTargetingWantsFriendly();
bool SpellTargetingWantsPartyOrDead();
bool SpellTargetingWantsFriendlyOrDead();
bool SpellTargetingWantsEnemyOrDead();
bool SpellTargetingWantsDead();
bool SpellTargetingWantsCorpse();
bool SpellTargetingWantsGameObject();
bool SpellTargetingWantsLocation();
bool SpellIsTargetingItem();
bool SpellTargetingWantsString();

// The pending spell while targeting, else 0.
uint32_t SpellGetTargetingSpellId();
bool SpellCanTargetObject(uint64_t guid, bool checkRange);
bool SpellCanTargetCorpse(CGObject_C* corpse);
bool SpellCanTargetGameObject(CGObject_C* object);
bool SpellCanTargetLocation(const NQuorrel::C3Vector& point, bool checkRange);
// Yards.
float SpellGetTargetingRadius();

// The placement preview of a game object while its spell waits for a location (a
// world placement, or null).
void* SpellGetPlacementModel();
// Radians, below 2 pi.
float SpellGetTargetingFacing();
bool SpellTargetingKeepsFacing();
// A quarter turn.
void SpellRotateTargetingFacing();

// SpellIsTargeting, SpellCanTargetUnit, SpellTargetUnit, SpellStopTargeting,
// SpellStopCasting.
void SpellRegisterScriptFunctions();
void SpellUnregisterScriptFunctions();
