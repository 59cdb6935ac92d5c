// What the unit movement files share: unit lookup, life, animations, refusals.
#pragma once

#include <cstdint>

#include "UnitAnimation.h"

class CGUnit_C;

// A unit or player by GUID (null for none or another type).
CGUnit_C* UnitFind(uint64_t guid);
bool UnitIsAlive(const CGUnit_C& unit);
void UnitPlay(CGUnit_C& unit, uint32_t animation);
void UnitBaseAnimation(CGUnit_C& unit);
// One "connection.log" line about a refused message of the unit; returns false.
bool UnitRefuse(const CGUnit_C& unit, uint32_t opcode, const char* why);
// An opcode without a body.
void UnitSendBareOpcode(uint32_t opcode);
