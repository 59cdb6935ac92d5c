// The video options the world reads: "farclip" (the far clip distance), "horizonfarclip"
// (how far the far terrain reaches) and "shadowLevel" (terrain shadow maps at full or
// half size, read when the world starts). Registered once the device exists.
#pragma once

#include <cstdint>

void WorldRegisterVideoOptions();
// The registered values (the defaults before the registration).
float WorldVideoFarClip();
int32_t WorldVideoShadowLevel();
