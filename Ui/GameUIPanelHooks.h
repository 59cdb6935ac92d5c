// What the game UI reaches of its panels (library Panels, above it): the panels'
// frame types, registered once at game start (each window's life-cycle hooks fill its
// module slot, its script functions its script slot). The panels install the table at
// start-up (PanelsInstall); a null entry does nothing. Tests install recorders.
// Main thread only.
#pragma once

struct GAMEUIPANELHOOKS {
  void (*registerFrameTypes)();
};

// Installs the table (copied); null restores the empty one.
void GameUIPanelSetHooks(const GAMEUIPANELHOOKS* hooks);
const GAMEUIPANELHOOKS& GameUIPanels();
