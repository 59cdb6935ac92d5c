// The input form of the melee message fuzzer, shared with its seed writer: per
// record a kind selector (an index into kKinds: an opcode, or a model event of the
// first named unit), two unit selectors (into kUnits), a u16 body length and the
// body after the GUIDs the kind names (a swing's 32-bit hit flags come first).
#pragma once

#include <cstdint>

namespace combatfuzz {

const uint64_t kPlayer = 7;
const uint64_t kCreature = 0xF130000000000100ull;
const uint64_t kUnits[] = {kPlayer, kCreature, 0xF130000000000999ull, 0};
const uint32_t kUnitCount = sizeof(kUnits) / sizeof(kUnits[0]);

// The nine melee opcodes, then the model's combat events.
const uint16_t kOpcodes[] = {321, 322, 323, 324, 325, 326, 327, 328, 506};
const uint32_t kOpcodeCount = sizeof(kOpcodes) / sizeof(kOpcodes[0]);
const char* const kEvents[] = {"$CAH", "$AH0", "$AH3", "$CPP", "$CSS", "$DTH", "$BWP"};
const uint32_t kEventCount = sizeof(kEvents) / sizeof(kEvents[0]);
const uint32_t kKindCount = kOpcodeCount + kEventCount;

inline uint8_t OpcodeIndex(uint16_t opcode) {
  for (uint32_t i = 0; i < kOpcodeCount; ++i)
    if (kOpcodes[i] == opcode) return uint8_t(i);
  return 0;
}

}  // namespace combatfuzz
