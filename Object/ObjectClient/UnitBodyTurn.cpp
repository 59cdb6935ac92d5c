// The unit's head look, strafe turn and the facing its model shows.
#include "ObjectClasses.h"
#include "UnitAnimation.h"

void CGUnit_C::LookAtTarget() {}
void CGUnit_C::UpdateHeadLook() {}
void CGUnit_C::UpdateStrafeTurn() {}
void CGUnit_C::UpdateDisplayFacing() {}
void CGUnit_C::UpdateTargetFacing() {}
void CGUnit_C::ResetDisplayFacing(float) {}
bool CGUnit_C::CanTurnInPlace() const { return false; }
float CGUnit_C::GetTargetDisplayFacing() const { return m_targetFacing; }
float CGUnit_C::GetRenderFacing() const { return GetFacing(); }
void CGUnit_C::PostUpdateFrame() {}
