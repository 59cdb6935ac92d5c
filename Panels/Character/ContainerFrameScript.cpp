// The bag windows' 11 script functions.
#include "BankFrame.h"
#include "CGBag_C.h"
#include "CGItem_C.h"
#include "CSimpleTexture.h"
#include "ContainerFrame.h"
#include "ContainerFrameInternal.h"
#include "Cursor/Cursor.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "FrameScriptObject.h"
#include "GameUI.h"
#include "GameUIServices.h"
#include "MerchantFrame.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerInventory.h"
#include "PlayerRequests.h"
#include "Portrait.h"
#include "SStr.h"
#include "SpellCast.h"
#include "SpellCooldowns.h"
#include "SpellTargeting.h"
#include "TradeFrameItemText.h"

namespace {

const uint32_t kCursorSell = 2;
const uint32_t kItemClassProjectile = 6;
// The first is a word index for GameUIUnitField, the second a bit within that word.
const uint32_t kUnitFlags = 38, kUnitFlagItemsWithoutControl = 0x100000;
const uint32_t kPageTextWord = 0;

// The item SplitContainerItem put on the cursor with a part of its stack.
uint64_t s_splitItem;

int32_t IdArg(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  // Saturating keeps a number too big for 32 bits from wrapping round to a valid id.
  return FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1));
}

// The (id, slot) arguments resolved; false for an invalid slot.
bool SlotArgs(lua_State* L, const char* usage, CONTAINERSLOT* slot) {
  if (!FrameScriptApi_IsNumber(L, 1) || !FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "%s", usage);
  return ContainerFrameResolve(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1)),
                               FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 2)), slot);
}

// Being in the world or having control is enough; failing both, the player's unit flag can still
// allow it.
bool MayMoveItems() {
  if (GameUIPlayerHasControl() || GameUIInWorld()) return true;
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  return player && (GameUIUnitField(player, kUnitFlags) & kUnitFlagItemsWithoutControl);
}

int Script_ContainerIDToInventoryID(lua_State* L) {
  int32_t id = IdArg(L, "Usage: ContainerIDToInventoryID(containerID)");
  // Ids 1..4 give 20..23 and 5..10 give 64..69. The id is not checked against a range, so another
  // one simply gets 59 added.
  FrameScriptApi_PushNumber(L, id >= 1 && id <= 4 ? double(id) + 19 : double(id) + 59);
  return 1;
}

int Script_GetContainerNumSlots(lua_State* L) {
  FrameScriptApi_PushNumber(L, ContainerFrameNumSlots(IdArg(L, "Usage: GetContainerNumSlots(index)")));
  return 1;
}

int Script_GetContainerItemInfo(lua_State* L) {
  CONTAINERSLOT slot;
  // Returning 0 hands the script no values, which it reads as nil.
  if (!SlotArgs(L, "Usage: GetContainerItemInfo(index, slot)", &slot)) return 0;
  CGItem_C* item = ContainerFrameItemAt(slot);
  if (!item) return 0;
  // The record may be null while the object exists, so the reads below have to allow for that.
  const ItemStats_C* record = item->GetRecord();
  char icon[260];
  PanelItemIconPath(item->GetDisplayID(), icon, sizeof(icon));
  FrameScriptApi_PushString(L, icon);
  FrameScriptApi_PushNumber(L, item->GetStackCount());
  FrameScriptApi_PushFlag(L, item->IsLocked());
  FrameScriptApi_PushNumber(L, PanelItemQuality(record));
  // Set when either the item's record or this one item carries a text to read.
  FrameScriptApi_PushFlag(L, (record && record->m_values4[kPageTextWord]) || item->Word(ITEM_WORD_ITEM_TEXT_ID));
  return 5;
}

int Script_GetContainerItemLink(lua_State* L) {
  CONTAINERSLOT slot;
  if (!SlotArgs(L, "Usage: GetContainerItemLink(index, slot)", &slot)) return 0;
  const char* link = PanelItemObjectLink(ContainerFrameItemAt(slot));
  if (!link) return 0;
  FrameScriptApi_PushString(L, link);
  return 1;
}

int Script_GetContainerItemCooldown(lua_State* L) {
  CONTAINERSLOT slot;
  // The result is kept rather than returned on, because this function answers with three numbers
  // even for an invalid or empty slot.
  bool valid = SlotArgs(L, "Usage: GetContainerItemCooldown(index, slot)", &slot);
  CGItem_C* item = valid ? ContainerFrameItemAt(slot) : nullptr;
  uint32_t duration = 0, start = 0;
  int32_t enabled = 0;
  const ItemStats_C* record = item ? item->GetRecord() : nullptr;
  // A record with charges on its first spell and an item with none left shows no cooldown.
  bool spent = record && record->m_spell[2][0] && !item->GetSpellCharges(0);
  // The tests run in this order so that a missing item is never asked for its entry. The outputs
  // are zeroed again in case the refused call had written to them.
  if (!item || spent || !ItemGetCooldown(item->GetEntryID(), &duration, &start, &enabled)) {
    duration = start = 0;
    enabled = 0;
  }
  // Milliseconds become seconds for the script: 1500 turns into 1.5.
  FrameScriptApi_PushNumber(L, start / 1000.0);
  FrameScriptApi_PushNumber(L, duration / 1000.0);
  FrameScriptApi_PushNumber(L, enabled);
  return 3;
}

