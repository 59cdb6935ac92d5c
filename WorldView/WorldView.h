// The world view's start-up: fills the game UI's world-view table (the
// "WorldFrame" frame type, the camera target) and the tables through which the
// world, the objects and the camera reach the world frame. Main thread only.
#pragma once

void WorldViewInstall();
void WorldViewRemove();

// The world's report of the objects it sees each frame, which draws them through the
// world frame (without one they are drawn but not picked).
struct WORLDMAPOBJHOOKS;
const WORLDMAPOBJHOOKS* WorldViewMapObjHooks();
// The world's questions of the world frame's camera: where it is, which way it looks,
// the engine camera and the player's zone; without a frame the origin, +x, none and
// every place.
struct WORLDFRAMEHOOKS;
const WORLDFRAMEHOOKS* WorldViewFrameHooks();
