// The unit's steps of the drawing pass: once its model has loaded (the base
// animation, the floating name, the hands' weapons), once the attached models have
// (the weapon trails), and each drawn frame (visited, name plate, talk queue, tint).
#include "Movement.h"
#include "ObjectClasses.h"
#include "UnitAnimationCalls.h"

bool CGUnit_C::CheckModelLoaded() {
  if (!CGObject_C::CheckModelLoaded()) return false;
  UnitAnimUpdateBase(*this);
  if (!m_nameRecord) CreateNameRecord();
  AttachWeapon(0, false);
  AttachWeapon(1, false);
  return true;
}

bool CGUnit_C::CheckModelFullyLoaded() {
  if (!CGObject_C::CheckModelFullyLoaded()) return false;
  CreateMissingWeaponTrails();
  return true;
}

void CGUnit_C::UpdateFrame() {
  m_unitStateFlags |= UNITSTATE_VISITED;
  UpdateNamePlate();
  UpdateTalkQueue();
  UpdateColor(MovementNow());
  CGObject_C::UpdateFrame();
}
