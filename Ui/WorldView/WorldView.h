// The world view's start-up: fills the game UI's world-view table (the
// "WorldFrame" frame type, the camera target) and the tables through which the
// world, the objects and the camera reach the world frame. Main thread only.
#pragma once

void WorldViewInstall();
void WorldViewRemove();
