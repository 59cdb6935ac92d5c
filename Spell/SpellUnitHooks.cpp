#include "SpellUnitHooks.h"

#include "SpellCooldowns.h"
#include "SpellFailure.h"
#include "SpellInternal.h"
#include "SpellTable.h"
#include "SpellValues.h"
#include "UnitSpellHooks.h"

// The cast checks' conditions: 0 stunned, 1 silenced, 2 pacified, 3 fleeing, 4 confused.
static bool UsableWhile(uint32_t spell, uint32_t condition) {
  static bool (*const kTests[])(const SpellRec*) = {SpellUsableWhileStunned, SpellUsableWhileSilenced,
                                                    SpellUsableWhilePacified, SpellUsableWhileFleeing,
                                                    SpellUsableWhileConfused};
  const SpellRec* rec = SpellRecord(spell);
  return rec && condition < sizeof(kTests) / sizeof(kTests[0]) && kTests[condition](rec);
}

void SpellFillUnitHooks(UNITSPELLHOOKS* hooks) {
  hooks->reportCastFailure = [](uint32_t spell, uint32_t code) { SpellReportFailure(spell, code, -1, -1); };
  hooks->spellCooldownRunning = [](uint32_t spell) {
    return SpellGetCooldown(spell, false, nullptr, nullptr, nullptr);
  };
  hooks->itemCooldownRunning = [](uint32_t entry) { return ItemGetCooldown(entry, nullptr, nullptr, nullptr); };
  hooks->spellPowerCost = [](uint32_t spell) { return SpellGetPowerCost(spell, false); };
  hooks->spellUsableWhile = UsableWhile;
  hooks->petTameFailure = SpellShowPetTameFailure;
  hooks->skillLineAbilityByRace = SpellTableGetSkillLineAbility;
  hooks->skillLineAbilityInLine = SpellTableFindSkillLineAbility;
}
