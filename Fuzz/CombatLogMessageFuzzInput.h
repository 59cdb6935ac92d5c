// The input form of the combat-log message fuzzer, shared with its seed writer: per
// record a kind selector (an index into the opcodes, or one of the steps after
// them), two unit selectors (into kUnits), a u16 body length and the body. The
// body of a message follows the GUIDs its kind names in front (kGuidsInFront; a
// 32-bit spell id comes before the one GUID of a spell miss).
#pragma once

#include <cstdint>

namespace combatlogfuzz {

const uint64_t kPlayer = 7;
const uint64_t kCreature = 0xF130000000000100ull;
const uint64_t kPet = 0xF140000000000200ull;
const uint64_t kUnits[] = {kPlayer, kCreature, kPet, 0xF130000000000999ull, 0};
const uint32_t kUnitCount = sizeof(kUnits) / sizeof(kUnits[0]);

const uint16_t kOpcodes[] = {588, 469, 499, 606, 608, 468, 462, 585, 586, 587, 589, 590, 609, 633};
const uint8_t kGuidsInFront[] = {2, 2, 2, 2, 2, 2, 1, 1, 1, 2, 2, 2, 2, 1};
const uint32_t kOpcodeCount = sizeof(kOpcodes) / sizeof(kOpcodes[0]);
// The steps: an item record arrives (u32 item id in the body), the held spell-log
// entries are shown, the first unit's death animation plays.
enum : uint32_t { STEP_ITEM_RECORD = kOpcodeCount, STEP_FLUSH, STEP_DEATH, kKindCount };

inline uint8_t OpcodeIndex(uint16_t opcode) {
  for (uint32_t i = 0; i < kOpcodeCount; ++i)
    if (kOpcodes[i] == opcode) return uint8_t(i);
  return 0;
}

}  // namespace combatlogfuzz
