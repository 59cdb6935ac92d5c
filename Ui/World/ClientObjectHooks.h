// What the shell does when the object mirror reaches a point of world entry.
//
// Threads: main thread only (the object messages run in the network drain).
#pragma once

#include <cstdint>
// The objects' world entities become the world's map entities: made, placed and
// removed through CWorld; transports move the camera, area effects sound and shake
// it. Installed with the other hooks, before any object is seen.
void ClientObjectWorldHooksInstall();

// Puts back every table and switch that the install set: the modules' defaults again.
void ClientObjectWorldHooksRemove();
