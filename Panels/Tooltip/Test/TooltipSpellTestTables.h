// The spell tooltip tests' client tables (written once per process) and the global
// strings that echo their keys and arguments.
#pragma once

#include <cstdint>

// Spell ids of the fixture.
enum : int32_t {
  kEffectProbe = 1,  // its effect 0 kind (or aura) is set by each test
  kTriggered = 2,    // "Spark"
  kRanged = 3,       // effect 0 school damage, school 0, attribute bit 1
  kFire = 4,         // school 2, cast time row 1 (1.5 s), range row 2 (30 yards)
  kLongCast = 5,     // cast time row 2 (90 s), 5 minute recast
  kPassive = 6,      // passive, 30 s recast
  kRage = 7,         // rage cost 150
  kReagents = 8,     // reagents: item 50 once, item 51 twice
};
// Talent 1 (tab 1 "Fire Tab", tier 1): ranks kTriggered, kRanged, kFire, kLongCast,
// kPassive; it needs rank 1 of talent 2 (kRage). Talent 3 teaches kFire (flag 1).
enum : int32_t { kTalent = 1, kPrerequisite = 2, kTaught = 3, kTalentTab = 1 };

void TooltipSpellTestLoadTables();
extern const char* const kTooltipSpellStrings;
