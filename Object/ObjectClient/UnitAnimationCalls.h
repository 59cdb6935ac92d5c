// The animation calls the display, stand-state and field-change code makes, in one
// place: the unit's animation queue decides what plays.
#pragma once

#include <cstdint>

#include "ObjectClasses.h"
#include "ObjectModel.h"

inline bool UnitAnimPlay(CGUnit_C& unit, uint32_t animation) { return unit.PlayAnimation(animation); }
// Removes an animation from the unit's bones.
inline void UnitAnimStop(CGUnit_C& unit, uint32_t animation) { unit.RemoveAnimation(animation); }
inline void UnitAnimUpdateBase(CGUnit_C& unit) { unit.UpdateBaseAnimation(); }
inline void UnitAnimPlayDeadPose(CGUnit_C& unit) { unit.PlayDeadPose(); }
inline void UnitAnimUpdateHeadLook(CGUnit_C& unit) { unit.UpdateHeadLook(); }
// The length of an animation on the unit's character model in ms; 0 when it lacks it.
inline uint32_t UnitAnimDuration(CGUnit_C& unit, uint32_t animation) {
  HMODEL model = unit.IsRiding() ? unit.m_tempCharModel : unit.m_model;
  uint32_t duration = 0;
  if (!model || !ObjectModelGetSequenceDuration(model, animation, &duration)) return 0;
  return duration;
}
// An animation played backwards, so that it ends held at its first frame (looting stops).
inline void UnitAnimPlayBackwards(CGUnit_C& unit, uint32_t animation) {
  unit.PlayAnimation(animation);
  HMODEL model = unit.IsRiding() ? unit.m_tempCharModel : unit.m_model;
  if (model) ObjectModelSetAnimationSpeed(model, -1.0f, false);
}
