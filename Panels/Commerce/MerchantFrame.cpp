/*
 * Keeps one copy of an open vendor's list in s_merchant and serves it to the window's scripts.
 * MerchantShow fills the copy and signals the show event; the scripts then read it by 1-based
 * index through RowOf. Item records come from g_itemCache, and the pending count holds back the
 * update event until the awaited ones have come in through RecordArrived. A nonzero vendor means
 * the window is open, and closing it zeroes both the vendor and the count.
 */
#include "MerchantFrame.h"

#include "CGItem_C.h"
#include "Cursor/Cursor.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerInventory.h"
#include "PlayerRequests.h"
#include "PlayerWords.h"
#include "ScriptEventIds.h"
#include "SpellTargeting.h"
#include "TradeFrameItemText.h"
#include "Tutorials.h"

namespace {

const uint32_t kTutorialMerchant = 19;
// The largest count that the uint8_t passed to PlayerBuyItem can hold; a limit of 256 would wrap
// to 0.
const uint32_t kMaxBuyCount = 255;
// Index into ItemStats_C::m_values of the item's stack size.
const uint32_t kStackWord = 13;
const uint32_t kCursorBuy = 2, kCursorUnableBuy = 17;
// Indexes into PLAYERVENDORROW::values, so their order has to match the layout of the rows handed
// to MerchantShow.
enum : uint32_t { ROW_SLOT, ROW_ITEM, ROW_DISPLAY, ROW_AVAILABLE, ROW_PRICE, ROW_RESERVED, ROW_PER_PURCHASE };

struct MERCHANTWINDOW {
  uint64_t vendor;
  uint32_t count;
  // Requests for item records made by GetMerchantItemInfo and still unanswered; the update event
  // waits until this is 0.
  uint32_t pending;
  PLAYERVENDORROW rows[PLAYER_VENDOR_ROWS];
};

MERCHANTWINDOW s_merchant = {};

int32_t RecordArrived(uint32_t, const uint64_t*, uintptr_t, int32_t) {
  // Tested before the decrement because a reset of s_merchant puts pending at 0, and an unsigned 0
  // would wrap to 4294967295 and hold the update back.
  if (s_merchant.pending) --s_merchant.pending;
  // With three records awaited, the first two arrivals are silent and the third signals a single
  // update.
  if (!s_merchant.pending && s_merchant.vendor) FrameScript_SignalEvent(EVENT_MERCHANT_UPDATE);
  return 1;
}

// The row of a 1-based script index, or null while closed and past the count.
const PLAYERVENDORROW* RowOf(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  uint32_t index = FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 1));
  // Index 0 is turned away here because the subtraction below would wrap it.
  if (!s_merchant.vendor || index == 0 || index > s_merchant.count) return nullptr;
  return &s_merchant.rows[index - 1];
}

int Script_CloseMerchant(lua_State*) {
  CloseMerchantWindow();
  return 0;
}

int Script_GetMerchantNumItems(lua_State* L) {
  FrameScriptApi_PushNumber(L, s_merchant.count);
  return 1;
}

int Script_GetMerchantItemInfo(lua_State* L) {
  const PLAYERVENDORROW* row = RowOf(L, "Usage: GetMerchantItemInfo(index)");
  if (!row || !row->values[ROW_ITEM]) {
    // Six values go back here too, so callers unpack the same shape: no name, no texture, price 0,
    // 1 per purchase, 0 available, usable.
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNumber(L, 1);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNumber(L, 1);
    return 6;
  }
  const ItemStats_C* record =
      g_itemCache.GetRecord(int32_t(row->values[ROW_ITEM]), &s_merchant.vendor, RecordArrived, 0);
  // The name stays nil until the record arrives; the update event then tells the scripts to ask
  // again.
  if (!record) ++s_merchant.pending;
  FrameScriptApi_PushStringOrNil(L, record ? record->m_name[0] : nullptr);
  char texture[260];
  PanelItemIconPath(row->values[ROW_DISPLAY], texture, sizeof(texture));
  FrameScriptApi_PushString(L, texture);
  FrameScriptApi_PushNumber(L, row->values[ROW_PRICE]);
  FrameScriptApi_PushNumber(L, row->values[ROW_PER_PURCHASE]);
  FrameScriptApi_PushNumber(L, row->values[ROW_AVAILABLE]);
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  uint32_t error = 0;
  // A missing player or record counts as usable, so a good is not marked unusable just because its
  // record is still on the way.
  FrameScriptApi_PushFlag(L, !player || !record || PlayerCanUseItem(player, record, &error));
  return 6;
}

