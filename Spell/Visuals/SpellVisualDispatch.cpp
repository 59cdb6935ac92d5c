#include "SpellVisualDispatch.h"

#include "ObjectClasses.h"

void SpellVisualOnCastStart(uint32_t spell, const SPELLVISUALTARGETS*, CGObject_C* caster, uint32_t castTimeMs) {
  if (!caster || !caster->IsA(TYPEMASK_UNIT)) return;
  static_cast<CGUnit_C*>(caster)->StartCastTimer(spell, castTimeMs);
}

void SpellVisualOnCastStop(uint32_t spell, CGObject_C* caster, uint32_t kind, uint32_t) {
  if (!caster || !caster->IsA(TYPEMASK_UNIT)) return;
  static_cast<CGUnit_C*>(caster)->EndCastTimer(spell, kind);
}

void SpellVisualOnCastGoHits(const SpellRec*, const SPELLVISUALTARGETS*, CGUnit_C*, const uint64_t*, uint32_t, uint32_t,
                             uint32_t, uint32_t) {}
void SpellVisualOnCastGoMisses(const SpellRec*, const SPELLVISUALTARGETS*, CGUnit_C*, const uint64_t*, uint8_t*,
                               uint32_t, uint32_t, uint32_t, uint32_t) {}
void SpellVisualOnCastGo(uint32_t, const SPELLVISUALTARGETS*, CGObject_C*, const uint64_t*, uint32_t, bool, bool) {}
void SpellVisualLaunchMissiles(CGUnit_C*, const SpellRec*, const int32_t*, uint32_t, uint32_t,
                               const SPELLVISUALTARGETS*, const uint64_t*, uint32_t, const uint8_t*) {}
void SpellVisualPlayCameraShakes(int32_t, const NQuorrel::C3Vector&) {}
bool SpellSkipsImpactKit(const SpellRec*) { return false; }
bool SpellHasOnlyAuraEffects(const SpellRec*) { return false; }
