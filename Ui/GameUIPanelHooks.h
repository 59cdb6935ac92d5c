// What the game UI reaches of its panels (library Panels, above it): the panels'
// script functions, registered after the interface's own on every load and
// removed on every unload, and their leave-world step. The panels install the table at start-up
// (PanelsInstall); a null entry does nothing. Tests install recorders.
// Main thread only.
#pragma once

struct GAMEUIPANELHOOKS {
  void (*registerScriptFunctions)();
  void (*unregisterScriptFunctions)();
  // Closes the panels' windows and drops their per-world state.
  void (*leaveWorld)();
};

// Installs the table (copied); null restores the empty one.
void GameUIPanelSetHooks(const GAMEUIPANELHOOKS* hooks);
const GAMEUIPANELHOOKS& GameUIPanels();
