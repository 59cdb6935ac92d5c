/*
 * Both handlers check the type mask before the downcast, then pass the spell to the unit's cast
 * timer; the targets and the stop reason go unused.
 */
#include "SpellVisuals.h"

#include "ObjectClasses.h"

void SpellVisualOnCastStart(uint32_t spell, const SpellCastTargets*, CGObject_C* caster, uint32_t castTimeMs) {
  if (!caster || !caster->IsA(TYPEMASK_UNIT)) return;
  static_cast<CGUnit_C*>(caster)->StartCastTimer(spell, castTimeMs);
}

void SpellVisualOnCastStop(uint32_t spell, CGObject_C* caster, uint32_t kind, uint32_t) {
  if (!caster || !caster->IsA(TYPEMASK_UNIT)) return;
  static_cast<CGUnit_C*>(caster)->EndCastTimer(spell, kind);
}
