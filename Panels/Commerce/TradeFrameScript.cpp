// The trade window's 14 script functions.
#include "CGItem_C.h"
#include "CurrentLocale.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIPlayerState.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerInventory.h"
#include "Trade.h"
#include "TradeFrame.h"
#include "TradeFrameItemText.h"

namespace {

enum : uint32_t { kEventTradeUpdate = 291, kEventPlayerTradeMoney = 296 };
enum : uint32_t { kErrTradeBoundItem = 34, kErrTradeQuestItem = 35, kErrTradeBag = 37 };
const uint32_t kDisplayWord = 0;

// Handed to g_itemCache.GetRecord by the two item info functions, which may have to answer before
// the record is there. The event lets the scripts ask again; once the window is closed there is
// nothing to refresh, so it stays silent.
int32_t RecordArrived(uint32_t, const uint64_t*, uintptr_t, int32_t) {
  if (TradeFrameGetTrader()) FrameScript_SignalEvent(kEventTradeUpdate);
  return 1;
}

// The 0-based slot of a 1-based script slot; TRADE_SLOTS when out of range.
uint32_t SlotArg(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  uint32_t slot = FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 1));
  // Script slots 1 to 7 become 0 to 6, while 0 and 8 both become 7. Callers must treat TRADE_SLOTS
  // as no slot before they index with the result.
  return slot >= 1 && slot <= TRADE_SLOTS ? slot - 1 : TRADE_SLOTS;
}

const char* SpellName(uint32_t spellId) {
  const SpellRec* spell = spellId ? g_spellDB.GetRecord(int32_t(spellId)) : nullptr;
  // A locale outside the table falls back to column 0 instead of indexing past the names.
  int32_t locale = g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0;
  return spell ? spell->m_col111[locale] : nullptr;
}

CGItem_C* ItemOf(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
  // All bits of TYPEMASK_ITEM must be set before the cast, since a GUID can also belong to an
  // object that is not an item.
  return object && (object->GetTypeMask() & TYPEMASK_ITEM) == TYPEMASK_ITEM ? static_cast<CGItem_C*>(object) : nullptr;
}

int Script_CloseTrade(lua_State*) {
  TradeFrameOpen(0);
  // The trader is already 0 here, so a handler that calls GetPlayerTradeMoney reads 0.
  FrameScript_SignalEvent(kEventPlayerTradeMoney);
  return 0;
}

// A bound item or a bag with anything in it cannot be traded; 0 when it can.
uint32_t RefusalOf(const CGItem_C* item) {
  const ItemStats_C* record = item->GetRecord();
  if (item->IsFlaggedOrEnchanted())
    return record && (record->m_bonding == 4 || record->m_bonding == 5) ? kErrTradeQuestItem : kErrTradeBoundItem;
  const CGBag_C* bag = item->GetBag();
  if (bag && bag->CountItems(-1, 0)) return kErrTradeBag;
  return 0;
}

// Exchanges the cursor's item with the slot's. An empty cursor on a filled slot takes the item
// out, an item on an empty slot goes in, and an item on a filled slot swaps the two. Money on the
// cursor goes into the offer whichever slot was clicked.
int Script_ClickTradeButton(lua_State* L) {
  uint32_t slot = SlotArg(L, "Usage: ClickTradeButton(index)");
  if (CursorGetKind() == CURSOR_MONEY) {
    if (TradeFrameAddCursorMoney()) CursorClear(true);
    return 0;
  }
  if (slot >= TRADE_SLOTS) return 0;
  uint64_t held = 0, heldContainer = 0;
  uint32_t heldSlot = 0;
  CursorGetItem(&held, &heldContainer, &heldSlot);
  // A cursor holding anything but an item counts as an empty hand. The source values may stay as
  // they are, because TradeFrameSetPlayerItem zeroes them for item 0.
  if (CursorGetKind() != CURSOR_ITEM) held = 0;
  CGItem_C* item = ItemOf(held);
  // The last slot skips the refusal because its item is not traded, so a bound item may be placed
  // there.
  if (item && slot + 1 < TRADE_SLOTS) {
    if (uint32_t error = RefusalOf(item)) {
      DisplayGameError(error);
      return 0;
    }
  }
  // Read before the slot is overwritten below, as this is the only record of where the old item
  // came from.
  uint64_t previousContainer = 0;
  uint32_t previousSlot = 0;
  uint64_t previous = TradeFrameGetPlayerItem(slot, &previousContainer, &previousSlot);
  // Covers the slot's own item dropped back on it and also an empty hand on an empty slot, where
  // both are 0. Nothing is sent.
  if (held == previous) {
    CursorClear(true);
    return 0;
  }
  if (!TradeFrameSetPlayerItem(slot, held, heldContainer, heldSlot)) return 0;
  // Must come before the pickup, or it would drop the item just taken out of the slot. It is not
  // reached when placing fails, so the held item stays on the cursor.
  CursorClear(false);
  if (previous) CursorPickupItem(previous, previousContainer, previousSlot, false, 1);
  return 0;
}

