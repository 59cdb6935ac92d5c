// The name plates float in the world frame: their frames are its children while it
// exists. The overlay table that reaches them is ClientUnitOverlayJoins.h's. Main
// thread only.
#pragma once

void ClientNamePlatesInstall();

// Leaves the name plates without a parent frame again.
void ClientNamePlatesRemove();
