// The unit's steps of the drawing pass: once its model has loaded (the base
// animation, the floating name, the worn items and the hands' weapons), once the attached models have
// (the weapon trails), and each drawn frame (visited, name plate, blood, talk
// queue, tint, the active player's walk-to marker); the collision box a model gives
// the unit's movement.
#include <cmath>
#include <cstdio>

#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectModel.h"
#include "Services/SysMsg/SysMsg.h"
#include "UnitAnimationCalls.h"
#include "UnitTracking.h"

bool CGUnit_C::CheckModelLoaded() {
  if (!CGObject_C::CheckModelLoaded()) return false;
  UnitAnimUpdateBase(*this);
  if (!IsRiding()) SetCollisionBox(m_model, GetModelFileName());
  if (!m_nameRecord) CreateNameRecord();
  OnTargetChanged();
  RefreshEquipmentDisplay();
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
  ExpireBloodSplats(MovementNow());
  UpdateTalkQueue();
  UpdateColor(MovementNow());
  CGObject_C::UpdateFrame();
  if (IsActivePlayer()) UnitDrawAutoMoveMarker(*this);
}

void CGUnit_C::SetCollisionBox(HMODEL model, const char* name) {
  NQuorrel::CAaBox box(NQuorrel::C3Vector(0, 0, 0), NQuorrel::C3Vector(0, 0, 0));
  if (model) ObjectModelGetCollisionBounds(model, &box);
  float scale = GetScale();
  if (MovementSetCollisionBox(m_move, box.min, box.max, scale)) return;
  char text[128];
  if (std::fabs(scale) >= 1.0f / 1048576.0f)
    snprintf(text, sizeof(text), "NOCOLLISIONBOX|%.100s", name ? name : "");
  else
    snprintf(text, sizeof(text), "ZEROSCALEUNIT|%d|%.64s", int32_t(uint32_t(m_guid)), GetName() ? GetName() : "");
  SysMsgAdd(text, SYSMSG_WARNING, SYSMSG_CAT_WORLD);
}