int Script_GetMerchantItemMaxStack(lua_State* L) {
  const PLAYERVENDORROW* row = RowOf(L, "Usage: GetMerchantItemMaxStack(index)");
  uint32_t stack = 1;
  // A row sold 5 at a time answers 1 whatever its stack size. The lookup below passes no callback,
  // so it leaves pending alone.
  if (row && row->values[ROW_PER_PURCHASE] < 2) {
    const ItemStats_C* record = g_itemCache.GetRecord(int32_t(row->values[ROW_ITEM]), nullptr, nullptr, 0);
    if (record) stack = record->m_values[kStackWord];
  }
  FrameScriptApi_PushNumber(L, stack);
  return 1;
}

int Script_BuyMerchantItem(lua_State* L) {
  // RowOf makes the same check, but only after CursorClear; testing here raises the error with the
  // cursor untouched.
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: BuyMerchantItem(index)");
  if (!ClntObjMgrGetActivePlayerIfPresent()) return 0;
  CursorClear(true);
  uint32_t count = 1;
  if (FrameScriptApi_IsNumber(L, 2)) {
    uint32_t asked = FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 2));
    // Asking for 0 keeps the default of 1, 20 stays 20 and 300 becomes 255.
    if (asked > 0) count = asked < kMaxBuyCount ? asked : kMaxBuyCount;
  }
  const PLAYERVENDORROW* row = RowOf(L, "Usage: BuyMerchantItem(index)");
  if (row && row->values[ROW_SLOT]) PlayerBuyItem(s_merchant.vendor, row->values[ROW_ITEM], uint8_t(count));
  return 0;
}

int Script_GetMerchantItemLink(lua_State* L) {
  const PLAYERVENDORROW* row = RowOf(L, "Usage: GetMerchantItemLink(index)");
  const char* link = row ? PanelItemEntryLink(int32_t(row->values[ROW_ITEM])) : nullptr;
  if (!link) return 0;
  FrameScriptApi_PushString(L, link);
  return 1;
}

// The cursor's item is sold; else the good goes onto the cursor, or off it again.
int Script_PickupMerchantItem(lua_State* L) {
  const PLAYERVENDORROW* row = RowOf(L, "Usage: PickupMerchantItem(index)");
  if (!ClntObjMgrGetActivePlayerIfPresent()) return 0;
  // Selling comes before the row is tested, so an index past the list still sells the held item.
  // The guid and count are read from the cursor, hence the clear afterwards.
  if (uint64_t item = CursorGetItemGuid()) {
    PlayerSellItem(s_merchant.vendor, item, uint8_t(CursorGetItemCount()));
    CursorClear(true);
    return 0;
  }
  if (!row || !row->values[ROW_SLOT]) {
    CursorClear(true);
    return 0;
  }
  uint32_t index = uint32_t(row - s_merchant.rows);
  // Compares item ids and not rows, so clicking another row with the same item also puts the good
  // back.
  if (CursorGetKind() == CURSOR_MERCHANT && CursorGetSlotValue() == row->values[ROW_ITEM])
    CursorClear(true);
  else
    CursorPickupSlot(row->values[ROW_ITEM], row->values[ROW_DISPLAY], index, CURSOR_MERCHANT);
  return 0;
}

