// Spell visual kits on units: impacts, queued impacts, whole kits, one-shot
// procedures, the emissive sum and the model's tint.
#include "ObjectClasses.h"

void CGUnit_C::ApplyImpactKit(uint32_t, const SpellVisualKitRec*, bool) {}
void CGUnit_C::ImpactOrQueue(CGUnit_C*, uint32_t, CGUnit_C*, const SpellVisualKitRec*, bool) {}
void CGUnit_C::FlushImpacts() {}
void CGUnit_C::FreeImpacts() {}
void CGUnit_C::AddDeferredProcImpact(uint32_t, uint64_t, const SpellVisualKitRec*) {}
void CGUnit_C::FlushDeferredProcImpacts() {}
void CGUnit_C::EndCastVisuals() {}
void CGUnit_C::PlayKit(uint32_t, const SpellVisualKitRec*, bool) {}
void CGUnit_C::PlayKitAnimation(const SpellVisualKitRec*, bool) {}
void CGUnit_C::AttachKitEffect(uint32_t, uint32_t, uint32_t, bool) {}
void CGUnit_C::ApplyKitOneShotProcedures(uint32_t, const SpellVisualKitRec*) {}
void CGUnit_C::AddEmissive(uint8_t, uint8_t, uint8_t) {}
void CGUnit_C::RemoveEmissive(uint8_t, uint8_t, uint8_t) {}
void CGUnit_C::StartColorFade(uint32_t, uint32_t) {}
void CGUnit_C::UpdateColor(uint32_t) {}
bool CGUnit_C::GetSpellVisual(const SpellRec*, int32_t*) const { return false; }
