// The animation fallback table (the nearest animation a model has), the completed
// bones brought back in line with the body, and the wound and parry reactions.
#include <cstdio>

#include "ConsoleOutput.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "UnitAnimation.h"
#include "UnitAnimationInternal.h"

namespace {

// Finds a substitute when a model lacks an animation, repairs the bones after one completes, and
// picks wound and parry reactions. GetFallbackAnimation walks the table from id to substitute, and
// RequestAnimation plays what it returns. ResyncCompletedBones runs inside OnAnimationComplete
// after the finished bones' words were set to ANIM_STAND, and writes model and words directly,
// past priorities and queue. The reactions go through PlayAnimation and so can lose to a stronger
// animation.
struct FALLBACK {
  uint8_t animation;
  uint8_t substitute;
  bool tested;  // the model is asked again whether it has the substitute
};

// Sorted by animation.
const FALLBACK kFallbacks[] = {
    {3, 0, false},    {8, 0, false},   {9, 8, true},    {10, 9, true},   {17, 16, false}, {18, 17, true},
    {19, 18, true},   {20, 8, true},   {21, 8, true},   {22, 8, true},   {23, 8, true},   {24, 8, true},
    {25, 0, false},   {26, 0, false},  {27, 0, false},  {28, 0, false},  {30, 8, true},   {31, 0, false},
    {32, 16, false},  {33, 32, true},  {36, 8, true},   {39, 0, false},  {40, 0, false},  {51, 52, true},
    {52, 31, true},   {53, 54, true},  {54, 33, true},  {55, 16, false}, {57, 17, true},  {58, 18, true},
    {59, 87, true},   {85, 17, true},  {86, 19, true},  {87, 88, true},  {88, 16, false}, {95, 16, false},
    {107, 16, false}, {117, 87, true}, {118, 57, true}, {119, 4, false}, {120, 0, false}, {124, 52, true},
    {125, 31, true},  {136, 62, true}, {137, 14, true}, {138, 63, true},
};

// Null means the id has no substitute, which ends the walk.
const FALLBACK* FindFallback(uint32_t animation) {
  for (const FALLBACK& row : kFallbacks)
    if (row.animation == animation) return &row;
  return nullptr;
}

// The table has no cycle; a guard still ends a walk that would loop.
const int kLoopGuard = 11;

}  // namespace

uint32_t CGUnit_C::GetFallbackAnimation(HMODEL model, uint32_t animation) const {
  // An unmounted player in its own shape gets the id back without the model being asked; only
  // ANIM_STOP still goes through the table.
  if (IsA(TYPEMASK_PLAYER) && !IsShapeshifted() && int32_t(m_obj[UNIT_FIELD_MOUNTDISPLAYID]) <= 0 &&
      animation != ANIM_STOP)
    return animation;
  uint32_t result = animation;
  // For a model with none of them, 10 leads to 9, then 8, then 0, where the walk stops because row
  // 8 is not tested. A null model has no animation and runs to the end of the chain too.
  for (int pass = 0;; ++pass) {
    if (pass >= kLoopGuard) {
      ObjectClientLogProtocol("animation %u: the fallback walk does not end", animation);
      return animation;
    }
    if (UnitModelHasAnimation(model, result)) break;
    const FALLBACK* row = FindFallback(result);
    // The last id reached is returned even though the model lacks it: 137 leads to 14, which has
    // no row. Whether it plays is left to the play call.
    if (!row) break;
    result = row->substitute;
    if (!row->tested) break;
  }
  if (result != animation &&
      (UnitAnimDebugEntry() == -1 ||
       (UnitAnimDebugEntry() >= 0 && m_obj[OBJECT_FIELD_ENTRY] == uint32_t(UnitAnimDebugEntry()))))
    fprintf(stderr, "**** \"%s\" doesn't have \"%s\", falling back to \"%s\"\n", UnitAnimUnitName(*this),
            GetAnimationName(animation), GetAnimationName(result));
  return result;
}

static const uint32_t kTransition = 2;

