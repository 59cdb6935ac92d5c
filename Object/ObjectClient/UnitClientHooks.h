// What the unit class needs of the code above the object layer (the game UI, the
// game sound layer) and of the unit code not built yet (reactions, the active
// mover's heartbeat and camera), as one table of functions that the shell installs.
// Every entry may be null: the unit then skips that step. Tests install recorders.
// Main thread only.
#pragma once

#include <cstdint>

struct CreatureModelDataRec;
struct CreatureSoundDataRec;

struct UNITCLIENTHOOKS {
  // The game UI: its current target, clearing it, game events without arguments,
  // the script layer's field watches of a unit, party membership, tutorials.
  uint64_t (*gameUIGetTarget)();
  void (*gameUISetTarget)(uint64_t guid);
  void (*gameUIClearTargetIfGuid)(uint64_t guid);
  void (*signalEvent)(uint32_t eventId);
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
  // The material of a sound record (0 for none).
  uint32_t (*soundMaterial)(const CreatureSoundDataRec* sounds);

  // Reactions: level 0..7 of a toward b, whether a may attack b, PvP state.
  int32_t (*getReaction)(uint64_t a, uint64_t b);
  bool (*canAttack)(uint64_t a, uint64_t b);
  bool (*isPvPFlagged)(uint64_t guid);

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
  // The input control brings the active mover in line at a time.
  void (*inputSyncMover)(uint32_t now);
};
void UnitSetClientHooks(const UNITCLIENTHOOKS* hooks);
const UNITCLIENTHOOKS& UnitClientHooks();

// The event timers the unit uses (the current event context's by default; tests
// install their own).
typedef int32_t (*UNITTIMERFUNC)(uint64_t guid);
struct UNITTIMERPROCS {
  uint32_t (*add)(uint32_t delayMs, UNITTIMERFUNC handler, uint64_t guid);
  void (*kill)(uint32_t timerId);
  float (*remainingSeconds)(uint32_t timerId);
};
void UnitSetTimerProcs(const UNITTIMERPROCS* procs);
