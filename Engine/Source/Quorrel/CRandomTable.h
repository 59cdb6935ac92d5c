// The 64 fixed random words shared by the generator and the coordinate hashes
// (private to CRandom*.cpp).
#pragma once

#include <cstdint>

namespace NQuorrel {

extern const uint32_t s_randomTable[64];

inline uint32_t Rotl(uint32_t v, uint32_t n) { return (v << n) | (v >> ((32 - n) & 31)); }

}  // namespace NQuorrel
