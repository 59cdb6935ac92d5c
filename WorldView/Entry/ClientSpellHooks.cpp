/*
 * Connects the spell code to the game interface and the spell visuals by filling tables of
 * function pointers and handing them over. Installing sets the interface's spell entries, then the
 * targeting script functions, then the visuals' hooks; removing clears the same three in reverse
 * order by passing null. Table members that are not assigned stay null.
 */
#include "ClientSpellHooks.h"

#include "GameUIScriptModules.h"
#include "GameUISpellHooks.h"
#include "SpellCast.h"
#include "SpellTargeting.h"
#include "SpellValues.h"
#include "SpellVisualHooks.h"
#include "UnitCombat.h"
#include "UnitCombatLog.h"

namespace {

// Passes 0 as the target, where castSpellAt passes the one its caller chose.
bool CastFromBook(uint32_t spell) { return SpellCastSpell(spell, nullptr, 0); }

}  // namespace

void ClientSpellHooksInstall() {
  GAMEUISPELLHOOKS ui = {};
  ui.castSpell = CastFromBook;
  ui.targetingSpellId = SpellGetTargetingSpellId;
  ui.stopTargetingMode = SpellStopTargetingMode;
  ui.currentCastId = SpellGetCurrentCastId;
  ui.castSpellAt = [](uint32_t spell, uint64_t target) { return SpellCastSpell(spell, nullptr, target); };
  ui.cancelAura = SpellCancelAura;
  ui.autoRepeatSpellId = SpellGetAutoRepeatSpell;
  GameUISpellSetHooks(&ui);
  const GAMEUISCRIPTMODULEFUNCS targeting = {SpellRegisterScriptFunctions, SpellUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_SPELL_TARGETING, &targeting);
  // The cast visuals' cast times, combat log line and weapon hands.
  SPELLVISUALHOOKS visuals = {};
  visuals.spellCastTime = [](uint32_t spell) { return SpellGetCastTime(spell, false); };
  visuals.combatLogSpellStart = CombatLogWriteSpellStart;
  visuals.checkWeaponHand = UnitCombatCheckWeaponHand;
  SpellVisualSetHooks(&visuals);
}

void ClientSpellHooksRemove() {
  SpellVisualSetHooks(nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_SPELL_TARGETING, nullptr);
  GameUISpellSetHooks(nullptr);
}
