// What the unit class needs of the code above the object layer, as one table of
// functions that the program's start-up installs, grouped by the module that provides
// them (each providing library fills its own entries). Every entry may be null: the
// unit then skips that step. Tests install recorders. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"

class CGObject_C;
struct CreatureModelDataRec;
struct CreatureSoundDataRec;

struct UNITCLIENTHOOKS {
  // The game UI: its current target, clearing it, the script layer's field watches
  // of a unit, party membership, tutorials.
  uint64_t (*gameUIGetTarget)();
  void (*gameUISetTarget)(uint64_t guid);
  void (*gameUIClearTargetIfGuid)(uint64_t guid);
  void (*scriptEventsWatchUnit)(uint64_t guid, bool watch);
  bool (*partyIsMemberOrSelf)(uint64_t guid);
  void (*triggerTutorial)(uint32_t tutorial);

  // The game sound layer: a sound of the unit's sound record, the model data's
  // sound at the unit, stopping the unit's looping and queued sounds and
  // restarting its loop.
  void (*playUnitSound)(uint64_t guid, const CreatureSoundDataRec* sounds, uint32_t soundType, uint32_t flag,
                        uint32_t value);
  void (*playModelDataSound)(uint64_t guid, const CreatureModelDataRec* modelData);
  void (*stopSounds)(uint64_t guid);
  void (*restartSounds)(uint64_t guid);
  // The unit's sound material (a player's from its armour; else its sound
  // record's, 0 for none).
  uint32_t (*soundMaterial)(uint64_t guid, const CreatureSoundDataRec* sounds);
  // The unit's queued sound alone (of a spell, or -1 for any), and the state of its
  // death sounds dropped when it lives again.
  void (*unitStopSounds)(uint64_t guid, int32_t which);
  void (*unitClearDeathSounds)(uint64_t guid);

  // The active player's reputation: war declared on a faction, and its standing.
  bool (*reputationIsAtWar)(uint32_t faction);
  int32_t (*reputationGetStanding)(uint32_t faction);

  // The active mover's unit left: its heartbeat stops, the camera leaves any
  // transport and GUID 0 becomes the active mover (the unit sends
  // CMSG_SET_ACTIVE_MOVER itself when told so).
  void (*activeMoverCleared)();

  // Unit events of the script layer (the unit's GUID with an event number).
  void (*signalUnitEvent)(uint32_t eventId, uint64_t guid);
  // The one-shot unit effects: play a kind at the unit (4 is the loot sparkle),
  // and remove the loot sparkle.
  void (*unitEffectPlayKind)(uint32_t kind, uint64_t guid);
  void (*unitEffectRemoveKind)(uint64_t guid);
  // Every one-shot effect attached to the unit, and the unit's effects of one spell.
  void (*unitEffectsRemoveAll)(uint64_t guid);
  void (*unitEffectsRemoveSpell)(uint64_t guid, uint32_t spell);
  // The input control brings the active mover in line at a time.
  void (*inputSyncMover)(uint32_t now);

  // Combat: the unit's melee swing stops; its combat visuals end.
  void (*unitCombatStopMelee)(uint64_t guid);
  void (*unitCombatEndVisuals)(uint64_t guid);

  // Spell casting: whether targeting mode waits and the unit it targets, cancelling
  // it (two flag words and a reason), and stopping a running auto-repeat spell.
  bool (*spellTargetingPending)();
  uint64_t (*spellGetTargetingUnit)();
  void (*spellCancelCurrent)(uint32_t flags, uint32_t flags2, uint32_t reason);
  void (*spellCancelAutoRepeat)();
  // The cast visuals: a spell's cast visual on the unit stopped (the cast stop of an
  // ended channel).
  void (*spellVisualCastStop)(uint64_t guid, uint32_t spell);

  // The active player's code: its part of a player's death (feigned too), refreshing
  // the unit it controls, and its death state once it lives again.
  void (*playerOnPlayerDeath)(uint64_t guid);
  void (*playerMaybeUpdateControlledUnit)(uint64_t guid);
  void (*playerResetDeathState)();

  // The world frame: keeping a disappearing object's model to fade it out from an
  // alpha.
  void (*worldFrameAddFadeOutObject)(CGObject_C* object, uint8_t alpha);

  // Water: the splash of a unit wading in or out at a position.
  void (*playWaterSplash)(uint64_t guid, const NQuorrel::C3Vector& position);

