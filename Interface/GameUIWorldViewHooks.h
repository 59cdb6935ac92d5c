// What the game UI reaches of the world view above it: the "WorldFrame" frame
// type (the camera's and the input's script functions fill their own script
// slots), the input control's reset and
// active mover, and the world frame's camera target; and what the world's entry
// and the objects reach through the game UI: the entry position, the leave,
// the fading models of objects that left and the ghost's full-screen effect, light and sky. The world view installs the
// table at start-up; a null entry does nothing. Tests install recorders. Main thread only.
#pragma once

#include <cstdint>

struct GAMEUIWORLDVIEWHOOKS {
  // Registers the world view's frame types with the interface loader.
  void (*registerFrameTypes)();
  void (*inputControlReset)();
  // The player takes or loses control of its mover.
  void (*inputControlSetActiveMover)();
  void (*inputControlClearActiveMover)();
  // The object the world frame's camera follows (0: none).
  void (*setCameraTarget)(uint64_t guid);
  uint64_t (*cameraTarget)();
  // The camera's place before anything is followed; leaving lets every fading model go.
  void (*enterWorld)(const float position[3]);
  void (*leaveWorld)();
  void (*addFadeOutObject)(uint64_t guid, uint8_t alpha);
  // The full-screen ghost effect while the active player is a ghost.
  void (*setGhostEffect)(bool ghost);
  // The ghost's world: the death light and the death clouds' sky; leaving it fades
  // the fog back in from white.
  void (*setGhostWorld)(bool ghost);
};

// Installs the table (copied); null restores the empty one.
void GameUIWorldViewSetHooks(const GAMEUIWORLDVIEWHOOKS* hooks);
const GAMEUIWORLDVIEWHOOKS& GameUIWorldView();
