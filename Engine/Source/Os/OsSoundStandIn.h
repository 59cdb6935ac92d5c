// STAND-IN until the OS sound layer exists: the sound layer's CPU load in percent,
// always 0. Replace this file by the sound layer's header when it lands.
#pragma once

#include <cstdint>

inline int32_t OsSoundGetCPUUsage() { return 0; }
