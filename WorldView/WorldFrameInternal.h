// What the world frame's files share: its settings and the follow camera that
// stands in for the game camera.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"

class CVar;
class CGCamera;
class CGObject_C;
class CGWorldFrame;

struct WORLDFRAMECVARS {
  CVar* playerFadeMouseOver = nullptr;
  CVar* playerFadeInRate = nullptr;
  CVar* playerFadeOutRate = nullptr;
  CVar* playerFadeOutAlpha = nullptr;
  CVar* soundListenerAtCharacter = nullptr;
  CVar* ffx = nullptr;
};
extern WORLDFRAMECVARS g_worldFrameCVars;

// The game camera's place as the world sees it (the entry position until the
// camera first follows something) and the engine camera that mirrors it.
struct WORLDFRAMEVIEW {
  HCAMERA camera = nullptr;
  uint64_t target = 0;
  NQuorrel::C3Vector entry;
  NQuorrel::C3Vector position;
  NQuorrel::C3Vector forward = NQuorrel::C3Vector(1.0f, 0.0f, 0.0f);
  NQuorrel::C3Vector lookAt;
};
extern WORLDFRAMEVIEW g_worldFrameView;

// Takes the game camera's position and direction.
void WorldFrameViewUpdate(const CGCamera* camera);
// Sitting down after 5 idle minutes (the check needs a standing player that is not
// auto-moving), logging out after 30 (not while a logout is pending).
void WorldFrameIdleCheck(uint32_t now);
// Tutorial 1 once the input control's last movement is 90 s old (never once flagged).
void WorldFrameMovementTutorial(uint32_t now);
// The world follows the camera target's map entity (none for an object without one).
void WorldFrameSetFocusEntity(const CGObject_C* target);
// The listener at the character (the active mover, else the active player) when
// SoundListenerAtCharacter is on (left where it is without a unit), else at the camera.
void WorldFramePlaceListener();
// The device's projection and view for the game camera and the frame's rectangle.
void WorldFrameSetupProjection(CGWorldFrame* frame);
