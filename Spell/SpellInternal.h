// What the spell code's files share: unit lookups, the caster of a spell, the
// record fields by name and the events the spell code fires.
#pragma once

#include <cstdint>
#include <cstring>

#include "ScriptEventIds.h"

class CGUnit_C;
struct SpellRec;

// The unit with the GUID, or null (none, or not a unit).
CGUnit_C* SpellFindUnit(uint64_t guid);
// A GUID held in two words of the unit's fields.
uint64_t SpellUnitGuidField(const CGUnit_C* unit, uint32_t word);
// The active player; with pet its charmed unit, else its summoned unit.
CGUnit_C* SpellCasterUnit(bool pet);
// The record of a spell id, or null.
const SpellRec* SpellRecord(uint32_t spellId);

// A 32-bit table word that holds a float.
inline float SpellWordFloat(int32_t word) {
  float value;
  memcpy(&value, &word, sizeof(value));
  return value;
}

// Game events the spell code fires (ids of the event table).
