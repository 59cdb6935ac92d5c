// The spell procedures: one handler per procedure type acting on the unit itself.
#include "ObjectClasses.h"

bool SpellProcedureHasHandler(uint32_t) { return false; }
float SpellKitProcParam(const SpellVisualKitRec*, uint32_t, uint32_t) { return 0.0f; }
float SpellEffectDescWeight(const SPELLEFFECTDESC&, uint32_t) { return 1.0f; }
float SpellEffectDescScale(const SPELLEFFECTDESC& desc, uint32_t) { return desc.target; }
void CGUnit_C::StartKitProcedures(int32_t, const SpellVisualKitRec*) {}
void CGUnit_C::StopKitProcedures(int32_t) {}
void CGUnit_C::UpdateKitProcedures(uint32_t) {}
void CGUnit_C::FreeKitProcedures() {}
