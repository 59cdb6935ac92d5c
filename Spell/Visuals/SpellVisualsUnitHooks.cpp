#include "SpellVisualsUnitHooks.h"

#include "DBClient.h"
#include "FishingLineObject.h"
#include "Lightning.h"
#include "Missiles.h"
#include "ObjectMgrClient.h"
#include "SpellScreenFade.h"
#include "SpellVisualDispatch.h"
#include "UnitClientHooks.h"
#include "UnitEffects.h"
#include "UnitSpellHooks.h"

namespace {

// A standalone effect of a record at a place (no record: nothing).
void PlayEffectAt(int32_t recordId, const NQuorrel::C3Vector& position, float facing, float scale) {
  UnitEffectPlayAt(g_spellVisualEffectNameDB.GetRecord(recordId), position, nullptr, 0, facing, scale);
}

}  // namespace

void SpellVisualsFillUnitHooks(UNITCLIENTHOOKS* hooks) {
  // The hard-coded unit effects (the loot sparkle, level-up, mount, pet loyalty) and
  // the sparkle's end, a unit's effects gone with it, its continuous ones of a spell.
  hooks->unitEffectPlayKind = [](uint32_t kind, uint64_t guid) {
    UnitEffectPlay(kind, guid, nullptr, 0.0f, 1.0f, false);
  };
  hooks->unitEffectRemoveKind = UnitEffectStopLootArt;
  hooks->unitEffectsRemoveAll = UnitEffectsRemoveUnit;
  hooks->unitEffectsRemoveSpell = UnitEffectsRemoveContinuous;
  // An interrupted cast's visual ended with its channel.
  hooks->spellVisualCastStop = [](uint64_t guid, uint32_t spell) {
    if (CGObject_C* unit = ClntObjMgrFindObject(guid)) SpellVisualOnCastStop(spell, unit, SPELLVISUAL_STOP_FAILURE, 0);
  };
  // The breath puffs and the footstep effects are the hard-coded unit effects and the
  // ground's own; a footstep's splash and spray stand in the world where they fell.
  hooks->playBreathEffect = [](uint64_t guid, int32_t kind, bool mounted) {
    UnitEffectPlay(uint32_t(kind), guid, nullptr, 0.0f, 1.0f, mounted);
  };
  hooks->playFootstepSplash = [](const NQuorrel::C3Vector& position, float facing, float scale, uint32_t kind, bool) {
    if (kind > UNITEFFECT_FOOTSTEPWATERWALK) return;
    PlayEffectAt(UnitEffectGetRecordId(int32_t(kind)), position, facing, scale);
  };
  hooks->playFootstepEffect = [](int32_t effect, const NQuorrel::C3Vector& position, float facing, float scale, bool) {
    PlayEffectAt(effect, position, facing, scale);
  };
}

void SpellVisualsFillUnitSpellHooks(UNITSPELLHOOKS* hooks) {
  // A kit's effects on units, from their records.
  hooks->unitEffectAttach = [](uint64_t guid, uint32_t effectId, uint32_t point, uint32_t spell, bool oneShot) {
    UnitEffectAttach(g_spellVisualEffectNameDB.GetRecord(int32_t(effectId)), ClntObjMgrFindObject(guid), point, spell,
                     oneShot, false);
  };
  hooks->spellHandlesImpacts = [](uint32_t spell) { return SpellSkipsImpactKit(g_spellDB.GetRecord(int32_t(spell))); };
  // The cast visuals: fishing lines, lightning chains, the kit's screen fade.
  hooks->fishingLineCreate = [](uint64_t fisher, uint64_t bobber, uint32_t color) -> void* {
    return FishingLineObjectCreate(ClntObjMgrFindObject(fisher), bobber, fisher, color);
  };
  hooks->fishingLineRemove = [](void* line) { FishingLineObjectDestroy(static_cast<FishingLineObject*>(line)); };
  hooks->lightningChainCreate = LightningChainCreate;
  hooks->lightningChainFree = LightningChainStop;
  hooks->procChainImpacts = LightningChainProcImpacts;
  hooks->procVisualColor = [](uint64_t, uint32_t spell, uint32_t color, float ratio) {
    SpellScreenFadeStart(color, ratio, spell);
  };
  hooks->missileLaunch = MissileLaunch;
}
