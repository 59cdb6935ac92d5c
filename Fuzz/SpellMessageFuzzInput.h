// The input form of the spell message fuzzer, shared with its seed writer: per
// message an opcode selector (an index into kOpcodes), a caster selector (into
// kCasters), a u16 body length and the body. The messages whose body begins with
// the caster get its GUID put in front (twice for the spell start and release:
// source and caster).
#pragma once

#include <cstdint>

namespace spellfuzz {

const uint64_t kPlayer = 7;
const uint64_t kCreature = 0xF130000000000100ull;
const uint64_t kCasters[] = {kPlayer, kCreature, 0xF130000000000999ull};
const uint32_t kCasterCount = sizeof(kCasters) / sizeof(kCasters[0]);
// The spells of the harness's table.
const uint32_t kSpells[] = {133, 134, 135};

// The 18 spell messages.
const uint16_t kOpcodes[] = {302, 303, 304, 305, 310, 306, 176, 307, 476, 479, 369, 480, 311, 312, 494, 497, 612, 613};
const uint32_t kOpcodeCount = sizeof(kOpcodes) / sizeof(kOpcodes[0]);

inline uint8_t OpcodeIndex(uint16_t opcode) {
  for (uint32_t i = 0; i < kOpcodeCount; ++i)
    if (kOpcodes[i] == opcode) return uint8_t(i);
  return 0;
}

// How many copies of the caster's GUID go in front of the body.
inline uint32_t CasterGuids(uint16_t opcode) {
  switch (opcode) {
    case 303:
    case 304: return 2;
    case 305:
    case 480:
    case 494:
    case 497: return 1;
    default: return 0;
  }
}

}  // namespace spellfuzz
