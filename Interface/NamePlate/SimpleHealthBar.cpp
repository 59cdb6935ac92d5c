/*
 * Keeps a status bar's range and value equal to one unit's maximum and current health. Binding
 * registers a handler for both fields, with the bar as its parameter, and fills the bar at once.
 * Later changes arrive in the static handler, which looks the unit up again by GUID before reading
 * it. The destructor unbinds, so no handler is left holding a destroyed bar.
 */
#include "SimpleHealthBar.h"

#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"

namespace {

// Field indexes count 4-byte words of the whole object, so the unit level's base is taken off to
// give bytes within that level.
uint32_t UnitFieldOffset(uint32_t field) { return field * 4 - ObjectLevelByteBase(LEVEL_UNIT); }

}  // namespace

CGSimpleHealthBar::CGSimpleHealthBar(CSimpleFrame* parent) : CSimpleStatusBar(parent) {}

CGSimpleHealthBar::~CGSimpleHealthBar() { SetUnit(nullptr); }

void CGSimpleHealthBar::SetUnit(CGUnit_C* unit) {
  if (m_unitGUID) {
    for (uint32_t field : {UNIT_FIELD_HEALTH, UNIT_FIELD_MAXHEALTH})
      ClntObjMgrRemoveObjectFieldHandler(m_unitGUID, LEVEL_UNIT, UnitFieldOffset(field), OnUnitFieldChanged, this);
  }
  if (!unit) {
    m_unitGUID = 0;
    return;
  }
  m_unitGUID = unit->m_guid;
  for (uint32_t field : {UNIT_FIELD_HEALTH, UNIT_FIELD_MAXHEALTH})
    ClntObjMgrAddObjectFieldHandler(m_unitGUID, LEVEL_UNIT, UnitFieldOffset(field), 4, OnUnitFieldChanged, this, 0);
  ApplyUnitHealth(unit);
}

int32_t CGSimpleHealthBar::OnUnitFieldChanged(uint64_t guid, uint32_t, uint32_t, const void*, void* param) {
  CGObject_C* object = ClntObjMgrObjectPtr(guid, __FILE__, __LINE__);
  if (object && object->IsA(TYPEMASK_UNIT))
    static_cast<CGSimpleHealthBar*>(param)->ApplyUnitHealth(static_cast<CGUnit_C*>(object));
  return 1;
}

void CGSimpleHealthBar::ApplyUnitHealth(CGUnit_C* unit) {
  // A negative maximum would make an empty range the status bar refuses: the bar
  // then spans nothing.
  int32_t maxHealth = int32_t(unit->m_obj[UNIT_FIELD_MAXHEALTH]);
  SetMinMaxValues(0.0f, maxHealth > 0 ? float(maxHealth) : 0.0f);
  SetValue(float(int32_t(unit->m_obj[UNIT_FIELD_HEALTH])));
}

void CGSimpleHealthBar::SetValue(float value) {
  CSimpleStatusBar::SetValue(value);
  if (!m_autoColor) return;
  // Not above a fifth (a fraction that is not a number among them) is red.
  SetStatusBarColor(GetFillFraction() > 0.2f ? kGreen : kRed);
  // The virtual call above has just cleared the flag; without this the colour would freeze after
  // the first value.
  m_autoColor = 1;
}

void CGSimpleHealthBar::SetStatusBarColor(uint32_t color) {
  CSimpleStatusBar::SetStatusBarColor(color);
  m_autoColor = 0;
}
