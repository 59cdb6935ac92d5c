// The unit's model events (footsteps, swings, releases, breath), its footstep
// effects and the ripples it makes in water.
#include "ObjectClasses.h"
#include "UnitAnimation.h"

void CGUnit_C::OnFootstep(const NQuorrel::C3Vector&, bool) {}
bool CGUnit_C::IsWalkingPace() const { return false; }
void CGUnit_C::UpdateWaterRipples(uint32_t) {}
void CGUnit_C::LoadFootprintInfo() {}
bool CGUnit_C::GetFootprintInfo(int32_t*, float[2]) const { return false; }
void UnitOnModelEvent(CGUnit_C*, const char*, const NQuorrel::C3Vector&, int32_t) {}
