/*
 * Brings a tooltip up to date when data arrives late: a health change moves its status bar, and an
 * object, item or spell-item record makes the tooltip build again. The rebuilds go through
 * SaveFade, the build, CalculateSize and RestoreFade in that order, so the fade state from before
 * the build is put back. Their arguments come from the tooltip's fields and the statics below, so
 * a callback repeats the latest build, which may differ from the one that asked for the record.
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

// The rebuild of an item tooltip once its record arrived.
void RebuildItem(CGTooltip* tooltip, uint64_t itemGUID) {
  const CGTooltip::FadeState fade = tooltip->SaveFade();
  // The final false means not appended, so BuildItem clears the old lines first.
  tooltip->BuildItem(tooltip->m_itemId, 0, itemGUID, s_tooltipItemNameOnly, s_tooltipItemCompanion,
                     tooltip->m_useItemDetails != 0, false);
  tooltip->CalculateSize();
  tooltip->RestoreFade(fade);
}

}  // namespace

int32_t TooltipHealthChanged(uint64_t guid, uint32_t, uint32_t, const void*, void* param) {
  BRASK_VALIDATE(param, "statusbar");
  CSimpleStatusBar* bar = static_cast<CSimpleStatusBar*>(param);
  CGObject_C* unit = ClntObjMgrObjectPtr(guid, __FILE__, __LINE__);
  if (unit && (unit->GetTypeMask() & TYPEMASK_UNIT) == TYPEMASK_UNIT) {
    bar->SetMinMaxValues(0.0f, float(unit->m_obj[UNIT_FIELD_MAXHEALTH]));
    bar->SetValue(float(unit->m_obj[UNIT_FIELD_HEALTH]));
  }
  return 1;
}

int32_t TooltipObjectRecordArrived(uint32_t, const uint64_t*, uintptr_t user, int32_t found) {
  BRASK_VALIDATE(user, "tooltip");
  CGTooltip* tooltip = reinterpret_cast<CGTooltip*>(user);
  // A record may arrive after its tooltip went with the interface.
  if (!found || !TooltipIsLive(tooltip)) return 0;
  const CGTooltip::FadeState fade = tooltip->SaveFade();
  tooltip->BuildObject(tooltip->m_objectGUID);
  tooltip->CalculateSize();
  tooltip->RestoreFade(fade);
  return 0;
}

int32_t TooltipItemRecordArrived(uint32_t, const uint64_t*, uintptr_t user, int32_t found) {
  BRASK_VALIDATE(user, "tooltip");
  CGTooltip* tooltip = reinterpret_cast<CGTooltip*>(user);
  // The pointer travelled through the request as a plain integer, so TooltipIsLive must pass
  // before the first dereference.
  if (!found || !TooltipIsLive(tooltip)) return 0;
  RebuildItem(tooltip, tooltip->m_itemGUID);
  return 0;
}

int32_t TooltipGameTooltipItemArrived(uint32_t, const uint64_t*, uintptr_t itemGUID, int32_t found) {
  // Records that arrive after the interface was unloaded have no tooltip to fill.
  CGTooltip* tooltip = TooltipGetGameTooltip();
  if (!found || !tooltip) return 0;
  RebuildItem(tooltip, uint64_t(itemGUID));
  return 0;
}

int32_t TooltipSpellItemArrived(uint32_t, const uint64_t* requester, uintptr_t spellId, int32_t found) {
  if (!found || !spellId || !requester) return 0;
  // The low half of the requester carries the spell id. A record asked for by an earlier spell
  // stops here, before it can lower the current spell's count.
  if (uint32_t(*requester) != uint32_t(s_tooltipSpellId)) return 0;
  // With 3 records pending, the first two arrivals leave 2 and 1 and return, and the third reaches
  // 0 and rebuilds. A count already at 0 is not decremented, which would wrap it, and the rebuild
  // goes ahead.
  if (s_pendingSpellItems && --s_pendingSpellItems) return 0;
  CGTooltip* tooltip = TooltipGetGameTooltip();
  if (!tooltip) return 0;
  const CGTooltip::FadeState fade = tooltip->SaveFade();
  tooltip->BuildSpell(s_tooltipSpellId, false, 0, false, nullptr);
  tooltip->CalculateSize();
  tooltip->RestoreFade(fade);
  return 0;
}
