/*
 * Keeps the single loot window in s_loot and serves it to scripts and loot buttons.
 * LootFrameSetLoot packs the player's loot slots into entries, asks the item cache for their
 * records and signals LOOT_OPENED when none is awaited. LootFrameClickSlot takes money at once,
 * requests an item by its server slot, or first asks for a bind confirmation, which
 * Script_LootSlot completes. Three numberings meet here: script slots, which put money first if
 * there was any, entry indices without money, and server slots. A zero guid means that no window
 * is open.
 */
#include "LootFrame.h"

#include "CGItem_C.h"
#include "CSimpleTexture.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "FrameXMLValues.h"
#include "GameErrors.h"
#include "GameUILoot.h"
#include "GameUIServices.h"
#include "GameUITooltipHooks.h"
#include "Loot.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerLoot.h"
#include "PlayerRequests.h"
#include "Portrait.h"
#include "SStr.h"
#include "ScriptEventIds.h"

namespace {

const uint32_t kErrLootNoUi = 125;
const uint32_t kBindOnPickup = 1;
const uint32_t kFishingLoot = 3;
// Money: the copper of the loot, or one of these.
const int64_t kMoneyNone = 0;
// Taken money is not the same as none: being nonzero, it keeps its script slot, so the items
// behind it do not change their numbers.
const int64_t kMoneyTaken = -1;

struct LOOTENTRY {
  bool waiting;
  uint32_t item;
  uint32_t display;
  uint32_t quantity;
  int32_t unique;
  uint32_t suffix;
  // The slot number that requests to the server use; it can differ from the entry's index because
  // entries are packed.
  uint8_t serverSlot;
};

struct LOOTWINDOW {
  uint64_t guid;
  // Wider than the 32-bit amount passed in, so no amount can be mistaken for kMoneyTaken.
  int64_t money;
  uint32_t kind;
  // While a window is open this is the number of entries still marked waiting; the two change
  // together.
  uint32_t awaited;
  int32_t confirm;  // the entry waiting for a bind confirmation, -1 for none
  LOOTENTRY entries[MAX_LOOT_ITEMS];
};

LOOTWINDOW s_loot = {};

bool HasMoneySlot() { return s_loot.money != kMoneyNone; }

// The entry of a 0-based script slot, or null for the money slot and past the table.
LOOTENTRY* EntryOfSlot(uint32_t index) {
  // Closing only clears the guid and leaves the old entries in place, so this check keeps them
  // from being handed out.
  if (!s_loot.guid) return nullptr;
  // With money, index 2 is entry 1; without money it is entry 2.
  if (HasMoneySlot()) {
    if (index == 0) return nullptr;
    --index;
  }
  return index < MAX_LOOT_ITEMS ? &s_loot.entries[index] : nullptr;
}

bool IsMoneySlot(uint32_t index) { return s_loot.guid && HasMoneySlot() && index == 0; }

bool LootObjectExists() { return GameUIObjectTypeMask(s_loot.guid) != 0; }

bool HoldsSomething() {
  // Loot whose object is gone counts as empty, whatever the entries still hold.
  if (!LootObjectExists()) return false;
  // kMoneyTaken is negative, so money already taken does not keep the window open.
  if (s_loot.money > 0) return true;
  for (const LOOTENTRY& entry : s_loot.entries)
    if (entry.item) return true;
  return false;
}

void ReleaseWhenEmpty() {
  if (!HoldsSomething()) LootReleaseCurrent(true, false);
}

void PlayPickupSound(const LOOTENTRY& entry) { GameUIPlayItemSound(0, int32_t(entry.display)); }

// Item cache callback, where userArg is the entry's index. The last awaited answer opens the
// window for the scripts.
int32_t RecordArrived(uint32_t, const uint64_t*, uintptr_t userArg, int32_t) {
  if (userArg >= MAX_LOOT_ITEMS) return 1;
  LOOTENTRY& entry = s_loot.entries[userArg];
  // An answer for an entry that was cleared or already served must not lower the count a second
  // time.
  if (!entry.waiting) return 1;
  entry.waiting = false;
  if (s_loot.awaited && --s_loot.awaited == 0) FrameScript_SignalEvent(EVENT_LOOT_OPENED);
  return 1;
}

void CancelWaiting() {
  for (uint32_t i = 0; i < MAX_LOOT_ITEMS; ++i) {
    LOOTENTRY& entry = s_loot.entries[i];
    // The item, function and index must match those of the request. A callback left behind would
    // carry only an index and could be taken for an entry of the next loot.
    if (entry.waiting) g_itemCache.CancelCallback(int32_t(entry.item), RecordArrived, i);
    entry.waiting = false;
  }
}

// Passes no callback, so callers have to cope with null while the record is not cached.
const ItemStats_C* Record(uint32_t item) { return g_itemCache.GetRecord(int32_t(item), nullptr, nullptr, 0); }

// "%d %s%s" per nonzero coin from gold down, a line break after gold and silver.
void MoneyName(int64_t money, char* out, uint32_t size) {
  int32_t coins[MAX_CURRENCY_TYPES];
  MoneySplitCoins(int32_t(money), coins);
  out[0] = 0;
  for (int32_t coin = MAX_CURRENCY_TYPES - 1; coin >= 0; --coin) {
    if (!coins[coin]) continue;
    const char* name = nullptr;
    if (!FrameScript_GetGlobalString(MoneyDenominationName(coin), &name) || !name) name = "";
    uint32_t used = SStrLen(out);
    // Each coin is appended at the current end with the remaining room as its limit. Coins {3, 0,
    // 1} give "1" and the gold name, a line break, then "3" and the copper name.
    SStrPrintf(out + used, size - used, "%d %.31s%s", coins[coin], name, coin > 0 ? "\n" : "");
  }
}

uint32_t SlotArgument(lua_State* L, const char* usage) {
  // The usage text goes through "%s" so that a percent sign in it is not read as a format.
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  // Slot 0 and below wrap past every slot.
  return FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 1)) - 1;
}

