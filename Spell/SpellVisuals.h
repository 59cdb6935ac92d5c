// The cast visuals of units as far as the spell code drives them: a cast start
// gives the caster its cast (and fizzle timer) for the cast time, a cast stop ends
// the cast of that spell. The kits, missiles and impacts of the visual dispatch
// are played by the unit code. Main thread only.
#pragma once

#include <cstdint>

class CGObject_C;
struct SpellCastTargets;

// Nothing for a null caster or one that is not a unit.
void SpellVisualOnCastStart(uint32_t spell, const SpellCastTargets* targets, CGObject_C* caster, uint32_t castTimeMs);
// kind: 0 a result, 1 a cancel, 2 a failure (reason its code).
void SpellVisualOnCastStop(uint32_t spell, CGObject_C* caster, uint32_t kind, uint32_t reason);
