// What the game UI reaches of its panels (library Panels, above it): the panels'
// script functions, registered after the interface's own on every load and
// removed on every unload, and their enter- and leave-world steps. The panels install the table at start-up
// (PanelsInstall); a null entry does nothing. Tests install recorders.
// Main thread only.
#pragma once

struct GAMEUIPANELHOOKS {
  void (*registerScriptFunctions)();
  void (*unregisterScriptFunctions)();
  // Resets the panels' per-world state; closes their windows and drops it.
  void (*enterWorld)();
  void (*leaveWorld)();
};

// Installs the table (copied); null restores the empty one.
void GameUIPanelSetHooks(const GAMEUIPANELHOOKS* hooks);
const GAMEUIPANELHOOKS& GameUIPanels();
