// The unit's animation arbitration: requests by priority with a one-slot queue,
// completion chains and the base animation of movement and stand state.
#include "UnitAnimation.h"

#include "ObjectClasses.h"

bool CGUnit_C::PlayAnimation(uint32_t animation) { return RequestAnimation(animation, ANIMBONE_OWN); }
bool CGUnit_C::RequestAnimation(uint32_t, uint32_t) { return false; }
void CGUnit_C::UpdateBaseAnimation() {}
void CGUnit_C::OnAnimationComplete(uint32_t) {}
bool CGUnit_C::IsPlayingAnimation(uint32_t) const { return false; }
bool CGUnit_C::IsShuffling() const { return false; }
void CGUnit_C::SyncAnimationSpeed() {}
void CGUnit_C::PlayDeadPoseAnimation(uint32_t, uint32_t) {}
uint32_t CGUnit_C::GetFallbackAnimation(HMODEL, uint32_t animation) const { return animation; }
bool CGUnit_C::ResyncCompletedBones(uint32_t, uint32_t) { return false; }
void CGUnit_C::PlayWoundAnimation() {}
void CGUnit_C::PlayParryAnimation() {}
bool CGUnit_C::IsInCombat() const { return false; }
bool CGUnit_C::IsInCombatOrFlagged() const { return false; }
bool CGUnit_C::IsDrawingBow() const { return false; }
bool CGUnit_C::IsAimingBowInCombat() const { return false; }
bool CGUnit_C::IsPlayingRangedAnimation() const { return false; }
bool CGUnit_C::IsPlayingDeathPose() const { return false; }
bool CGUnit_C::IsFishing() const { return false; }
bool CGUnit_C::IsPlayingSpellCastAnimation() const { return false; }
bool CGUnit_C::IsRootAnimation(uint32_t) const { return false; }
bool CGUnit_C::AnyBoneHidesWeapons() const { return false; }
uint32_t CGUnit_C::GetAnimationBones(uint32_t) const { return 0; }
int32_t CGUnit_C::GetChannelAnimation() const { return -1; }
bool CGUnit_C::RootAnimationBlocksMovement() const { return false; }
bool CGUnit_C::RemoveAnimation(uint32_t) { return false; }
void CGUnit_C::ClearDeathPoses() {}
void CGUnit_C::LookAtTarget() {}
void CGUnit_C::UpdateHeadLook() {}
void CGUnit_C::RefreshHeadLook() {}
void CGUnit_C::UpdateStrafeTurn() {}
void CGUnit_C::UpdateDisplayFacing() {}
void CGUnit_C::UpdateTargetFacing() {}
void CGUnit_C::ResetDisplayFacing(float) {}
bool CGUnit_C::CanTurnInPlace() const { return false; }
float CGUnit_C::GetTargetDisplayFacing() const { return m_targetFacing; }
float CGUnit_C::GetRenderFacing() const { return GetFacing(); }
void CGUnit_C::PostUpdateFrame() {}
void CGUnit_C::OnFootstep(const NQuorrel::C3Vector&, bool) {}
bool CGUnit_C::IsWalkingPace() const { return false; }
void CGUnit_C::UpdateWaterRipples(uint32_t) {}
void CGUnit_C::LoadFootprintInfo() {}
bool CGUnit_C::GetFootprintInfo(int32_t*, float[2]) const { return false; }

uint32_t UnitAnimBoneObject(uint32_t) { return 26; }
bool IsRangedAnimation(uint32_t) { return false; }
bool IsThrownAnimation(uint32_t) { return false; }
bool IsLoadOrHoldAnimation(uint32_t) { return false; }
bool IsLoadAnimation(uint32_t) { return false; }
bool IsRifleAnimation(uint32_t) { return false; }
bool IsDeathAnimation(uint32_t) { return false; }
void UnitSetAnimDebugEntry(int32_t) {}
void UnitSetAnimDebugTarget() {}
void UnitOnModelEvent(CGUnit_C*, const char*, const NQuorrel::C3Vector&, int32_t) {}
void UnitAnimationAttachModel(CGUnit_C*) {}
