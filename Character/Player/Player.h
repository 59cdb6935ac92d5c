// The player module: the active player's own messages, field reactions and the
// module-wide state they keep. Lives between the shell's enter-world and leave-world
// steps: PlayerInitialize then PlayerClientInitialize on entry, PlayerClientShutdown
// then PlayerShutdown on leaving. Main thread only.
#pragma once

#include <cstdint>

#define PLAYER_PROFICIENCY_CLASSES 16u

// Registers the messages, resets the module state, registers the variables
// "CombatModeMaxDistance", "UnitNameRenderOwn" and "guildMemberNotify".
void PlayerInitialize();
// Removes the messages and kills the attack timers.
void PlayerShutdown();
// Builds the weapon-skill spells and installs the per-type player field handlers.
void PlayerClientInitialize();
// Empties the module's lists and removes the per-type field handlers.
void PlayerClientShutdown();

// The sub-class mask the player may use of an item class (0 for class 16 or more).
uint32_t PlayerGetItemProficiency(uint32_t itemClass);
// "UnitNameRenderOwn" and "guildMemberNotify" (false outside the world).
bool PlayerNameRenderOwn();
bool PlayerGuildMemberNotify();
// The offered resurrection: its player (0: none) and whether accepting brings sickness.
uint64_t PlayerGetResurrectOffer();
bool PlayerResurrectHasSickness();
void PlayerClearResurrectOffer();
// The spell that teaches the skill of a weapon sub-class (0: none), and the defense skill's.
uint32_t PlayerGetWeaponSkillSpell(uint32_t subClass);
uint32_t PlayerGetDefenseSkillSpell();
