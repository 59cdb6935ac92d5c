// The input form of the movement message fuzzer, shared with its seed writer: per
// message an opcode selector (an index into kOpcodes), a mover selector (into
// kMovers), a u16 body length and the body after the mover's GUID.
#pragma once

#include <cstdint>

namespace movefuzz {

const uint64_t kPlayer = 7;
const uint64_t kCreature = 0xF130000000000100ull;
const uint64_t kMovers[] = {kPlayer, kCreature, 0xF130000000000999ull};
const uint32_t kMoverCount = sizeof(kMovers) / sizeof(kMovers[0]);

// Every opcode the unit code handles.
const uint16_t kOpcodes[] = {181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 197, 199,
                             202, 203, 205, 207, 209, 211, 213, 216, 217, 218, 219, 221, 222, 223, 224, 226, 228,
                             230, 232, 234, 235, 236, 237, 239, 240, 241, 242, 243, 245, 314, 368, 607};
const uint32_t kOpcodeCount = sizeof(kOpcodes) / sizeof(kOpcodes[0]);

// Index of an opcode in kOpcodes (0 when absent).
inline uint8_t OpcodeIndex(uint16_t opcode) {
  for (uint32_t i = 0; i < kOpcodeCount; ++i)
    if (kOpcodes[i] == opcode) return uint8_t(i);
  return 0;
}

// Every message but the active mover's own two starts with the mover's GUID.
inline bool NamesMover(uint16_t opcode) { return opcode != 224 && opcode != 237; }

}  // namespace movefuzz
