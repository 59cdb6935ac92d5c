// What the unit movement files share: unit lookup, life, animations, refusals.
#pragma once

#include <cstdint>

class CGUnit_C;

// Animation ids the movement code plays.
enum : uint32_t {
  ANIM_DEATH = 1,
  ANIM_STOP = 3,
  ANIM_WALK = 4,
  ANIM_RUN = 5,
  ANIM_DEAD = 6,
  ANIM_WALK_BACKWARDS = 13,
  ANIM_JUMP_START = 37,
  ANIM_JUMP_END = 39,
  ANIM_FALL = 40,
  ANIM_MOUNT_SPECIAL = 94,
  ANIM_DROWN = 131,
  ANIM_DROWNED = 132,
  ANIM_SPRINT = 143,
};

// A unit or player by GUID (null for none or another type).
CGUnit_C* UnitFind(uint64_t guid);
bool UnitIsAlive(const CGUnit_C& unit);
void UnitPlay(CGUnit_C& unit, uint32_t animation);
void UnitBaseAnimation(CGUnit_C& unit);
// One "connection.log" line about a refused message of the unit; returns false.
bool UnitRefuse(const CGUnit_C& unit, uint32_t opcode, const char* why);
// An opcode without a body.
void UnitSendBareOpcode(uint32_t opcode);
