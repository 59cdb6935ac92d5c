// What the player object needs of the player module and the interface above the
// object layer, as one table of functions that the player module installs at its
// initialisation; tests install recorders. Every entry may be null: the step it
// serves is skipped. Main thread only.
#pragma once

#include <cstdint>

class CGPlayer_C;

struct PLAYERCLIENTHOOKS {
  // The active player's field reactions and the three mirror timers.
  void (*registerActiveFieldHandlers)(CGPlayer_C* player);
  void (*unregisterActiveFieldHandlers)(CGPlayer_C* player);
  void (*stopMirrorTimers)();
  // The game UI enters and leaves the world, and refreshes whether the player lives.
  void (*gameUIEnterWorld)();
  void (*gameUILeaveWorld)();
  void (*gameUIUpdatePlayerAliveState)();
  // The party frames: a player's object is present, or gone.
  void (*partyMemberPresence)(uint64_t guid, bool present);
  // The active player's creation: its voice and sound set, the spell book from the
  // stored spells, the talent display, the stored action buttons, the ghost look
  // (world view and sound layer), then (after the client services' in-world state) a
  // held cinematic (true: one started) or the loading screen: seen through while
  // the player's transport is in view, else hidden.
  void (*chooseVoice)(uint32_t race, uint32_t sex);
  void (*applyStoredSpells)(CGPlayer_C* player);
  void (*refreshTalents)();
  void (*restoreActionButtons)(CGPlayer_C* player);
  void (*setGhostPresentation)(bool ghost);
  bool (*startPendingCinematic)();
  void (*loadingScreenDisable)();
  void (*loadingScreenSetSeeThrough)(bool seeThrough);
  // The active player's part of destruction: its attack ended with both attack
  // timers (unless the manager was made with its create flag), and the item times
  // held for items not yet seen.
  void (*stopAttackTimers)();
  void (*clearItemExpirations)();
  // Texts: a guild's name (null while its record is asked for), the owner text of a
  // pet or minion (false for none), and the guild display and its pending record
  // callbacks.
  const char* (*guildName)(uint32_t guildId, CGPlayer_C* player);
  bool (*ownerText)(uint64_t guid, char* out, uint32_t chars);
  void (*updateGuildDisplay)(CGPlayer_C* player);
  void (*guildCancelCallbacks)(uint32_t guildId, CGPlayer_C* player);
  // Whether the player's own name is drawn (UnitNameRenderOwn), and whether the
  // player's own model is shown.
  bool (*nameRenderOwn)();
  bool (*playerVisible)();
  // Per frame: the active player's deferred spell misses; the idle yawn sent.
  void (*processDeferredSpellMisses)();
  void (*sendIdleEmote)(CGPlayer_C* player);
  // Skills: the spell granting the weapon skill of a weapon sub-class, and the
  // defense skill's spell (0 for none; built on entering the world).
  uint32_t (*weaponSkillSpell)(uint32_t subClass);
  uint32_t (*defenseSkillSpell)();
  // The spell book's spell of a language (0 for none).
  uint32_t (*languageSpell)(uint32_t language);
};
// Installs the table (copied); null restores the empty one.
void PlayerClientSetHooks(const PLAYERCLIENTHOOKS* hooks);
const PLAYERCLIENTHOOKS& PlayerClientHooks();
