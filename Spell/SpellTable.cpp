// Skill-line abilities by race and class.
#include "SpellTable.h"

void SpellTableInitialize() {}

void SpellTableShutdown() {}

const SkillLineAbilityRec* SpellTableGetSkillLineAbility(uint32_t, uint32_t, uint32_t) { return nullptr; }

const SkillRaceClassInfoRec* SpellTableGetSkillRaceClassInfo(uint32_t, uint32_t, uint32_t) { return nullptr; }

const SkillLineAbilityRec* SpellTableFindSkillLineAbility(uint32_t, uint32_t) { return nullptr; }

int32_t SkillRaceClassInfoGetSkillCost(const SkillRaceClassInfoRec*, uint32_t) { return 0; }

int32_t SkillRaceClassInfoGetTierValue(const SkillRaceClassInfoRec*, uint32_t) { return 0; }

bool SkillRaceClassMatches(uint32_t, uint32_t, uint32_t, uint32_t, bool, bool) { return false; }
