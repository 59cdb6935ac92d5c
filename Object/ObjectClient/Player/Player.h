// The player module: the active player's own messages, field reactions and the
// module-wide state they keep. Lives between the shell's enter-world and leave-world
// steps: PlayerInitialize then PlayerClientInitialize on entry, PlayerClientShutdown
// then PlayerShutdown on leaving. Main thread only.
#pragma once

#include <cstdint>

void PlayerInitialize();
void PlayerShutdown();
void PlayerClientInitialize();
void PlayerClientShutdown();