int Script_ShowMerchantSellCursor(lua_State* L) {
  const PLAYERVENDORROW* row = RowOf(L, "Usage: ShowMerchantSellCursor(index)");
  if (SpellIsTargetingActive() || !row || !row->values[ROW_ITEM]) return 0;
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  // Without player data the money is 0, which only covers a price of 0.
  uint32_t money = player && player->m_playerData ? player->m_playerData[PLAYER_FIELD_COINAGE] : 0;
  CursorSetMode(player && money >= row->values[ROW_PRICE] ? kCursorBuy : kCursorUnableBuy);
  return 0;
}

// Registering and unregistering both walk this table, so an entry added here gets both.
const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"CloseMerchant", Script_CloseMerchant},
    {"GetMerchantNumItems", Script_GetMerchantNumItems},
    {"GetMerchantItemInfo", Script_GetMerchantItemInfo},
    {"GetMerchantItemLink", Script_GetMerchantItemLink},
    {"GetMerchantItemMaxStack", Script_GetMerchantItemMaxStack},
    {"PickupMerchantItem", Script_PickupMerchantItem},
    {"BuyMerchantItem", Script_BuyMerchantItem},
    {"ShowMerchantSellCursor", Script_ShowMerchantSellCursor},
};

}  // namespace

void MerchantShow(uint64_t vendor, const PLAYERVENDORROW* rows, uint32_t count) {
  // Needs the old rows' item ids, so it has to run before the reset below.
  for (uint32_t i = 0; i < s_merchant.count; ++i) {
    if (s_merchant.rows[i].values[ROW_ITEM])
      g_itemCache.CancelCallback(int32_t(s_merchant.rows[i].values[ROW_ITEM]), RecordArrived, 0);
  }
  TriggerTutorial(kTutorialMerchant);
  NpcInteractionSet(vendor, NPC_INTERACTION_DISTANCE_SQ);
  s_merchant = MERCHANTWINDOW{};
  s_merchant.vendor = vendor;
  // Null rows give an open window with an empty list.
  s_merchant.count = !rows ? 0 : count < PLAYER_VENDOR_ROWS ? count : PLAYER_VENDOR_ROWS;
  for (uint32_t i = 0; i < s_merchant.count; ++i) s_merchant.rows[i] = rows[i];
  FrameScript_SignalEvent(EVENT_MERCHANT_SHOW);
}

void MerchantUpdateItemCount(uint64_t vendor, uint32_t vendorSlot, uint32_t available) {
  // A closed window holds vendor 0, which a zero guid would otherwise match.
  if (!vendor || vendor != s_merchant.vendor) return;
  for (uint32_t i = 0; i < s_merchant.count; ++i) {
    if (s_merchant.rows[i].values[ROW_SLOT] == vendorSlot) s_merchant.rows[i].values[ROW_AVAILABLE] = available;
  }
  FrameScript_SignalEvent(EVENT_MERCHANT_UPDATE);
}

void CloseMerchantWindow() {
  uint64_t vendor = s_merchant.vendor;
  if (!vendor) return;
  // Signalled while the list is still in place, so handlers can read it.
  FrameScript_SignalEvent(EVENT_MERCHANT_CLOSED);
  // Cleared first: ending the interaction closes the vendor's window again.
  s_merchant.vendor = 0;
  s_merchant.count = 0;
  NpcInteractionEndIfGuid(vendor);
  // The held good belongs to the list that was just dropped.
  if (CursorGetKind() == CURSOR_MERCHANT) CursorClear(true);
}

uint64_t MerchantFrameGetVendor() { return s_merchant.vendor; }

uint32_t MerchantItems(uint32_t index) {
  return s_merchant.vendor && index < s_merchant.count ? s_merchant.rows[index].values[ROW_ITEM] : 0;
}

// Resets without a closed event and without ending the interaction, unlike CloseMerchantWindow.
void MerchantFrameEnterWorld() { s_merchant = MERCHANTWINDOW{}; }

void MerchantFrameRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void MerchantFrameUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
