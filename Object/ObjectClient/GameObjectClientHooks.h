// What game objects need of the code above the object layer (models' animations,
// sounds, the game UI, spells and auto-move), as one table of functions the shell
// installs. Every entry may be null: the step it serves is skipped, and a question
// answers "no" (no animation, no row, no spell). Tests install recorders. Main
// thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"

struct GAMEOBJECTCLIENTHOOKS {
  // Models (their animations, events and collision boxes are the objects' model
  // table's): the world view's fade-out of a disappearing object's model.
  void (*worldFrameAddFadeOutObject)(uint64_t guid, uint8_t alpha);
  // The world's object of a map-object kind: a model placed at a position and
  // facing with its sequences, owned by a GUID (null when none is made).
  void* (*worldAddObject)(const char* modelName, const NQuorrel::C3Vector& position, float facing,
                          const char* const* sequenceNames, uint32_t sequenceCount, uint64_t owner);

  // Sounds: a sound entry once at a place, looping emitters (0: none) added,
  // moved and removed, whether an entry exists and whether it loops, and the
  // camera shakes of a SpellEffectCameraShakes row.
  void (*play3DSound)(uint32_t sound, const NQuorrel::C3Vector& position);
  uint32_t (*soundAddEmitter)(uint32_t sound, const NQuorrel::C3Vector& position);
  void (*soundMoveEmitter)(uint32_t emitter, const NQuorrel::C3Vector& position);
  void (*soundRemoveEmitter)(uint32_t emitter);
  bool (*soundEntryGetLooping)(uint32_t sound, bool* looping);
  void (*cameraShake)(int32_t shakesRow, const NQuorrel::C3Vector& position);

  // The game UI: a game error with its optional text and number, the readable
  // text of an object (refresh set: only when it shows that object already) and
  // the object whose text shows, the mailbox, cursor ids by name.
  void (*displayGameError)(uint32_t error, const char* text, int32_t number);
  void (*itemTextSetObject)(uint64_t guid, bool refresh);
  uint64_t (*itemTextGetObject)();
  void (*mailOpenMailbox)(uint64_t guid);
  int32_t (*cursorGetIdByName)(const char* name);

  // Reactions: the level of a faction template toward a unit (7.. hostile..exalted).
  int32_t (*factionTemplateGetReaction)(uint32_t factionTemplate, uint64_t unit);

  // Spells: the active player's spell book by place (0 for an empty place, false
  // past the last); effect 0..2 of a spell (false without a Spell row); a spell's
  // maximum range; casting with an item, and aiming the pending cast at an object.
  bool (*spellBookGetSpell)(uint32_t index, uint32_t* spell);
  bool (*spellGetEffect)(uint32_t spell, uint32_t effect, uint32_t* type, int32_t* misc, int32_t* minPoints);
  float (*spellGetRange)(uint32_t spell);
  bool (*spellCastSpell)(uint32_t spell, uint64_t item);
  void (*spellCastAtObject)(uint64_t guid);

  // The player walking to an object to use it on arrival (false when the setting
  // forbids it).
  bool (*startMoveToGameObject)(uint64_t unit, uint64_t object, float range);
};
// Installs the table (copied); null restores the empty one.
void GameObjectClientSetHooks(const GAMEOBJECTCLIENTHOOKS* hooks);
const GAMEOBJECTCLIENTHOOKS& GameObjectClientHooks();
