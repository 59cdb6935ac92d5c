// The spell table: which skill-line ability a spell is for a race and class, made
// into direct lookups when the player enters the world. Per playable race/class
// pair an array indexed by spell id; hash tables of the race/class rows by skill
// line and of the skill-cost rows by cost group.
//
// Built by SpellTableInitialize (world entry), freed by SpellTableShutdown (world
// leave); every lookup answers null or 0 outside that span. Main thread only.
#pragma once

#include <cstdint>

struct SkillLineAbilityRec;
struct SkillRaceClassInfoRec;

// Builds the lookups from the loaded client tables; a second call without
// SpellTableShutdown is the program's own fault (fatal).
void SpellTableInitialize();
void SpellTableShutdown();

// The ability record of the spell for the race and class, or null.
const SkillLineAbilityRec* SpellTableGetSkillLineAbility(uint32_t race, uint32_t classId, uint32_t spellId);
// The first race/class row of the skill line matching race and class, or null.
const SkillRaceClassInfoRec* SpellTableGetSkillRaceClassInfo(uint32_t race, uint32_t classId, uint32_t skillLine);
// The first ability record (table order) of the skill line and spell, or null:
// creatures look their abilities up by their family's skill line.
const SkillLineAbilityRec* SpellTableFindSkillLineAbility(uint32_t skillLine, uint32_t spellId);
// The cost of reaching rank (from 1) in the info's skill line; 0 when there is none.
int32_t SkillRaceClassInfoGetSkillCost(const SkillRaceClassInfoRec* info, uint32_t rank);
// The value in column (0..15) of the info's skill tier row; 0 when there is none.
int32_t SkillRaceClassInfoGetTierValue(const SkillRaceClassInfoRec* info, uint32_t column);
// Whether race and class pass the masks, each first inverted when its flag is set;
// a mask of 0 accepts every value.
bool SkillRaceClassMatches(uint32_t race, uint32_t classId, uint32_t raceMask, uint32_t classMask, bool invertRace,
                           bool invertClass);