int Script_ClickTargetTradeButton(lua_State* L) {
  uint32_t slot = SlotArg(L, "Usage: ClickTargetTradeButton(index)");
  // Money dropped on the partner's side still joins the player's own offer. An index out of range
  // matches neither branch, since TRADE_SLOTS + 1 is not TRADE_SLOTS.
  if (CursorGetKind() == CURSOR_MONEY) {
    if (TradeFrameAddCursorMoney()) CursorClear(true);
  } else if (slot + 1 == TRADE_SLOTS) {
    // A spell waiting for an item target takes the partner's untraded item.
    GameUISpellTargetTradeItem();
  }
  return 0;
}

int Script_GetTradeTargetItemInfo(lua_State* L) {
  uint32_t slot = SlotArg(L, "Usage: GetTradeTargetItemInfo(index)");
  const TRADEITEM* entry = slot < TRADE_SLOTS ? &TradeGetState().sides[1].items[slot] : nullptr;
  // The trader's GUID goes along with the record request for the partner's item.
  uint64_t trader = TradeFrameGetTrader();
  const ItemStats_C* record =
      entry && entry->itemId ? g_itemCache.GetRecord(int32_t(entry->itemId), &trader, RecordArrived, 0) : nullptr;
  // An uncached record gives the same six values as an empty slot; RecordArrived is what prompts
  // the scripts to read it again.
  if (!record) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    return 6;
  }
  char name[256];
  ItemGetName(name, sizeof(name), int32_t(entry->itemId), int32_t(entry->randomProperty));
  char icon[260];
  PanelItemIconPath(record->m_values[kDisplayWord], icon, sizeof(icon));
  FrameScriptApi_PushString(L, name);
  FrameScriptApi_PushString(L, icon);
  FrameScriptApi_PushNumber(L, entry->stackCount);
  FrameScriptApi_PushNumber(L, PanelItemQuality(record));
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  uint32_t error = 0;
  // Without a player object the item is reported as usable.
  FrameScriptApi_PushFlag(L, !player || PlayerCanUseItem(player, record, &error));
  // Only the last slot carries a spell, and on the partner's item it is the player's, side 0.
  FrameScriptApi_PushStringOrNil(L, slot + 1 == TRADE_SLOTS ? SpellName(TradeGetEnchantSpell(0)) : nullptr);
  return 6;
}

int Script_GetTradeTargetItemLink(lua_State* L) {
  uint32_t slot = SlotArg(L, "Usage: GetTradeTargetItemLink(index)");
  TRADETARGETSLOT entry;
  // An empty or invalid slot returns no values at all, not a nil.
  if (!TradeWindowSlotsTarget(slot, &entry) || entry.itemId <= 0) return 0;
  const char* link = PanelItemEntryLink(entry.itemId);
  if (!link) return 0;
  FrameScriptApi_PushString(L, link);
  return 1;
}

