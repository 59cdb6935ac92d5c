// Targeting mode's questions and the spell script functions.
#include "SpellTargeting.h"

bool SpellIsTargetingActive() { return false; }
bool SpellTargetingWantsUnit() { return false; }
bool SpellTargetingWantsFriendly() { return false; }
bool SpellTargetingWantsPartyOrDead() { return false; }
bool SpellTargetingWantsFriendlyOrDead() { return false; }
bool SpellTargetingWantsEnemyOrDead() { return false; }
bool SpellTargetingWantsDead() { return false; }
bool SpellTargetingWantsCorpse() { return false; }
bool SpellTargetingWantsGameObject() { return false; }
bool SpellTargetingWantsLocation() { return false; }
bool SpellIsTargetingItem() { return false; }
bool SpellTargetingWantsString() { return false; }
uint32_t SpellGetTargetingSpellId() { return 0; }
bool SpellCanTargetObject(uint64_t, bool) { return false; }
bool SpellCanTargetCorpse(CGObject_C*) { return false; }
bool SpellCanTargetGameObject(CGObject_C*) { return false; }
bool SpellCanTargetLocation(const NQuorrel::C3Vector&, bool) { return false; }
float SpellGetTargetingRadius() { return 0.0f; }
void* SpellGetPlacementModel() { return nullptr; }
float SpellGetTargetingFacing() { return 0.0f; }
bool SpellTargetingKeepsFacing() { return false; }
void SpellRotateTargetingFacing() {}
void SpellRegisterScriptFunctions() {}
void SpellUnregisterScriptFunctions() {}
