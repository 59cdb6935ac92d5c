// The character list of the current realm as the server sent it, the selection,
// and the script functions of the character screen. The models of the selected
// character and its pet need the model and character-appearance libraries, which
// this build does not have: an entry keeps its record and its items-dirty flag,
// and the display steps are left out. Main thread only.
#pragma once

#include <cstdint>

#include "ClientServices/ClientConnection.h"

#define MAX_CHARACTERS_PER_REALM 10u

struct CharacterSelectionDisplay {
  CHARACTER_INFO info;
  uint8_t itemsDirty = 1;  // equipment to apply when next shown
};

class CharacterSelection {
public:
  // From the glue interface's load and unload.
  static void Initialize();
  static void Shutdown();
  // The services' list arrived: copies at most MAX_CHARACTERS_PER_REALM entries,
  // restores the last selection from the registry, fires CHARACTER_LIST_UPDATE.
  static void CharacterListReceived();
  // Clamps to the list (0 outside it), fires UPDATE_SELECTED_CHARACTER.
  static void Select(int32_t index);
  static void ClearList();
  static void DetachScene();
  static uint32_t Count();
  // The entry, null outside the list.
  static CharacterSelectionDisplay* Entry(int32_t index);
  static int32_t SelectionIndex();

  static void RegisterScriptFunctions();
  static void UnregisterScriptFunctions();
};