// The cursor's item placed into the slot (a split when it was split off), or the
// slot's item picked up.
int Script_PickupContainerItem(lua_State* L) {
  CONTAINERSLOT slot;
  if (!SlotArgs(L, "Usage: PickupContainerItem(index, slot)", &slot) || !MayMoveItems()) return 0;
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  if (!player) return 0;
  CGItem_C* here = ContainerFrameItemAt(slot);
  uint32_t kind = CursorGetKind();
  if (kind == CURSOR_ITEM) {
    uint64_t held = 0, source = 0;
    uint32_t sourceSlot = 0;
    CursorGetItem(&held, &source, &sourceSlot);
    // Dropping an item on the slot it came from just lets go of it, with no request sent.
    if (here && here->GetGUID() == held) {
      CursorClear(true);
      return 0;
    }
    // Both must hold: the item is the one last split, and the cursor carries a count. The request
    // then moves that count rather than the whole stack.
    if (held == s_splitItem && CursorGetItemCount()) {
      PlayerSplitItem(player, source, sourceSlot, slot.container, slot.slot, CursorGetItemCount());
    } else {
      // An item with no source container can go into an empty slot only, as there is nowhere to
      // send the item it would displace.
      if (here && !source) return 0;
      if (here && here->IsLocked()) return 0;
      // The displaced item is locked too, since it is about to move; SlotChanged in the bag module
      // unlocks an item when it arrives in its new slot.
      if (here) ItemSetLock(here->GetGUID());
      PlayerPlaceCursorItem(player, held, source, sourceSlot, slot.container, slot.slot, false);
    }
    // The split is over once placed, so the next pickup of the same item is not taken for one.
    s_splitItem = 0;
    CursorClear(false);
    return 0;
  }
  if (kind == CURSOR_MERCHANT) {
    uint32_t entry = 0, row = 0;
    CursorGetSlot(&entry, &row);
    // One purchase is asked for, aimed at this very slot. With the merchant window closed the
    // cursor is merely emptied.
    if (uint64_t vendor = MerchantFrameGetVendor())
      PlayerBuyItemInSlot(vendor, entry, slot.container, uint8_t(slot.slot), 1);
    CursorClear(true);
    return 0;
  }
  if (kind != CURSOR_EMPTY) {
    CursorClear(true);
    return 0;
  }
  // Reached with an empty cursor. A locked item is already part of a pending move and stays where
  // it is.
  if (!here || here->IsLocked()) return 0;
  CursorPickupItem(here->GetGUID(), slot.container, slot.slot, false, 1);
  ItemSetLock(here->GetGUID());
  return 0;
}

int Script_SplitContainerItem(lua_State* L) {
  CONTAINERSLOT slot;
  // An invalid slot is remembered and not acted on yet, so a missing amount is still reported as a
  // usage error.
  bool valid = SlotArgs(L, "Usage: SplitContainerItem(index, slot, amount)", &slot);
  if (!FrameScriptApi_IsNumber(L, 3)) FrameScriptApi_Error(L, "Usage: SplitContainerItem(index, slot, amount)");
  if (!valid || !MayMoveItems()) return 0;
  CGItem_C* item = ContainerFrameItemAt(slot);
  uint32_t amount = FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 3));
  // The amount must be 1 up to the full stack, checked before the cursor is touched, so a bad call
  // leaves it as it was.
  if (!item || item->IsLocked() || amount < 1 || amount > item->GetStackCount()) return 0;
  CursorClear(true);
  SpellStopTargetingMode();
  // Taking the full stack is no split. Of 20 items, an amount of 5 gives count 5, while 20 gives 0
  // and the item is later placed as a whole.
  uint32_t count = amount == item->GetStackCount() ? 0 : amount;
  CursorPickupItem(item->GetGUID(), slot.container, slot.slot, false, count);
  s_splitItem = count ? item->GetGUID() : 0;
  ItemSetLock(item->GetGUID());
  return 0;
}

int Script_UseContainerItem(lua_State* L) {
  CONTAINERSLOT slot;
  bool valid = SlotArgs(L, "Usage: UseContainerItem(index, slot)", &slot);
  // Happens before the slot is looked at, so the cursor is emptied even when the slot turns out
  // invalid.
  CursorClear(true);
  CGItem_C* item = valid ? ContainerFrameItemAt(slot) : nullptr;
  if (!item || item->IsLocked()) return 0;
  // While a merchant window is open, using an item sells it; this comes first, so it holds for
  // bags and projectiles as well.
  if (uint64_t vendor = MerchantFrameGetVendor()) {
    PlayerSellItem(vendor, item->GetGUID(), 0);
    ItemSetLock(item->GetGUID());
    return 0;
  }
  bool container = item->GetBag() != nullptr;
  // Bags and projectiles are put on rather than used, so they skip this branch and go to the equip
  // request below.
  if (!container && item->GetItemClass() != kItemClassProjectile) {
    UseItem(item, false);
    return 0;
  }
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  if (!player || !GameUIInWorld()) return 0;
  PlayerAutoEquipContainerItem(player, slot.container, slot.slot, false);
  // Of the two kinds that get here, only a bag is locked.
  if (container) ItemSetLock(item->GetGUID());
  return 0;
}

