// What the game UI reaches of its map frames (library MapFrames, above it): the
// minimap's frame type, registered once at game start. The map frames install the
// table at start-up (MapFramesInstall); a null entry does nothing. Main thread only.
#pragma once

struct GAMEUIMAPHOOKS {
  void (*registerFrameTypes)();
};

// Installs the table (copied); null restores the empty one.
void GameUIMapSetHooks(const GAMEUIMAPHOOKS* hooks);
const GAMEUIMAPHOOKS& GameUIMaps();
