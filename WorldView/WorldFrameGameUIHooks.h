// The world frame's entries of the game interface's world table (GameUIServices.h):
// a cinematic's flight, in which the world frame's camera follows the camera of the
// cinematic's model and the interface hears when its sequence has played. Main
// thread only.
#pragma once

struct GAMEUIWORLDHOOKS;

void WorldFrameFillGameUIWorldHooks(GAMEUIWORLDHOOKS* hooks);
