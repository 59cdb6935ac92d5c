// Aura and channel visuals: each aura slot's state kit and the channelled spell's kit.
#include "ObjectClasses.h"

bool SpellRecHasFlags404(const SpellRec*) { return false; }
void CGUnit_C::StartAuraVisual(uint32_t) {}
void CGUnit_C::ChangeAuraVisual(uint32_t, uint32_t) {}
void CGUnit_C::StartAllAuraVisuals() {}
void CGUnit_C::StartChannelVisual() {}
void CGUnit_C::OnChannelChanged(uint32_t) {}
void CGUnit_C::SetChannelTargets(uint32_t, const uint64_t*, uint32_t) {}
void CGUnit_C::PlayPendingImpact() {}
