// Spell values and modifiers.
#include "SpellValues.h"

void SpellModifiersClear() {}

int32_t SpellGetCasterLevel(uint32_t, bool) { return 0; }

int32_t SpellGetPowerCost(uint32_t, bool) { return -1; }

int32_t SpellGetLevelScaledValue(uint32_t, bool) { return -1; }

int32_t SpellGetCastTime(uint32_t, bool) { return 0; }

int32_t SpellGetDuration(const SpellRec*, bool, bool) { return 0; }

void SpellGetRange(uint32_t, float* minRange, float* maxRange) { *minRange = *maxRange = 0.0f; }

void SpellGetEffectPointsRange(const SpellRec*, uint32_t, int32_t* minPoints, int32_t* maxPoints, int32_t, bool, bool) {
  *minPoints = *maxPoints = 0;
}

bool SpellGetModifiers(const SpellRec*, int32_t, int32_t*, float*) { return false; }

void SpellApplyModifier(const SpellRec*, int32_t*, int32_t) {}

void SpellApplyModifierFloat(const SpellRec*, float*, int32_t) {}

int32_t SpellOnSetSpellModifier(void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; }

int32_t SpellFindByName(const char*) { return -1; }

int32_t SpellGetPowerDisplayDivisor(int32_t) { return 1; }

bool SpellStartsMeleeAttack(const SpellRec*) { return false; }
bool SpellAppliesAura(const SpellRec*) { return false; }
bool SpellIsAutoRepeat(const SpellRec*) { return false; }
bool SpellUsableWhileStunned(const SpellRec*) { return false; }
bool SpellUsableWhileSilenced(const SpellRec*) { return false; }
bool SpellUsableWhilePacified(const SpellRec*) { return false; }
bool SpellUsableWhileFleeing(const SpellRec*) { return false; }
bool SpellUsableWhileConfused(const SpellRec*) { return false; }
