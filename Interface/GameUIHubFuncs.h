// What the game UI reaches of its hub (library GameUIHub, above it): targets,
// NPC interaction, saved variables, the hub's server messages, cursor contents,
// zone text, unit script functions, the screen fade and cinematics. The hub fills
// the table at start-up (GameUIHubInstall); every entry may be null, and a null
// entry does nothing (or answers 0).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Net/NetClient.h"

struct CMouseEvent;

// What the cursor holds, as world clicks see it.
enum GAMEUICURSORCONTENTS : uint32_t {
  GAMEUI_CURSOR_EMPTY = 0,
  GAMEUI_CURSOR_ITEM = 1,  // an item taken from a bag or slot
  GAMEUI_CURSOR_MONEY = 2,
  GAMEUI_CURSOR_OTHER = 3,  // a spell, an action, a slot reference ...
};

struct GAMEUIHUBFUNCS {
  // ---- Targets, NPC interaction, camera and saved variables
  // Selects guid (0 clears); keepCycle false also drops the nearest-enemy cycle.
  void (*setTarget)(uint64_t guid, bool keepCycle);
  // The selected object, 0 for none.
  uint64_t (*getTarget)();
  // Points the world frame's camera at guid (0 detaches it).
  void (*setCameraTarget)(uint64_t guid);
  // Runs the account's and character's saved-variable files into the interpreter.
  void (*loadSavedVariables)();
  // Writes every registered saved variable back to its file.
  void (*writeSavedVariables)();
  // Forgets the registered saved variables (interface unload).
  void (*clearSavedVariables)();
  // Ends the interaction with the NPC the player is talking to.
  void (*npcInteractionEnd)();
  // What the cursor holds (GAMEUICURSORCONTENTS) and the request to destroy the
  // item it holds: filled by the cursor's contents; without them the cursor's
  // grab state answers and nothing is destroyed.
  uint32_t (*cursorContents)();
  void (*cursorRequestDeleteItem)();

  // ---- Messages, cursor, corpse and zone
  // The handler of the hub's own server messages.
  MESSAGE_HANDLER messageHandler;
  // Clears the zone text and the corpse's release timer at interface load.
  void (*resetZoneAndReleaseTimer)();
  // Resets the corpse state at world entry.
  void (*corpseStateUpdate)();
  // Frees the zone texts at shutdown.
  void (*freeZoneText)();
  // The root frame's button press before any frame hears it; 1 takes it.
  int32_t (*onRootMouseDown)(const CMouseEvent& e);
  // Empties the cursor; unlock also releases what it held.
  void (*cursorClear)(bool unlock);

  // ---- Unit script functions, screen fade and cinematics
  // Registers and unregisters the unit functions with the interpreter.
  void (*registerUnitFunctions)();
  void (*unregisterUnitFunctions)();
  // Fades the screen over seconds, then calls done(param).
  void (*startScreenFade)(float seconds, void (*done)(void*), void* param);
  // Starts the cinematic waiting at world entry.
  void (*cinematicPendingStart)();

  // ---- Outgoing chat and channels
  // The current zone's name (null or empty while unknown) and its area id.
  const char* (*zoneName)();
  int32_t (*zoneAreaId)();
  // The object of the type mask whose name best matches text, 0 for none.
  uint64_t (*findObjectByName)(const char* text, uint32_t typeMask);
};

// Installs the table the game UI calls through (copied; GameUIHubInstall builds it);
// null restores the empty one.
void GameUISetHubFuncs(const GAMEUIHUBFUNCS* funcs);
const GAMEUIHUBFUNCS& GameUIHubFuncs();
