// Shared by the unit animation files: the AnimationData rows, the bones' model
// objects, the debug lines and the model handle held for one operation.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectModel.h"
#include "UnitAnimation.h"

// Column 3 and column 4 of an id's row (0 without one). Inline: one request reads
// them several times.
inline const AnimationDataRec* UnitAnimRow(uint32_t animation) {
  return animation <= MAXID_ANIMATIONDATAENUM ? g_animationDataDB.GetRecord(int32_t(animation)) : nullptr;
}
// Null, after reporting the first id refused.
const AnimationDataRec* UnitAnimRefuse(uint32_t animation);
// The row of an id the unit may play: 0..169 and present in the table; null for
// any other id (a server emote or a short table), reported once.
inline const AnimationDataRec* UnitAnimRecord(uint32_t animation) {
  const AnimationDataRec* rec = UnitAnimRow(animation);
  return rec ? rec : UnitAnimRefuse(animation);
}
inline uint32_t UnitAnimFlags(uint32_t animation) {
  const AnimationDataRec* rec = UnitAnimRow(animation);
  return rec ? uint32_t(rec->m_col3) : 0;
}
inline int32_t UnitAnimPriority(uint32_t animation) {
  const AnimationDataRec* rec = UnitAnimRow(animation);
  return rec ? rec->m_col4 : 0;
}
// The bone an id's row names; Sheath and HipSheath belong to the bone playing them.
inline uint32_t UnitAnimOwnBone(uint32_t animation) {
  uint32_t flags = UnitAnimFlags(animation);
  if (flags & ANIMFLAG_BONE_SPINE) return ANIMBONE_SPINE;
  if (flags & ANIMFLAG_BONE_RIGHT) return ANIMBONE_RIGHT;
  if (flags & ANIMFLAG_BONE_LEFT) return ANIMBONE_LEFT;
  return ANIMBONE_ROOT;
}
inline uint32_t UnitAnimBoneOf(uint32_t animation, uint32_t playingBone) {
  if (animation == ANIM_SHEATH || animation == ANIM_HIP_SHEATH) return playingBone;
  return UnitAnimOwnBone(animation);
}

// Whether the unit reports its animation decisions, and one such report.
bool UnitAnimIsDebugUnit(const CGUnit_C& unit);
// One decision's report (its names are looked up only for a debugged unit).
enum UNITANIMDEBUG : uint32_t {
  ANIMDEBUG_PLAYING,
  ANIMDEBUG_PLAYING_ON_BONE,
  ANIMDEBUG_QUEUED_LOWER,
  ANIMDEBUG_INTERRUPTING,
  ANIMDEBUG_QUEUED_HURRY,
};
void UnitAnimDebugReport(const CGUnit_C& unit, UNITANIMDEBUG kind, uint32_t animation, uint32_t playing, uint32_t bone);
// Whether any unit is debugged (an entry or a target is set): every request makes
// reports, so the common case of none is decided inline.
extern bool g_unitAnimDebugOn;
inline void UnitAnimDebug(const CGUnit_C& unit, UNITANIMDEBUG kind, uint32_t animation, uint32_t playing,
                          uint32_t bone) {
  if (g_unitAnimDebugOn) UnitAnimDebugReport(unit, kind, animation, playing, bone);
}
// The unit's name for messages ("" when it has none).
const char* UnitAnimUnitName(const CGUnit_C& unit);
int32_t UnitAnimDebugEntry();
void UnitAnimSetDebugTargetGuid(uint64_t guid);
// A system message (severity, category).
void UnitAnimSysMsg(uint32_t severity, uint32_t category, const char* text);

// The unit's character model (slot 9's: the rider's own while it rides) for one
// operation; the unit holds it meanwhile, so no reference is taken.
class UnitModelRef {
public:
  explicit UnitModelRef(const CGUnit_C& unit)
      : m_model(unit.IsRiding() && unit.m_tempCharModel ? unit.m_tempCharModel : unit.m_model) {}
  HMODEL Get() const { return m_model; }

private:
  HMODEL m_model;
};

// Model questions and calls with the table's null entries answered "no".
inline bool UnitModelHasAnimation(HMODEL model, uint32_t animation) {
  return model && ObjectModelHasAnimation(model, animation);
}
inline bool UnitModelHasObject(HMODEL model, uint32_t objectId) {
  return model && ObjectModelHasObjectId(model, objectId);
}
bool UnitModelIsNonLooping(HMODEL model, uint32_t animation);
void UnitModelSpeed(HMODEL model, uint32_t bone, float speed);
// The unit's callbacks on a model it has not hooked yet.
void UnitModelHookNewModel(CGUnit_C& unit, HMODEL model);
// The unit's callbacks on the model it plays on (once per model); inline, as the
// plays below: every request asks.
inline void UnitModelHookCallbacks(CGUnit_C& unit, HMODEL model) {
  if (model && unit.m_animHookedModels[0] != model && unit.m_animHookedModels[1] != model)
    UnitModelHookNewModel(unit, model);
}
// The unit's plays start a variation (bit 0 clear) in mode 2: the previous
// sequence blends out.
constexpr uint32_t kUnitRequestFlags = 4;
// The whole body plays an animation (sequence, mode 2); true when accepted.
inline bool UnitModelPlay(CGUnit_C& unit, HMODEL model, uint32_t animation) {
  if (!model) return false;
  UnitModelHookCallbacks(unit, model);
  return unit.CGObject_C::PlayAnimation(model, animation, kUnitRequestFlags, nullptr) != 0;
}
inline bool UnitModelPlayBone(CGUnit_C& unit, HMODEL model, uint32_t animation, uint32_t bone) {
  if (!model) return false;
  UnitModelHookCallbacks(unit, model);
  return unit.PlayObjectAnimation(model, animation, UnitAnimBoneObject(bone), kUnitRequestFlags, nullptr) != 0;
}
