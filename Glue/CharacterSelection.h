// The character list of the current realm as the server sent it, the selection,
// the selected character and its pet as models in the character screen's scene,
// and the script functions of the character screen. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "ClientServices/ClientConnection.h"

#define MAX_CHARACTERS_PER_REALM 10u

struct CharacterComponent;

struct CharacterSelectionDisplay {
  CHARACTER_INFO info;
  // Made when the character is first shown and kept for later selections; the
  // component holds the character's model.
  CharacterComponent* component = nullptr;
  HMODEL petModel = nullptr;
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
  // Clamps to the list (0 outside it), shows the character, fires
  // UPDATE_SELECTED_CHARACTER.
  static void Select(int32_t index);
  // Frees every entry's component and pet model and empties the list.
  static void ClearList();
  // Releases what stands at the scene's character and pet points.
  static void DetachScene();
  static uint32_t Count();
  // The entry, null outside the list.
  static CharacterSelectionDisplay* Entry(int32_t index);
  static int32_t SelectionIndex();
  // The scene: the model of the frame the scripts named, null without one.
  static HMODEL SceneModel();

  // The selected character's model, pose, equipment and pet, placed in the scene.
  static void DisplaySelected();
  // Per frame: the selected character's textures and its idle animations.
  static void UpdateScene();
  // The millisecond clock of the idle animations (null: the system's tick count).
  static void SetClock(uint32_t (*clock)());

  static void RegisterScriptFunctions();
  static void UnregisterScriptFunctions();

private:
  // The scene's start (exhaustion ids, the random state, the sleep model) and end.
  static void StartScene();
  static void StopScene();
  static void FreeEntry(CharacterSelectionDisplay* entry);
};
