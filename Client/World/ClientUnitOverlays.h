// The shell's answers to the units' overlay questions (UNITOVERLAYHOOKS).
// Main thread only.
#pragma once

// Installed with the other object hooks, before any object is seen.
void ClientUnitOverlaysInstall();
