// Spell cast preconditions and the unit's known spells.
#include "ObjectClasses.h"

bool GameTimeIsDaytime() { return true; }
bool SpellIsMountSpell(const SpellRec*) { return false; }
bool CGUnit_C::CanCastSpell(const SpellRec*, const CGObject_C*) { return true; }
bool CGUnit_C::IsShapeshifted() const { return false; }
bool CGUnit_C::CheckShapeshiftRequirement(const SpellRec*, uint32_t*) const { return true; }
bool CGUnit_C::MountsAllowedHere() const { return true; }
bool CGUnit_C::HasSpell(uint32_t) const { return false; }
const SkillLineAbilityRec* CGUnit_C::GetSkillLineAbility(uint32_t) const { return nullptr; }
uint32_t CGUnit_C::GetSpellSkillLine(uint32_t) const { return 0; }
bool CGPlayer_C::KnowsSpellOrHigherRank(const CGUnit_C*, uint32_t) { return false; }
