// What the game UI reaches of its panels (library Panels, above it): the panels'
// frame types (registered once at game start) and their enter- and leave-world
// steps (each window's script functions fill its own script slot). The panels install the table at start-up
// (PanelsInstall); a null entry does nothing. Tests install recorders.
// Main thread only.
#pragma once

struct GAMEUIPANELHOOKS {
  void (*registerFrameTypes)();
  // Resets the panels' per-world state; closes their windows and drops it.
  void (*enterWorld)();
  void (*leaveWorld)();
};

// Installs the table (copied); null restores the empty one.
void GameUIPanelSetHooks(const GAMEUIPANELHOOKS* hooks);
const GAMEUIPANELHOOKS& GameUIPanels();