// Bit i of bones stands for bone i. True tells the caller that bones were changed here, so that it
// updates the sheath.
bool CGUnit_C::ResyncCompletedBones(uint32_t animation, uint32_t bones) {
  UnitModelRef ref(*this);
  HMODEL model = ref.Get();
  uint32_t spine = UnitAnimBoneObject(ANIMBONE_SPINE);
  bool hasSpine = UnitModelHasObject(model, spine);
  if (UnitModelIsNonLooping(model, animation)) {
    // The completed bones follow the others again.
    if ((bones & 3) == 3 || !hasSpine) return false;
    // Only the lower body ended: the root takes over what the spine still plays, and its pace must
    // then be set for that animation.
    if ((bones & 3) == 1) {
      ObjectModelSetSequenceFromObject(model, spine, kTransition);
      m_currentAnims[ANIMBONE_ROOT] = m_currentAnims[ANIMBONE_SPINE];
      SyncAnimationSpeed();
    } else if (bones & 2) {
      ObjectModelResetObjectAnimation(model, spine, kTransition);
      m_currentAnims[ANIMBONE_SPINE] = m_currentAnims[ANIMBONE_ROOT];
      for (uint32_t arm = ANIMBONE_RIGHT; arm <= ANIMBONE_LEFT; ++arm)
        if (bones & (1u << arm)) m_currentAnims[arm] = m_currentAnims[ANIMBONE_ROOT];
    } else {
      // Only arms ended, so they rejoin the spine, which is still playing its own animation.
      for (uint32_t arm = ANIMBONE_RIGHT; arm <= ANIMBONE_LEFT; ++arm) {
        if (!(bones & (1u << arm))) continue;
        ObjectModelCopyObjectAnimation(model, UnitAnimBoneObject(arm), spine, kTransition);
        m_currentAnims[arm] = m_currentAnims[ANIMBONE_SPINE];
      }
    }
    return true;
  }
  // The completed animation plays again on the completed bones.
  if (!hasSpine) {
    UnitModelPlay(*this, model, animation);
    for (uint32_t& word : m_currentAnims) word = animation;
    SyncAnimationSpeed();
    return true;
  }
  // The id's own bone restarts the loop and the other completed bones are copied from it, which
  // keeps them in step; the bone therefore has to start before the loop below.
  uint32_t own = UnitAnimOwnBone(animation);
  m_currentAnims[own] = animation;
  if (own == ANIMBONE_ROOT) {
    UnitModelPlay(*this, model, animation);
    SyncAnimationSpeed();
  } else {
    UnitModelPlayBone(*this, model, animation, own);
  }
  for (uint32_t i = 0; i < 4; ++i) {
    if (i == own || !(bones & (1u << i))) continue;
    if (i == ANIMBONE_ROOT) {
      ObjectModelSetSequenceFromObject(model, UnitAnimBoneObject(own), 0);
    } else {
      ObjectModelCopyObjectAnimation(model, UnitAnimBoneObject(i), UnitAnimBoneObject(own), 0);
    }
    m_currentAnims[i] = animation;
  }
  return true;
}

void CGUnit_C::PlayWoundAnimation() {
  if (int32_t(m_obj[UNIT_FIELD_HEALTH]) > 0)
    PlayAnimation(IsInCombat() ? ANIM_COMBAT_WOUND : ANIM_STAND_WOUND);
  else
    PlayDeathPose();
}

void CGUnit_C::PlayParryAnimation() {
  if (int32_t(m_obj[UNIT_FIELD_HEALTH]) <= 0) return;
  // The low byte must be 2 and the next byte picks the parry: 0x0502 gives 5, a two-handed parry.
  // Values not listed, such as 2 or 3, play nothing.
  uint64_t info;
  if (!GetWeaponInfo(0, false, &info) || (info & 0xFF) != 2) return;
  switch ((info >> 8) & 0xFF) {
    case 0:
    case 4:
    case 7:
    case 11:
    case 14:
    case 15: PlayAnimation(ANIM_PARRY_1H); break;
    case 1:
    case 5:
    case 8:
    case 12: PlayAnimation(ANIM_PARRY_2H); break;
    case 6:
    case 10:
    case 17: PlayAnimation(ANIM_PARRY_2HL); break;
    default: break;
  }
}

void CGUnit_C::RefreshHeadLook() {
  if (!IsActivePlayer()) UpdateHeadLook();
}

void UnitSetAnimDebugTarget() {
  CGObject_C* player = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  // No active player or no target gives 0, which is stored as well and so replaces an earlier
  // debug target.
  uint64_t target = player && player->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(player)->GetTargetGUID() : 0;
  UnitAnimSetDebugTargetGuid(target);
  CGObject_C* object = target ? ClntObjMgrFindObject(target) : nullptr;
  if (object && object->IsA(TYPEMASK_UNIT))
    ConsoleWriteFormat("Debugging anims for %s", UnitAnimUnitName(*static_cast<CGUnit_C*>(object)));
  else
    ConsoleWriteFormat("No anim debug target");
}