// SetLootPortrait(texture): the looted unit's portrait; anything else clears the texture.
int Script_SetLootPortrait(lua_State* L) {
  CSimpleTexture* texture = FrameScript_GetThis<CSimpleTexture>(L);
  CGObject_C* object = GameUIObject(s_loot.guid);
  if (object && (GameUIObjectTypeMask(s_loot.guid) & GAMEUI_TYPEMASK_UNIT)) {
    PortraitSetUnit(texture, static_cast<CGUnit_C*>(object));
    FrameScriptApi_PushNumber(L, 1);
    return 1;
  }
  texture->SetTexture("", false);
  FrameScriptApi_PushNil(L);
  return 1;
}

int Script_GetNumLootItems(lua_State* L) {
  uint32_t count = 0;
  if (s_loot.guid) {
    for (uint32_t i = 0; i < MAX_LOOT_ITEMS; ++i)
      if (s_loot.entries[i].item) count = i + 1;
    if (HasMoneySlot()) ++count;
  }
  FrameScriptApi_PushNumber(L, count);
  return 1;
}

int Script_GetLootSlotInfo(lua_State* L) {
  uint32_t index = SlotArgument(L, "Usage: GetLootSlotInfo(slot)");
  char texture[260] = {};
  char name[256] = {};
  uint32_t quantity = 0;
  // Quality stays -1 for money, an empty slot, or an item whose record is not cached or has zero
  // in m_values[5].
  int32_t quality = -1;
  if (IsMoneySlot(index)) {
    // Taken money has no amount left to show.
    if (s_loot.money > 0) {
      MoneyGetCoinIcon(int32_t(s_loot.money), texture, sizeof(texture));
      MoneyName(s_loot.money, name, sizeof(name));
    }
  } else if (LOOTENTRY* entry = EntryOfSlot(index)) {
    if (entry->item) {
      const char* folder = ClientDBGetStringLookup(3);
      if (!folder) folder = "";
      SStrPrintf(texture, sizeof(texture), "%s%s%s", folder, *folder ? "\\" : "", ItemGetInventoryIcon(entry->display));
      ItemGetName(name, sizeof(name), int32_t(entry->item), int32_t(entry->suffix));
      quantity = entry->quantity;
      const ItemStats_C* record = Record(entry->item);
      if (record && record->m_values[5] != 0) quality = int32_t(record->m_values[1]);
    }
  }
  if (texture[0])
    FrameScriptApi_PushString(L, texture);
  else
    FrameScriptApi_PushNil(L);
  FrameScriptApi_PushString(L, name);
  FrameScriptApi_PushNumber(L, quantity);
  FrameScriptApi_PushNumber(L, quality);
  return 4;
}

