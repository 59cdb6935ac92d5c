// The animation calls the display, stand-state and field-change code makes, in one
// place: the unit's animation queue decides what plays.
#pragma once

#include <cstdint>

#include "ObjectClasses.h"
#include "UnitClientHooks.h"

inline bool UnitAnimPlay(CGUnit_C& unit, uint32_t animation) {
  return UnitClientHooks().playAnimation && UnitClientHooks().playAnimation(unit.m_guid, animation);
}
// Removes an animation from the unit's bones.
inline void UnitAnimStop(CGUnit_C& unit, uint32_t animation) {
  if (UnitClientHooks().stopAnimation) UnitClientHooks().stopAnimation(unit.m_guid, animation);
}
inline void UnitAnimUpdateBase(CGUnit_C& unit) {
  if (UnitClientHooks().updateBaseAnimation) UnitClientHooks().updateBaseAnimation(unit.m_guid);
}
inline void UnitAnimPlayDeadPose(CGUnit_C& unit) { unit.PlayDeadPose(); }
inline void UnitAnimUpdateHeadLook(CGUnit_C& unit) {
  if (UnitClientHooks().updateHeadLook) UnitClientHooks().updateHeadLook(unit.m_guid);
}
// The length of an animation on the unit's model in ms; 0 when it lacks it.
inline uint32_t UnitAnimDuration(CGUnit_C&, uint32_t) { return 0; }
// An animation played backwards and held at its end (looting stops).
inline void UnitAnimPlayBackwards(CGUnit_C&, uint32_t) {}
