// Constant tables of the software floating point (private to CUnreal*.cpp).
#pragma once

#include <cstdint>

namespace NUnrealTables {

// Quarter wave: entry i is sin(pi/2 * i / 1024) * 2^31, the last 0x7FFFFFFF.
extern const uint32_t s_sine[1025];
// Entry i is acos(i / 1024) * 2^29 for i < 1024.
extern const uint32_t s_acos[1025];
// For |x| above 0.99414, with r = bits(1.0) - bits(|x|), c = leading zeros of r
// (15..31) and k = 7 - the three bits after r's highest set bit: entry
// 8 * (c - 15) + k is acos(1 - (2 - k / 8) * 2^(7 - c)) * 2^34 (saturated): the top
// of r's interval, the next entry its bottom. Entry 136 is the bottom of the last one.
extern const uint32_t s_acosNearOne[137];

}  // namespace NUnrealTables