// The tooltip's link form: colour, entry, no enchantment, suffix, unique value, name.
int Script_GetLootSlotLink(lua_State* L) {
  const LOOTENTRY* entry = EntryOfSlot(SlotArgument(L, "Usage: GetLootSlotLink(slot)"));
  // Without a cached record there is no quality to colour the link by, so the result is nil.
  const ItemStats_C* record = entry && entry->item ? Record(entry->item) : nullptr;
  if (!record) {
    FrameScriptApi_PushNil(L);
    return 1;
  }
  char name[256];
  ItemGetName(name, sizeof(name), int32_t(entry->item), int32_t(entry->suffix));
  // The colour hook may be unset or return null; both end as an empty colour, and then the closing
  // "|r" is left out too.
  const char* color =
      GameUITooltip().itemQualityColorCode ? GameUITooltip().itemQualityColorCode(record->m_values[1]) : "";
  if (!color) color = "";
  char link[512];
  // Item 2589 without suffix or unique value becomes "|Hitem:2589:0:0:0|h[name]|h" between the
  // colour codes.
  SStrPrintf(link, sizeof(link), "%s|Hitem:%d:%d:%d:%d|h[%s]|h%s", color, int32_t(entry->item), 0,
             int32_t(entry->suffix), entry->unique, name, *color ? "|r" : "");
  FrameScriptApi_PushString(L, link);
  return 1;
}

int Script_LootSlotIsItem(lua_State* L) {
  const LOOTENTRY* entry = EntryOfSlot(SlotArgument(L, "Usage: LootSlotIsItem(slot)"));
  return FrameScriptApi_PushFlag(L, entry && entry->item);
}

int Script_LootSlotIsCoin(lua_State* L) {
  // Unlike IsMoneySlot alone, this turns false once the money is taken, though the slot itself
  // remains.
  return FrameScriptApi_PushFlag(L, IsMoneySlot(SlotArgument(L, "Usage: LootSlotIsCoin(slot)")) && s_loot.money > 0);
}

int Script_IsFishingLoot(lua_State* L) { return FrameScriptApi_PushFlag(L, s_loot.kind == kFishingLoot); }

// Confirms the bind-on-pickup entry waiting; n counts item entries only.
int Script_LootSlot(lua_State* L) {
  uint32_t index = SlotArgument(L, "Usage: LootSlot(slot)");
  // The argument must be the number sent with LOOT_BIND_CONFIRM; any other leaves the question
  // pending.
  if (s_loot.confirm < 0 || index != uint32_t(s_loot.confirm)) return 0;
  const LOOTENTRY& entry = s_loot.entries[s_loot.confirm];
  // Cleared before the request, so repeating the call does not send the item's request twice.
  s_loot.confirm = -1;
  PlayPickupSound(entry);
  PlayerAutoStoreLootItem(entry.serverSlot);
  return 0;
}

int Script_CloseLoot(lua_State* L) {
  // The loot is released whatever the argument is; the argument only decides whether an error is
  // shown as well.
  LootReleaseCurrent(true, false);
  bool error = false;
  // The type is tested first so that a number is compared with zero and never parsed as a boolean
  // word.
  if (FrameScriptApi_Type(L, 1) == FRAMESCRIPT_TYPE_NUMBER)
    error = FrameScriptApi_ToNumber(L, 1) != 0;
  else if (FrameScriptApi_IsString(L, 1))
    error = FrameXML_StringToBool(FrameScriptApi_ToString(L, 1));
  if (error) DisplayGameError(kErrLootNoUi);
  return 0;
}

const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"SetLootPortrait", Script_SetLootPortrait},
    {"GetNumLootItems", Script_GetNumLootItems},
    {"GetLootSlotInfo", Script_GetLootSlotInfo},
    {"GetLootSlotLink", Script_GetLootSlotLink},
    {"LootSlotIsItem", Script_LootSlotIsItem},
    {"LootSlotIsCoin", Script_LootSlotIsCoin},
    {"LootSlot", Script_LootSlot},
    {"CloseLoot", Script_CloseLoot},
    {"IsFishingLoot", Script_IsFishingLoot},
};

}  // namespace

// Replaces the current loot; a zero guid only closes it. An open window is reported closed before
// the new one is filled.
void LootFrameSetLoot(uint64_t guid, uint32_t money, uint32_t kind) {
  if (s_loot.guid) {
    CancelWaiting();
    // Cleared before the event, so handlers that query the loot already find it closed.
    s_loot.guid = 0;
    FrameScript_SignalEvent(EVENT_LOOT_CLOSED);
  }
  if (!guid) return;
  s_loot = LOOTWINDOW{};
  s_loot.guid = guid;
  s_loot.money = money;
  s_loot.kind = kind;
  s_loot.confirm = -1;
  uint32_t filled = 0;
  for (uint32_t slot = 0; slot < MAX_LOOT_ITEMS; ++slot) {
    LOOTSLOT loot = PlayerGetLootSlot(slot);
    if (!loot.itemId) continue;
    // Packs the entries: server slots 0, 2 and 5 become entries 0, 1 and 2, each keeping its
    // server slot for requests.
    s_loot.entries[filled++] =
        LOOTENTRY{false, loot.itemId, loot.displayId, loot.quantity, loot.uniqueValue, loot.suffixId, uint8_t(slot)};
  }
  // An answer comes later than every request, so the count is complete before any.
  for (uint32_t i = 0; i < filled; ++i) {
    LOOTENTRY& entry = s_loot.entries[i];
    // A record already cached is returned at once and needs no wait. Otherwise RecordArrived gets
    // this entry's index, so entries must not be moved afterwards.
    if (g_itemCache.GetRecord(int32_t(entry.item), &s_loot.guid, RecordArrived, i)) continue;
    entry.waiting = true;
    ++s_loot.awaited;
  }
  // Covers loot whose records were all cached and loot without items; in other cases RecordArrived
  // sends the event.
  if (!s_loot.awaited) FrameScript_SignalEvent(EVENT_LOOT_OPENED);
}

