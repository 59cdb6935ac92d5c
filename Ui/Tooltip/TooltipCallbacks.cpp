/*
 * Refreshes tooltips when the data behind them changes or arrives late. A health change updates a
 * status bar directly, while an arrived record makes the tooltip build itself again and then
 * recalculate its size. The tooltip comes either as the callback's user value or from the global
 * game tooltip, and the shared variables hold what a rebuild needs to know. A record that was not
 * found leaves the tooltip as it is.
 */
#include "CGObject_C.h"
#include "CSimpleStatusBar.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "SErr.h"
#include "Tooltip.h"
#include "TooltipInternal.h"

bool s_tooltipItemNameOnly = false;
bool s_tooltipItemCompanion = false;
int32_t s_tooltipSpellId = 0;
uint32_t s_pendingSpellItems = 0;

namespace {

CGTooltip* RequireGameTooltip() {
  CGTooltip* tooltip = TooltipGetGameTooltip();
  BRASK_VALIDATE(tooltip, "tooltip");
  return tooltip;
}

// The rebuild of an item tooltip once its record arrived.
void RebuildItem(CGTooltip* tooltip, uint64_t itemGUID) {
  // The item and the details flag come from the tooltip, but the other two flags are shared, so
  // they must still describe the item being rebuilt.
  tooltip->BuildItem(tooltip->m_itemId, 0, itemGUID, s_tooltipItemNameOnly, s_tooltipItemCompanion,
                     tooltip->m_useItemDetails != 0, false);
  tooltip->CalculateSize();
}

}  // namespace

int32_t TooltipHealthChanged(uint64_t guid, uint32_t, uint32_t, const void*, void* param) {
  BRASK_VALIDATE(param, "statusbar");
  CSimpleStatusBar* bar = static_cast<CSimpleStatusBar*>(param);
  CGObject_C* unit = ClntObjMgrObjectPtr(guid, __FILE__, __LINE__);
  // When the object is gone or is no unit, the bar keeps its last values.
  if (unit && (unit->GetTypeMask() & TYPEMASK_UNIT) == TYPEMASK_UNIT) {
    bar->SetMinMaxValues(0.0f, float(unit->m_obj[UNIT_FIELD_MAXHEALTH]));
    bar->SetValue(float(unit->m_obj[UNIT_FIELD_HEALTH]));
  }
  return 1;
}

int32_t TooltipObjectRecordArrived(uint32_t, const uint64_t*, uintptr_t user, int32_t found) {
  BRASK_VALIDATE(user, "tooltip");
  if (!found) return 0;
  CGTooltip* tooltip = reinterpret_cast<CGTooltip*>(user);
  tooltip->BuildObject(tooltip->m_objectGUID);
  tooltip->CalculateSize();
  return 0;
}

int32_t TooltipItemRecordArrived(uint32_t, const uint64_t*, uintptr_t user, int32_t found) {
  BRASK_VALIDATE(user, "tooltip");
  if (!found) return 0;
  CGTooltip* tooltip = reinterpret_cast<CGTooltip*>(user);
  RebuildItem(tooltip, tooltip->m_itemGUID);
  return 0;
}

// The user value is the item's GUID here, not a tooltip pointer.
int32_t TooltipGameTooltipItemArrived(uint32_t, const uint64_t*, uintptr_t itemGUID, int32_t found) {
  CGTooltip* tooltip = RequireGameTooltip();
  if (!found) return 0;
  RebuildItem(tooltip, uint64_t(itemGUID));
  return 0;
}

int32_t TooltipSpellItemArrived(uint32_t, const uint64_t* requester, uintptr_t spellId, int32_t found) {
  if (!found || !spellId || !requester) return 0;
  // An answer for a spell other than the current one is dropped before it can lower the count.
  if (uint32_t(*requester) != uint32_t(s_tooltipSpellId)) return 0;
  // With 3 pending, the first two arrivals stop here and the third rebuilds; a count already at 0
  // is not lowered, so it cannot wrap.
  if (s_pendingSpellItems && --s_pendingSpellItems) return 0;
  CGTooltip* tooltip = RequireGameTooltip();
  tooltip->BuildSpell(s_tooltipSpellId, false, 0, false, nullptr);
  tooltip->CalculateSize();
  return 0;
}
