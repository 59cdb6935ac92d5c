// Voice macros and error speech: the short shouts a script asks for with
// PlayVocalCategory (announced to the server, heard when it relays them) and the
// character's spoken complaint of a failed action, more annoyed when the same
// failure repeats. Both come from client tables by race and sex and play in OS
// category 1, which admits one line at a time. Main thread only.
#pragma once

#include <cstdint>

enum : uint32_t {
  NUM_VOCAL_CATEGORIES = 12,  // a name outside them gives this index
  NUM_VOCAL_SEXES = 3,
  NUM_ERROR_SPEECH_CODES = 68,
};

// The index of a category name (any case), or NUM_VOCAL_CATEGORIES.
uint32_t VocalCategoryFromName(const char* name);

// Builds the macro table and registers PlayVocalCategory; the shutdown frees and
// unregisters them.
void VoiceMacrosInitialize();
void VoiceMacrosShutdown();
// Builds the macro table alone (from SoundCharacterMacroLines; bad rows skipped).
void VoiceMacrosBuildTable();
// The file of the active player's line of a category: -1 without one.
int32_t VoiceMacrosPickFile(uint32_t category);
// The number of recorded files of a player's line of a category (0 without one).
uint32_t VoiceMacrosFileCount(uint64_t player, uint32_t category);
// Plays a relayed line at the speaking player; false when nothing started.
bool VoiceMacrosPlay(uint64_t player, uint32_t category, int32_t fileIndex);

// Rebuilds the error lines of a race (both sexes) and resets the repeat state.
void SoundInterfaceLoadVocalErrorSounds(uint32_t race, uint32_t sex);
void SoundInterfacePlayErrorSpeech(uint32_t sex, uint32_t code);