// Empties the entry of a server slot and returns its script slot from 1, or 0 if there is none.
// Entry 2 behind a money slot gives 4.
uint32_t LootFrameClearSlot(uint32_t serverSlot) {
  if (!s_loot.guid) return 0;
  for (uint32_t i = 0; i < MAX_LOOT_ITEMS; ++i) {
    LOOTENTRY& entry = s_loot.entries[i];
    if (!entry.item || entry.serverSlot != serverSlot) continue;
    if (entry.waiting) {
      // The callback is cancelled while the entry still holds its item, which the cancellation
      // needs.
      g_itemCache.CancelCallback(int32_t(entry.item), RecordArrived, i);
      if (s_loot.awaited) --s_loot.awaited;
    }
    // The entry is blanked, not removed, so the slots after it keep their numbers.
    entry = LOOTENTRY{};
    return i + 1 + (HasMoneySlot() ? 1 : 0);
  }
  return 0;
}

bool LootFrameIsEmpty() { return !HoldsSomething(); }

void LootFrameMoneyCleared() {
  // Does nothing when LootFrameClickSlot has already marked the money taken, so the slot is
  // reported cleared only once.
  if (!s_loot.guid || s_loot.money <= 0) return;
  s_loot.money = kMoneyTaken;
  FrameScript_SignalEventArgs(EVENT_LOOT_SLOT_CLEARED, "%d", 1);
  ReleaseWhenEmpty();
}

uint64_t LootFrameGetGuid() { return s_loot.guid; }

// Takes a 0-based script slot; the money slot, an empty slot and a closed window all give 0.
uint32_t LootFrameGetSlotItem(uint32_t index) {
  const LOOTENTRY* entry = EntryOfSlot(index);
  return entry ? entry->item : 0;
}

int32_t LootFrameGetSlotUniqueValue(uint32_t index) {
  const LOOTENTRY* entry = EntryOfSlot(index);
  return entry && entry->item ? entry->unique : 0;
}

int32_t LootFrameGetSlotSuffix(uint32_t index) {
  const LOOTENTRY* entry = EntryOfSlot(index);
  return entry && entry->item ? int32_t(entry->suffix) : 0;
}

void LootFrameClickSlot(uint32_t index) {
  if (!s_loot.guid || !ClntObjMgrGetActivePlayerIfPresent()) return;
  if (IsMoneySlot(index)) {
    if (s_loot.money <= 0) return;
    GameUIPlayUISound("LOOTWINDOWCOINSOUND");
    PlayerLootMoney();
    // Marked at once without waiting for an answer, so a second click on the money returns early.
    s_loot.money = kMoneyTaken;
    FrameScript_SignalEventArgs(EVENT_LOOT_SLOT_CLEARED, "%d", 1);
    ReleaseWhenEmpty();
    return;
  }
  LOOTENTRY* entry = EntryOfSlot(index);
  if (!entry || !entry->item) return;
  const ItemStats_C* record = Record(entry->item);
  if (record && record->m_bonding == kBindOnPickup) {
    // The confirmation counts entries, not script slots: with money present, index 2 is entry 1
    // and the event carries 2, which LootSlot(2) turns back into entry 1.
    s_loot.confirm = int32_t(entry - s_loot.entries);
    FrameScript_SignalEventArgs(EVENT_LOOT_BIND_CONFIRM, "%u", uint32_t(s_loot.confirm + 1));
    return;
  }
  PlayPickupSound(*entry);
  // The entry stays filled after the request; LootFrameClearSlot is what empties it.
  PlayerAutoStoreLootItem(entry->serverSlot);
}

void LootFrameInitialize() { s_loot = LOOTWINDOW{}; }

void LootFrameLeaveWorld() { LootReleaseCurrent(true, false); }

void LootFrameRegisterScriptFunctions() {
  // Registering and unregistering walk the same table, so a function added there is covered by
  // both.
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void LootFrameUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