int Script_GetTradePlayerItemInfo(lua_State* L) {
  uint32_t slot = SlotArg(L, "Usage: GetTradePlayerItemInfo(index)");
  // Reads what the window placed, not the offer the server lists, so the item must also still
  // exist as an object.
  CGItem_C* item = ItemOf(TradeFrameGetPlayerItem(slot, nullptr, nullptr));
  if (!item) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNil(L);
    return 5;
  }
  uint64_t trader = TradeFrameGetTrader();
  // The record may be null here without ending the call: name, icon and count come from the item
  // object, and PanelItemQuality answers -1 for the missing record.
  const ItemStats_C* record = g_itemCache.GetRecord(int32_t(item->GetEntryID()), &trader, RecordArrived, 0);
  char icon[260];
  PanelItemIconPath(item->GetDisplayID(), icon, sizeof(icon));
  FrameScriptApi_PushStringOrNil(L, item->GetName());
  FrameScriptApi_PushString(L, icon);
  FrameScriptApi_PushNumber(L, item->GetStackCount());
  FrameScriptApi_PushNumber(L, PanelItemQuality(record));
  // The mirror of the partner's side: the last slot shows the spell from side 1.
  FrameScriptApi_PushStringOrNil(L, slot + 1 == TRADE_SLOTS ? SpellName(TradeGetEnchantSpell(1)) : nullptr);
  return 5;
}

int Script_GetTradePlayerItemLink(lua_State* L) {
  uint32_t slot = SlotArg(L, "Usage: GetTradePlayerItemLink(index)");
  // Built from the object, so the link carries the item's enchantment, random property and seed.
  // The partner's link is made from the entry alone and has zeros there.
  const char* link = PanelItemObjectLink(ItemOf(TradeFrameGetPlayerItem(slot, nullptr, nullptr)));
  if (!link) return 0;
  FrameScriptApi_PushString(L, link);
  return 1;
}

int Script_AcceptTrade(lua_State*) {
  // Accepting twice sends nothing the second time, as TradeFrameSetPlayerAccept drops an unchanged
  // state.
  TradeFrameSetPlayerAccept(1);
  return 0;
}

int Script_CancelTradeAccept(lua_State*) {
  TradeFrameSetPlayerAccept(0);
  return 0;
}

int Script_GetPlayerTradeMoney(lua_State* L) {
  FrameScriptApi_PushNumber(L, TradeFrameGetTrader() ? TradeGetPlayerMoney() : 0);
  return 1;
}

int Script_GetTargetTradeMoney(lua_State* L) {
  FrameScriptApi_PushNumber(L, TradeGetTargetMoney());
  return 1;
}

int Script_PickupTradeMoney(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: PickupTradeMoney(amount)");
  uint32_t amount = FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 1));
  // No more can be taken back than was offered: with 500 in the offer, a request for 600 is
  // ignored, not reduced to 500.
  if (!amount || amount > TradeGetPlayerMoney()) return 0;
  TradeRemoveMoney(amount);
  CursorPickupMoney(amount);
  return 0;
}

int Script_AddTradeMoney(lua_State*) {
  if (CursorGetKind() == CURSOR_MONEY) {
    // The result is not needed, as the cursor's copper is set to 0 either way. The two button
    // handlers differ: they clear the cursor only when the offer took the money.
    TradeFrameAddCursorMoney();
    CursorPickupMoney(0);
  }
  return 0;
}

int Script_SetTradeMoney(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: SetTradeMoney(amount)");
  // Replaces the offered amount, where AddTradeMoney adds to it, and leaves the cursor alone.
  TradeSetMoney(FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 1)));
  return 0;
}

// Registering and unregistering both walk this table, so a function added here is also removed
// again.
const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"CloseTrade", Script_CloseTrade},
    {"ClickTradeButton", Script_ClickTradeButton},
    {"ClickTargetTradeButton", Script_ClickTargetTradeButton},
    {"GetTradeTargetItemInfo", Script_GetTradeTargetItemInfo},
    {"GetTradeTargetItemLink", Script_GetTradeTargetItemLink},
    {"GetTradePlayerItemInfo", Script_GetTradePlayerItemInfo},
    {"GetTradePlayerItemLink", Script_GetTradePlayerItemLink},
    {"AcceptTrade", Script_AcceptTrade},
    {"CancelTradeAccept", Script_CancelTradeAccept},
    {"GetPlayerTradeMoney", Script_GetPlayerTradeMoney},
    {"GetTargetTradeMoney", Script_GetTargetTradeMoney},
    {"PickupTradeMoney", Script_PickupTradeMoney},
    {"AddTradeMoney", Script_AddTradeMoney},
    {"SetTradeMoney", Script_SetTradeMoney},
};

}  // namespace

void TradeFrameRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void TradeFrameUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
