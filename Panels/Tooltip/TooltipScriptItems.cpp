// The script methods that describe an item the player carries: an inventory slot of
// a player, a slot of a bag.
#include "CGBag_C.h"
#include "CGItem_C.h"
#include "CGObject_C.h"
#include "DBServerRecords.h"
#include "FrameScriptApi.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "ScriptEvents.h"
#include "SpellCooldowns.h"
#include "TooltipScriptInternal.h"

namespace {

constexpr uint32_t kItemFlagWrapped = 0x00080000u;
// Bags 1..4 sit in the player's bag slots, 5..10 in the bank's.
constexpr uint32_t kBags = 10;
constexpr uint32_t kCarriedBags = 4;

int64_t Index0(lua_State* L, int index) {
  return int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, index))) - 1;
}

// Inventory slots scripts may name: equipment and bags, bank and its bags.
bool InventorySlot(int64_t slot) {
  return (slot >= 0 && slot <= int64_t(INVSLOT_BAGLAST)) ||
         (slot >= int64_t(BANKSLOT_FIRST) && slot <= int64_t(BANKBAG_LAST));
}

uint32_t Remaining(uint32_t start, uint32_t duration) {
  int64_t left = int64_t(start) + int64_t(duration) - int64_t(OsGetTickCount());
  return left > 0 ? uint32_t(left) : 0;
}

// Builds the item of requester's slot: without details when its record says it has
// charges but none are left; otherwise with its cooldown when one runs. True when
// the tooltip shows a remaining time.
bool BuildCarried(CGTooltip* tooltip, CGItem_C* item, uint64_t requester, bool nameOnly, bool wrapDetails) {
  int32_t entry = int32_t(item->GetEntryID());
  uint64_t guid = uint64_t(item->m_obj[OBJECT_FIELD_GUID]) | uint64_t(item->m_obj[OBJECT_FIELD_GUID + 1]) << 32;
  const ItemStats_C* record = item->GetRecord();
  if (record && record->m_spell[2][0] && item->GetSpellCharges(0) == 0)
    return tooltip->BuildItem(entry, requester, guid, nameOnly, false, false, false);
  uint32_t duration = 0, start = 0;
  int32_t enabled = 0;
  ItemGetCooldown(uint32_t(entry), &duration, &start, &enabled);
  if (!start || !duration) return tooltip->BuildItem(entry, requester, guid, nameOnly, false, false, false);
  tooltip->ClearItemDetails();
  tooltip->m_itemCooldown = int32_t(Remaining(start, duration));
  tooltip->m_itemCreatorGUID = item->WordGUID(ITEM_WORD_CREATOR);
  if (wrapDetails) {
    tooltip->m_itemFlags = (item->Word(ITEM_WORD_FLAGS) & kItemFlagWrapped) ? 1 : 0;
    tooltip->m_itemGiftCreatorGUID = item->WordGUID(ITEM_WORD_GIFTCREATOR);
  }
  return tooltip->BuildItem(entry, requester, guid, nameOnly, false, true, false);
}

// The slots of bag number bag (0 the backpack) and the first slot's index there.
const CGBag_C* BagOf(CGObject_C* player, uint32_t bag, uint32_t* first, uint32_t* count) {
  const CGBag_C* inventory = player->GetBag();
  if (!inventory) return nullptr;
  if (bag == 0) {
    *first = INVSLOT_PACKFIRST;
    *count = INVSLOT_PACKLAST - INVSLOT_PACKFIRST + 1;
    return inventory;
  }
  uint32_t slot = bag <= kCarriedBags ? INVSLOT_BAGFIRST + bag - 1 : BANKBAG_FIRST + bag - kCarriedBags - 1;
  CGItem_C* container = inventory->GetItemInSlot(int32_t(slot));
  const CGBag_C* slots = container ? container->GetBag() : nullptr;
  *first = 0;
  *count = slots ? slots->NumSlots() : 0;
  return slots;
}

}  // namespace

// SetInventoryItem(unit, slot [, name only]) -> has item, 1 or nil.
int TooltipScript_SetInventoryItem(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "Usage: SetInventoryItem(unit, slot [, nameOnly])");
  int64_t slot = FrameScriptApi_IsNumber(L, 3) ? Index0(L, 3) : -2;
  if (slot != -1 && !InventorySlot(slot)) FrameScriptApi_Error(L, "Invalid inventory slot in SetInventoryItem");
  bool nameOnly = FrameScriptApi_IsNumber(L, 4) && FrameScriptApi_ToNumber(L, 4) > 0;
  CGObject_C* unit = GetUnitFromName(FrameScriptApi_ToString(L, 2));
  CGItem_C* item = nullptr;
  // The ammunition (slot 0) is not kept by this build's player: nothing there.
  if (unit && (unit->GetTypeMask() & TYPEMASK_PLAYER) == TYPEMASK_PLAYER && slot >= 0 && unit->GetBag())
    item = unit->GetBag()->GetItemInSlot(int32_t(slot));
  if (!item) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    return 2;
  }
  uint64_t owner = uint64_t(unit->m_obj[OBJECT_FIELD_GUID]) | uint64_t(unit->m_obj[OBJECT_FIELD_GUID + 1]) << 32;
  bool timed = BuildCarried(tooltip, item, owner, nameOnly, false);
  FrameScriptApi_PushNumber(L, 1);
  FrameScriptApi_PushFlag(L, timed);
  return 2;
}

// SetBagItem(bag, slot) -> 1 or nil.
int TooltipScript_SetBagItem(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  CGObject_C* player = ClntObjMgrObjectPtr(ClntObjMgrGetActivePlayer(), __FILE__, __LINE__);
  const char* invalid = "Invalid bag slot in SetBagItem";
  if (!player || !FrameScriptApi_IsNumber(L, 2) || !FrameScriptApi_IsNumber(L, 3))
    FrameScriptApi_Error(L, "%s", invalid);
  int64_t bag = Index0(L, 2) + 1;
  uint32_t first = 0, count = 0;
  const CGBag_C* slots = bag >= 0 && bag <= int64_t(kBags) ? BagOf(player, uint32_t(bag), &first, &count) : nullptr;
  if (!slots) FrameScriptApi_Error(L, "%s", invalid);
  int64_t slot = Index0(L, 3);
  CGItem_C* item = slot >= 0 && slot < int64_t(count) ? slots->GetItemInSlot(int32_t(first + slot)) : nullptr;
  if (!item) {
    FrameScriptApi_PushNil(L);
    return 1;
  }
  uint64_t guid = uint64_t(item->m_obj[OBJECT_FIELD_GUID]) | uint64_t(item->m_obj[OBJECT_FIELD_GUID + 1]) << 32;
  FrameScriptApi_PushFlag(L, BuildCarried(tooltip, item, guid, false, true));
  return 1;
}
