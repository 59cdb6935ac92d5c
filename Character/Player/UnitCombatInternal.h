// Unit lookups and weapon reads shared by the melee files.
#pragma once

#include <cstdint>

class CGObject_C;
class CGUnit_C;
struct UNITCOMBATWEAPON;

// A message handler's units, under the object manager's dereference rule; null
// for 0, an absent object or one that is not a unit.
CGUnit_C* UnitCombatUnitPtr(uint64_t guid);
// The unit of an object already looked up; null for none or one that is not a unit.
CGUnit_C* UnitCombatAsUnit(CGObject_C* object);
// The other units a swing names, found directly (no dereference rule).
CGUnit_C* UnitCombatFindUnit(uint64_t guid);
// The item a hand (0 main, 1 off, 2 ranged) shows, as its class, subclass and
// inventory type; false for an empty hand.
bool UnitCombatHandItem(const CGUnit_C& unit, uint32_t hand, UNITCOMBATWEAPON* out);