int Script_ShowContainerSellCursor(lua_State* L) {
  CONTAINERSLOT slot;
  // A spell waiting for its target keeps its own cursor, so the mode is left alone then.
  if (!SlotArgs(L, "Usage: ShowContainerSellCursor(index, slot)", &slot) || SpellIsTargetingActive()) return 0;
  CGItem_C* item = ContainerFrameItemAt(slot);
  if (item && !item->IsLocked()) CursorSetMode(kCursorSell);
  return 0;
}

int Script_SetBagPortaitTexture(lua_State* L) {
  if (!FrameScriptApi_IsTable(L, 1))
    FrameScriptApi_Error(L, "Attempt to find 'this' in non-table object (used '.' instead of ':' ?)");
  if (!FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "Usage: SetBagPortaitTexture(texture, slot)");
  CSimpleTexture* texture = FrameScript_GetThis<CSimpleTexture>(L);
  int32_t index = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 2));
  // Zero and negative slots are ignored quietly, while a slot above ten raises a script error.
  if (index <= 0 || !texture) return 0;
  if (index > int32_t(CONTAINERFRAME_BAGS)) FrameScriptApi_Error(L, "Invalid slot in SetBagPortaitTexture");
  // Cleared first, so an empty slot or a closed bank leaves no picture of an earlier bag.
  texture->SetTexture(nullptr, false);
  CGObject_C* object = nullptr;
  if (uint64_t bag = ContainerFrameGetBagGUID(uint32_t(index - 1)))
    object = ClntObjMgrObjectPtr(bag, __FILE__, __LINE__);
  if (!object || (object->GetTypeMask() & TYPEMASK_ITEM) != TYPEMASK_ITEM) return 0;
  const CGItem_C* item = static_cast<const CGItem_C*>(object);
  const char* folder = ClientDBGetStringLookup(3);
  // A missing folder is treated as empty, and the separator is written only after a folder that
  // has text, so the path does not start with a backslash.
  if (!folder) folder = "";
  char path[260];
  SStrPrintf(path, sizeof(path), "%s%s%s.qep", folder, *folder ? "\\" : "", item->GetInventoryIcon());
  PortraitSetFromFile(texture, path);
  return 0;
}

int Script_GetBagName(lua_State* L) {
  int32_t id = IdArg(L, "Usage: GetBagName(index)");
  // Without a player there is no result at all; an unknown id further down gives an explicit nil.
  if (!ClntObjMgrGetActivePlayerObjectChecked()) return 0;
  if (id == 0) {
    FrameScriptApi_PushString(L, FrameScript_GetText("BACKPACK_TOOLTIP", -1, 0));
    return 1;
  }
  if (id < 1 || id > int32_t(CONTAINERFRAME_BAGS)) {
    FrameScriptApi_PushNil(L);
    return 1;
  }
  // Gives 0 for a bank bag while the bank is closed, so its name is nil then, as for an empty
  // slot.
  uint64_t bag = ContainerFrameGetBagGUID(uint32_t(id - 1));
  CGObject_C* object = bag ? ClntObjMgrObjectPtr(bag, __FILE__, __LINE__) : nullptr;
  const ItemStats_C* record = object && (object->GetTypeMask() & TYPEMASK_ITEM) == TYPEMASK_ITEM
                                  ? static_cast<CGItem_C*>(object)->GetRecord()
                                  : nullptr;
  return FrameScriptApi_PushStringOrNil(L, record ? record->m_name[0] : nullptr);
}

// Both registering and unregistering walk this table, so a new function needs just one row here.
const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"ContainerIDToInventoryID", Script_ContainerIDToInventoryID},
    {"GetContainerNumSlots", Script_GetContainerNumSlots},
    {"GetContainerItemInfo", Script_GetContainerItemInfo},
    {"GetContainerItemLink", Script_GetContainerItemLink},
    {"GetContainerItemCooldown", Script_GetContainerItemCooldown},
    {"PickupContainerItem", Script_PickupContainerItem},
    {"SplitContainerItem", Script_SplitContainerItem},
    {"UseContainerItem", Script_UseContainerItem},
    {"ShowContainerSellCursor", Script_ShowContainerSellCursor},
    {"SetBagPortaitTexture", Script_SetBagPortaitTexture},
    {"GetBagName", Script_GetBagName},
};

}  // namespace

void ContainerFrameRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void ContainerFrameUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
