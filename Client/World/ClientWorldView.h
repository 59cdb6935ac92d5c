// The 3-D world view until the game's own world frame comes: a screen layer under
// the interface (priority 0.5) whose camera stands 8 yards behind and 3 above the
// active player, or the entry position while there is no player. Each paint hands
// the world the frame time and the camera, updates it and draws it, fog first.
// While the view exists the world reaches its camera through WORLDFRAMEHOOKS.
//
// Threads: main thread only.
#pragma once

#include "Quorrel/C3Vector.h"

// Shows the view at the entry position (facing along +x until a player exists).
void ClientWorldViewEnter(const float position[3]);
void ClientWorldViewLeave();
bool ClientWorldViewIsShown();
// Where the view's camera stands for a followed place and facing.
NQuorrel::C3Vector ClientWorldViewEye(const NQuorrel::C3Vector& followed, float facing);
