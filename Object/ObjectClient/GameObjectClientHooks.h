// What game objects need of the code above the object layer (the world view's fades,
// sounds, the camera, the game UI and spells), as one table of functions the shell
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

  // Spells: the active player's spell book by place (0 for an empty place, false
  // past the last); effect 0..2 of a spell (false without a Spell row); a spell's
  // maximum range; casting with an item, and aiming the pending cast at an object.
  bool (*spellBookGetSpell)(uint32_t index, uint32_t* spell);
  bool (*spellGetEffect)(uint32_t spell, uint32_t effect, uint32_t* type, int32_t* misc, int32_t* minPoints);
  float (*spellGetRange)(uint32_t spell);
  bool (*spellCastSpell)(uint32_t spell, uint64_t item);
  void (*spellCastAtObject)(uint64_t guid);
};
// Installs the table (copied); null restores the empty one.
void GameObjectClientSetHooks(const GAMEOBJECTCLIENTHOOKS* hooks);
const GAMEOBJECTCLIENTHOOKS& GameObjectClientHooks();
