// What the unit's spell visuals and cast checks need of the spell, sound, camera,
// world and player code above the object layer: one table the shell installs
// (Client/App/ClientUnitTables.cpp). Every entry may be null: the step is then
// skipped (no effect model, no sound), a question answers "no" (no cooldown, no
// cost, not known). Tests install recorders. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "UnitSpellVisuals.h"

struct SkillLineAbilityRec;

struct UNITSPELLHOOKS {
  // Effects: a one-shot unit effect at an effect attachment point.
  void (*unitEffectAttach)(uint64_t guid, uint32_t effectId, uint32_t point, uint32_t spell, bool oneShot);
  // A kit's sound at the unit for a spell: a looping sound entry of a continuous
  // kit becomes the unit's spell loop, any other plays once. Its camera shakes (a
  // SpellEffectCameraShakes row) felt from a position.
  void (*playKitSound)(uint64_t guid, uint32_t sound, uint32_t spell, bool continuous);
  void (*cameraShakes)(int32_t shakesRow, const NQuorrel::C3Vector& position);
  // The combat log's notice of an aura gained or lost in an aura slot, and the
  // active player's camera effect (an aura of kind 76's value; 0 resets it).
  void (*auraNotice)(uint64_t guid, uint32_t spell, bool gained, uint32_t slot);
  void (*setCameraEffect)(uint32_t effect);
  // The spell-visual code: whether a spell's visual replays its impact after a
  // display change, and whether it handles its impacts itself.
  bool (*spellReplaysImpact)(uint32_t spell);
  bool (*spellHandlesImpacts)(uint32_t spell);
  // Procedure effects: a fishing line to an object, its removal; a lightning chain
  // (returns a handle) and its release; the frozen animation's clock.
  void* (*fishingLineCreate)(uint64_t guid, uint64_t target, uint32_t color);
  void (*fishingLineRemove)(void* line);
  void* (*lightningChainCreate)(uint64_t guid, uint32_t spell, const uint64_t* targets, uint32_t count, uint32_t a,
                                uint32_t b, bool c);
  void (*lightningChainFree)(void* chain);
  // One-shot procedures the spell-visual code plays: a lightning chain over the
  // deferred proc impacts' victims (its SpellChainEffects row and object count), a
  // spell's coloured visual with a value.
  void (*procChainImpacts)(uint64_t guid, uint32_t spell, uint8_t a, uint8_t b, const DEFERREDPROCIMPACT* impacts,
                           uint32_t count);
  void (*procVisualColor)(uint64_t guid, uint32_t spell, uint32_t color, float value);

  // Cast checks: the failure report, cooldowns, the cost, the usable-while
  // predicates (condition 0 stunned, 1 silenced, 2 pacified, 3 fleeing, 4
  // confused), a game error with a text, the pet-taming message.
  void (*reportCastFailure)(uint32_t spell, uint32_t code);
  bool (*spellCooldownRunning)(uint32_t spell);
  bool (*itemCooldownRunning)(uint32_t entry);
  int32_t (*spellPowerCost)(uint32_t spell);
  bool (*spellUsableWhile)(uint32_t spell, uint32_t condition);
  void (*displayGameError)(uint32_t error, const char* text);
  void (*petTameFailure)(uint32_t reason);
  // Known spells: the active player's, its pet's (and the pet's GUID).
  bool (*activePlayerKnowsSpell)(uint32_t spell);
  uint64_t (*activePetGuid)();
  bool (*petKnowsSpell)(uint32_t spell);
  // The spell-visual code: a missile launched from the caster with the model the
  // caster keeps ready for its ranged weapon (may be null); a cast visual ended.
  void (*missileLaunch)(const MISSILESTRUCT* missile, HMODEL prepared);
  void (*castVisualEnd)(void* visual);
  // Skill-line abilities: by race, class and spell; within one skill line.
  const SkillLineAbilityRec* (*skillLineAbilityByRace)(uint32_t race, uint32_t classId, uint32_t spell);
  const SkillLineAbilityRec* (*skillLineAbilityInLine)(uint32_t skillLine, uint32_t spell);
};
// Installs the table (copied); null restores the empty one.
void UnitSpellSetHooks(const UNITSPELLHOOKS* hooks);
const UNITSPELLHOOKS& UnitSpellHooks();
