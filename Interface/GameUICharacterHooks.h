// What the game UI reaches of the character window's model frames (libraries
// CharacterPanels and GuildPanels, above it): their frame types "PlayerModel" and
// "TabardModel", registered with the game's frame types at start-up. Each library
// fills its own entry from its install function; a null entry does nothing.
// Main thread only.
#pragma once

struct GAMEUICHARACTERHOOKS {
  void (*registerFrameTypes)();
  void (*registerTabardFrameTypes)();
};

// Installs the table (copied); null restores the empty one.
void GameUICharacterSetHooks(const GAMEUICHARACTERHOOKS* hooks);
const GAMEUICHARACTERHOOKS& GameUICharacter();
