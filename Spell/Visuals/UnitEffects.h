// Effect models of units and of places in the world: the effects a kit attaches to
// a unit at one of its attach indices, the standalone effects placed at world
// positions (capped by maxOneShotUnitEffects, the nearest to the camera's subject
// giving way), the twelve hard-coded effects by number, the effect models' events
// (hit reactions, sounds) and the preloading of a spell's models. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Base/Status.h"
#include "ObjectModel.h"
#include "Quorrel/C3Vector.h"
#include "UnitSpellVisuals.h"

using NQuorrel::C3Vector;

class CGObject_C;
struct SpellVisualEffectNameRec;

// The model's attachment slots.
#define NUM_ATTACH_SLOTS 36u

// The hard-coded effects, found by their rows' names at initialisation.
enum {
  UNITEFFECT_FOOTSTEPWATERRUN = 0,
  UNITEFFECT_FOOTSTEPWATERWALK = 1,
  UNITEFFECT_BREATHUNDERWATER = 2,
  UNITEFFECT_BREATHCOLD = 3,
  UNITEFFECT_LOOTART = 4,
  UNITEFFECT_LEVELUP = 5,
  UNITEFFECT_MOUNTPOOF = 6,
  UNITEFFECT_INEBRIATEDBUBBLES = 7,
  UNITEFFECT_PETLOYALTYUPBASE = 8,
  UNITEFFECT_PETLOYALTYUPHEAD = 9,
  UNITEFFECT_PETLOYALTYDOWNBASE = 10,
  UNITEFFECT_PETLOYALTYDOWNHEAD = 11,
  UNITEFFECT_NUMEFFECTS = 12,
};

// The placeholder model of an effect without a file name.
#define UNITEFFECT_PLACEHOLDER_MODEL "GimmeTheVarlCube"

// What the effects need of the camera above: the object it follows (0: none) and
// its own position (false: no camera). Null entries answer "none".
struct UNITEFFECTHOOKS {
  uint64_t (*cameraTarget)();
  bool (*cameraPosition)(C3Vector* position);
};
// Installs the table (copied); null restores the empty one.
void UnitEffectsSetHooks(const UNITEFFECTHOOKS* hooks);

// World entry: binds the hard-coded effects (a missing row is fatal) and registers
// maxOneShotUnitEffects. World leave: every missile and standalone effect goes.
void UnitEffectsInitialize();
void UnitEffectsReleaseLists();

// The model attachment id of an attach index (0..11; 4 is -1, the world position).
int32_t UnitEffectGetAttachmentId(uint32_t attachIndex);
// The record id of a hard-coded effect (0..11).
int32_t UnitEffectGetRecordId(int32_t effectNumber);

// Attaches a record's effect to a unit's model (its mount's unless useOwnModel);
// index 4 places it in the world at the unit instead.
void UnitEffectAttach(const SpellVisualEffectNameRec* record, CGObject_C* unit, uint32_t attachIndex,
                      uint32_t parameter, bool oneShot, bool useOwnModel);
// A standalone effect at a position, facing radians about the vertical, scaled;
// targets (may be null) are the units its "$HIT" events react on.
void UnitEffectPlayAt(const SpellVisualEffectNameRec* record, const C3Vector& position, const uint64_t* targets,
                      uint32_t targetCount, float facing, float scale);
// A record on an object: standalone at the position (the object's when null) for
// attach index 4, attached one-shot otherwise.
void UnitEffectPlayRecord(uint32_t recordId, uint64_t objectGuid, const C3Vector* position, float facing, float scale,
                          bool useOwnModel);
// A hard-coded effect by number.
void UnitEffectPlay(uint32_t effectNumber, uint64_t objectGuid, const C3Vector* position, float facing, float scale,
                    bool useOwnModel);
void UnitEffectPlayLootArt(uint64_t objectGuid);
void UnitEffectStopLootArt(uint64_t unitGuid);
// Every effect attached to the unit; its continuous (not one-shot) effects of one
// parameter (a spell).
void UnitEffectsRemoveUnit(uint64_t unitGuid);
void UnitEffectsRemoveContinuous(uint64_t unitGuid, uint32_t parameter);

// The world's frame has been drawn: the effects asked to end before any frame drew
// them (their spell started and stopped, or their sequence passed, within one long
// frame) end now, so that every effect is seen for at least one frame.
void UnitEffectsEndFrame();

// The effect file name to load: the name, or the placeholder when it is empty.
void UnitEffectGetModelFileName(const char* fileName, CGObject_C* object, char* buffer, uint32_t bufferChars);
// An effect model (a new reference) playing animation 0, with the event callback
// and its user value when one is given; load problems go to the system messages.
HMODEL UnitEffectCreateModel(const char* fileName, ModelEvent eventCallback, void* userValue);
HMODEL SpellVisualEffectNameCreateModel(const SpellVisualEffectNameRec* record);
// The record's model in the world at a point and facing; the world's entity.
void* SpellVisualEffectNameAddToWorld(const SpellVisualEffectNameRec* record, const C3Vector& point, float facing);

// A model event's sound: the sound whose id follows the event's key, as a 3-D sound
// at a point; an empty text plays nothing. The area effects' "$SND" events play
// through it too.
void UnitEffectPlayEventSound(const char* text, const C3Vector& point);

// Creating and releasing the models at once leaves them in the model cache.
void UnitEffectPreloadName(uint32_t recordId, CStatus* status);
void UnitEffectPreloadKit(uint32_t kitId, CStatus* status);
void SpellVisualPreloadSpell(uint32_t spellId);

// The live standalone effects.
uint32_t UnitEffectStandaloneCount();
