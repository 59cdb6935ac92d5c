// The script methods that describe the auction window's items: the one in the sell
// slot and an entry of a list, as the server listed it. Each answers 1 when a
// remaining time shows, else nil.
#include "AuctionHouse.h"
#include "CGItem_C.h"
#include "FrameScriptApi.h"
#include "ObjectMgrClient.h"
#include "TooltipScriptInternal.h"

int TooltipScript_SetAuctionSellItem(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  const uint64_t guid = AuctionSellItemGUID();
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  if (!object || !object->IsA(TYPEMASK_ITEM)) return FrameScriptApi_PushFlag(L, false);
  const CGItem_C* item = static_cast<const CGItem_C*>(object);
  return FrameScriptApi_PushFlag(
      L, tooltip->BuildItem(int32_t(item->GetEntryID()), guid, guid, false, false, false, false));
}

int TooltipScript_SetAuctionItem(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  if (!FrameScriptApi_IsString(L, 2) || !FrameScriptApi_IsNumber(L, 3))
    FrameScriptApi_Error(L, "Usage: SetAuctionItem(\"type\", index)");
  const double index = FrameScriptApi_ToNumber(L, 3);
  AUCTIONITEMDATA entry;
  if (!(index >= 1.0 && index < 1.0e9) || !AuctionListItem(FrameScriptApi_ToString(L, 2), uint32_t(index) - 1, &entry))
    return FrameScriptApi_PushFlag(L, false);
  tooltip->ClearItemDetails();
  tooltip->m_itemEnchants[0] = int32_t(entry.enchantment);
  tooltip->m_itemCharges = int32_t(entry.charges);
  tooltip->m_itemPropertySeed = int32_t(entry.propertySeed);
  tooltip->m_itemRandomProperty = int32_t(entry.randomProperty);
  return FrameScriptApi_PushFlag(L, tooltip->BuildItem(int32_t(entry.itemEntry), 0, 0, false, false, true, false));
}
