// The 3-D world view until the game's own world frame comes: a screen layer under
// the interface (priority 0.5) whose camera stands 8 yards behind and 3 above the
// active player, or the entry position while there is no player. Each paint hands
// the world the frame time and the camera, updates it and draws it, fog first.
// While the view exists the world reaches its camera through WORLDFRAMEHOOKS.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"

class CGObject_C;

// Shows the view at the entry position (facing along +x until a player exists).
void ClientWorldViewEnter(const float position[3]);
void ClientWorldViewLeave();
bool ClientWorldViewIsShown();
// Where the view's camera stands for a followed place and facing.
NQuorrel::C3Vector ClientWorldViewEye(const NQuorrel::C3Vector& followed, float facing);

// The drawing step of one client object the world scene sees in a pass: its model
// is brought up to date (loaded checks, animation, position, the frame's update),
// placed at the object's world matrix relative to the camera and added to the
// scene, with the object's own steps between (OnAnimate, OnTransformApplied,
// OnRendered). A missing, disabled or not yet drawable object, or one without a
// model, is left.
void ObjectRenderCallback(uint32_t pass, uint64_t guid);

// The least of the game's world frame the objects reach.
class CGWorldFrame {
public:
  // Keeps a leaving object's model (a new reference), world matrix and scale and
  // draws it fading from alpha to 0 over 2 seconds, then releases it; nothing for
  // an object without a model or one already fading.
  static void AddFadeOutObject(CGObject_C* object, uint8_t alpha);
  // Each frame's fading models; every one released on leaving the world.
  static void RenderFadeOutObjects();
  static void ClearFadeOutObjects();
  static uint32_t FadeOutCount();
  // A world point in the screen's diagonal units through the last frame's camera,
  // held within 0..0.8 across and 0..0.6 up.
  static NQuorrel::C2Vector WorldToScreen(const NQuorrel::C3Vector& point);
};
