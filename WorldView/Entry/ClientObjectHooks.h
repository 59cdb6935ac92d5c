// The object mirror's tables over the world: the objects' entities become the world's
// map entities (made, placed and removed through CWorld), transports move the camera,
// a ship's crossing shows the loading screen, and area effects sound and shake the
// camera. Installed with the other tables at start-up, before any object is seen.
//
// Threads: main thread only (the object messages run in the network drain).
#pragma once

void ClientObjectWorldHooksInstall();

// Puts back every table and switch that the install set: the modules' defaults again.
void ClientObjectWorldHooksRemove();
