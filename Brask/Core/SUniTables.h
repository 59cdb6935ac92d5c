// Byte-to-UTF-16 tables of the 8-bit code pages (generated; see
// Tools/gen_codepages.py). 0xFFFF marks a byte the code page leaves undefined.
#pragma once

#include <cstdint>

extern const uint16_t g_uniWin1252[256];
extern const uint16_t g_uniMacRoman[256];
extern const uint16_t g_uniCP437[256];