  // Auto-move's deferred actions: a game error, interacting with a creature, looting
  // a corpse, casting a spell and an item's spell at a target (with the extra GUID).
  void (*displayGameError)(uint32_t error);
  void (*interactWithUnit)(uint64_t guid);
  void (*lootUnit)(uint64_t guid);
  void (*spellCastSpell)(uint32_t spell, uint64_t target, uint64_t extra);
  void (*spellStartItemSpell)(uint32_t spell, uint64_t target, uint64_t extra);

  // ---- display, riding, stand states and field changes ----
  // The active player's code: its own reaction to a server stand state, and its
  // riding hooks run before mounting and dismounting.
  void (*playerOnStandStateChanged)(uint32_t oldState, uint32_t newState);
  void (*playerOnMount)(uint64_t guid, bool mounting);
  // The active player's code: its level-up, whether it is attacking, stopping the
  // attack.
  void (*playerOnLevelUp)(uint64_t guid);
  bool (*playerIsAttacking)();
  void (*playerStopAttack)();
  // The game UI: whether the player has control, the unit frame showing a unit
  // reloaded, the chat frame's state restored, an interface string as a chat line.
  void (*gameUISetPlayerHasControl)(bool control);
  void (*gameUIRefreshUnitFrame)(uint64_t guid);
  // The active player restored to life: every item it carries is unlocked.
  void (*gameUIUnlockAllItems)();
  void (*chatRestoreState)();
  void (*chatAddGlobalString)(const char* stringName);
  // The portraits: the unit's model, attached models or worn items changed, so
  // its portrait is drawn again once they have loaded.
  void (*portraitMarkDirty)(uint64_t guid);
  // The sheath sound of a hand's item info at a place.
  void (*playSheathSound)(uint64_t itemInfo, bool sheathed, const NQuorrel::C3Vector& position);

  // Model events, footsteps and water. The sound and effect layers: a footstep
  // sound by event tag, a unit's combat event (tag, its number, position, the
  // event's argument), the active player's tread and footstep dust, the breath
  // puff of a kind (GetBreathEffectKind) on a unit riding or not, a footstep splash
  // or terrain effect (effect id, position, facing, scale, kind, mounted).
  void (*playFootstepSound)(uint64_t guid, uint32_t tag);
  void (*unitCombatEvent)(uint64_t guid, uint32_t tag, uint32_t number, const NQuorrel::C3Vector& position,
                          int32_t argument);
  void (*playerTreadEvent)(uint64_t guid);
  void (*playFootstepDust)(uint64_t guid, const NQuorrel::C3Vector& position);
  void (*playBreathEffect)(uint64_t guid, int32_t kind, bool mounted);
  void (*playFootstepSplash)(const NQuorrel::C3Vector& position, float facing, float scale, uint32_t kind,
                             bool mounted);
  void (*playFootstepEffect)(int32_t effect, const NQuorrel::C3Vector& position, float facing, float scale,
                             bool mounted);
  // ---- footstep sounds
  // The sound layer's footstep: the unit's footstep id (its sound row's), the place,
  // the terrain type under it, standing in water, a big unit's step.
  void (*playFootstep)(int32_t footstepId, const NQuorrel::C3Vector& position, int32_t terrainType, bool splash,
                       bool loud);

  // ---- the display frame and breath ----
  // The floating name record anchored at a model's attachment point.
  void (*nameRecordSetAnchor)(void* record, HMODEL model, uint32_t attachment);
  // The unit's two looping sounds moved to its position.
  void (*moveLoopingSounds)(uint64_t guid, const NQuorrel::C3Vector& position);
  // The loading screen: shown, and hidden.
  bool (*loadingScreenShown)();
  void (*loadingScreenHide)();
  // A model option over a list of animations (option 14: the animations a rider's
  // mount moves by).
  void (*modelSetAnimationOption)(HMODEL model, uint32_t option, const uint32_t* animations, uint32_t count);

  // ---- the input control ----
  // The active mover is being replaced: the input control lets the old one go
  // (its started movement ends) before the new one is brought in line.
  void (*inputReleaseMover)(uint32_t now);
};
// Installs the table (copied); null restores the empty one.
void UnitClientSetHooks(const UNITCLIENTHOOKS* hooks);
const UNITCLIENTHOOKS& UnitClientHooks();
