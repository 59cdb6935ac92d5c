#include "ClientSpellHooks.h"

#include "GameUIScriptModules.h"
#include "GameUISpellHooks.h"
#include "ObjectMgrClient.h"
#include "SpellCast.h"
#include "SpellTargeting.h"
#include "SpellValues.h"
#include "SpellVisualDispatch.h"
#include "SpellVisualHooks.h"
#include "UnitClientHooks.h"
#include "UnitCombat.h"
#include "UnitCombatLog.h"
#include "World.h"

namespace {

// The preview is placed at once, like any game object's placement.
void* AddPlacement(const char* model, const NQuorrel::C3Vector& position, float facing) {
  return CWorld::AddObject(model, &position, facing, 0, 0, 0, 1, 0, 0);
}

void ReleasePlacement(void* placement) { CWorld::ReleaseObject(static_cast<CMapBaseObj*>(placement)); }

bool CastFromBook(uint32_t spell) { return SpellCastSpell(spell, nullptr, 0); }

}  // namespace

void ClientSpellHooksInstall() {
  const SPELLWORLDHOOKS world = {AddPlacement, ReleasePlacement};
  SpellSetWorldHooks(&world);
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
  SpellSetWorldHooks(nullptr);
}

void ClientSpellUnitHooks(UNITCLIENTHOOKS* units) {
  // Arrived in range: a selected target's cast starts anew; a target given in
  // targeting mode sends the pending cast.
  units->spellCastSpell = [](uint32_t spell, uint64_t target, uint64_t item) {
    SpellCastSpell(spell, item ? ClntObjMgrFindObject(item) : nullptr, target);
  };
  units->spellStartItemSpell = [](uint32_t spell, uint64_t, uint64_t) { SpellResendPendingCast(spell); };
  // An interrupted cast's visual ended with its channel.
  units->spellVisualCastStop = [](uint64_t guid, uint32_t spell) {
    if (CGObject_C* unit = ClntObjMgrFindObject(guid)) SpellVisualOnCastStop(spell, unit, SPELLVISUAL_STOP_FAILURE, 0);
  };
}
