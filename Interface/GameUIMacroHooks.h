// What the game UI and its hub reach of the macros (library UIMacros, above them):
// the interface load's reset and read of the stored macros, the unload's release,
// and the three questions other modules ask of a macro by its id. The macros fill
// the table at start-up (UIMacrosInstall); every entry may be null: a null load or
// free does nothing, a null run runs nothing, a null name answers null and a null
// icon path leaves the buffer empty.
//
// Main thread only.
#pragma once

#include <cstdint>

struct GAMEUIMACROHOOKS {
  // Resets the counts and asks the account data for the stored macros.
  void (*load)();
  // Deletes every macro (the interface unloads).
  void (*free)();
  // Runs the macro's lines as chat lines; nothing for an unknown id.
  void (*run)(int32_t id);
  // The macro's name, or null when no macro has the id.
  const char* (*name)(int32_t id);
  // "Interface\Icons\<icon>" into buffer, or an empty buffer when no macro has the id.
  void (*iconPath)(int32_t id, char* buffer, uint32_t size);
};

// Installs the table (copied); null restores the empty one.
void GameUIMacroSetHooks(const GAMEUIMACROHOOKS* hooks);
const GAMEUIMACROHOOKS& GameUIMacros();
// The icon path through the table: always terminated, empty without a macro.
void GameUIMacroIconPath(int32_t id, char* buffer, uint32_t size);
