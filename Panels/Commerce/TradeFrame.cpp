/*
 * Keeps the trade window in step with the trade. Statuses and offer updates arrive through
 * TradeFrameOnStatus and TradeFrameOnTargetItems, which update s_frame and signal script events;
 * clicks and cursor drops leave through TradeFrameSetPlayerItem and TradeFrameSetPlayerAccept,
 * which also send them on. The shared state is s_frame: TradeFrameOpen resets it for a new
 * partner, and a nonzero trader in it means the window is open. In two-sided data, index 0 is the
 * player and index 1 the partner. Slots count from 0 here and from 1 in the events.
 */
#include "TradeFrame.h"

#include "CGBag_C.h"
#include "CGItem_C.h"
#include "CGObject_C.h"
#include "CursorContents.h"
#include "FrameScriptEvents.h"
#include "FriendList/FriendList.h"
#include "GameErrors.h"
#include "GameUIServices.h"
#include "NpcInteraction.h"
#include "ObjectMgrClient.h"
#include "ScriptEventIds.h"
#include "Trade.h"

namespace {

enum TRADEFRAMEERROR : uint32_t {
  kErrPlayerBusy = 54,
  kErrNoTarget = 179,
  kErrTargetDead = 182,
  kErrTooFar = 183,
  kErrCancelled = 184,
  kErrComplete = 185,
  kErrBagFull = 186,
  kErrTargetBagFull = 187,
  kErrMaxCount = 188,
  kErrTargetMaxCount = 189,
  kErrWrongFaction = 245,
  kErrIgnoringYou = 306,
};

const float kTradeReachSq = 123.4568f;
const uint32_t kResultBagFull = 4, kResultMaxCount = 16;

// Where the item was when it was placed, kept so that it can be sent again or handed back to the
// cursor with its source. An item of 0 means an empty slot, and its source is then 0 too.
struct TRADEPLAYERSLOT {
  uint64_t item;
  uint64_t container;
  uint32_t containerSlot;
};

// The target, enchantSpell and money fields hold what was last announced to the scripts, not the
// live offer, which TradeGetState returns. TradeFrameOnTargetItems compares the two to decide
// which events to signal, so writing these fields anywhere else would swallow an event.
struct TRADEFRAME {
  uint64_t trader;
  TRADEPLAYERSLOT player[TRADE_SLOTS];
  uint32_t playerAccept;
  uint32_t targetAccept;
  TRADEITEM target[TRADE_SLOTS];  // the partner's slots last shown
  uint32_t enchantSpell[TRADE_SIDES];
  uint32_t money[TRADE_SIDES];
};
TRADEFRAME s_frame;

// The hook may be unset or know no name; the error is then shown with an empty name rather than a
// null string.
void ShowNamed(uint32_t error) {
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  const char* name = w.nameOf ? w.nameOf(TradeGetTargetGUID()) : nullptr;
  DisplayGameError(error, name ? name : "");
}

// Run for statuses 3, 8 and 12, when the trade ends. It depends on s_frame.player still listing
// the offered items, which closing the window does not clear.
void UnlockPlayerSlots() {
  for (const TRADEPLAYERSLOT& slot : s_frame.player) ItemClearLock(slot.item);
}

// A player asks to trade: ignored players are refused, a dead partner is busy.
void AnswerRequest() {
  // The ignore test comes first, so an ignored player is refused even when no object is known for
  // the GUID. An asker who is not ignored and has no object gets no reply at all.
  uint64_t asker = TradeGetTargetGUID();
  if (FriendListIsIgnored(asker))
    TradeSendIgnore();
  else if (!GameUIObjectTypeMask(asker))
    return;
  else if (GameUIUnitIsDeadOrGhost(asker))
    TradeSendBusy();
  else
    TradeSendBegin();
}

// Only the bag-full and max-count results use flag to choose between two messages; any other value
// goes through the general inventory table, where flag plays no part.
uint32_t FailureError(uint32_t value, bool flag) {
  if (value == kResultBagFull) return flag ? kErrBagFull : kErrTargetBagFull;
  if (value == kResultMaxCount) return flag ? kErrTargetMaxCount : kErrMaxCount;
  return InventoryResultToGameError(value);
}

// Stack count and charges are part of the comparison, so a stack going from 5 to 3 counts as a
// changed slot although the item is the same.
bool SameItem(const TRADEITEM& a, const TRADEITEM& b) {
  return a.itemId == b.itemId && a.stackCount == b.stackCount && a.value4 == b.value4 && a.guid1 == b.guid1 &&
         a.enchantment == b.enchantment && a.guid2 == b.guid2 && a.value8 == b.value8 && a.value9 == b.value9 &&
         a.randomProperty == b.randomProperty;
}

}  // namespace

uint64_t TradeWindowSlotsPlayerItem(uint32_t slot) {
  if (slot >= TRADE_SLOTS) return 0;
  // The item placed by the window wins, since it names the exact object. The search below knows
  // just an entry, so with two stacks of one item it may return the other one.
  if (s_frame.player[slot].item) return s_frame.player[slot].item;
  int32_t entry = int32_t(TradeGetState().sides[0].items[slot].itemId);
  CGObject_C* player = ClntObjMgrObjectPtr(ClntObjMgrGetActivePlayer(), __FILE__, __LINE__);
  // An empty slot has entry 0 and must not reach FindItem.
  const CGBag_C* bag = player && entry > 0 ? player->GetBag() : nullptr;
  const CGItem_C* item = bag ? bag->FindItem(entry, 0) : nullptr;
  return item ? item->GetGUID() : 0;
}

bool TradeWindowSlotsTarget(uint32_t slot, TRADETARGETSLOT* entry) {
  *entry = TRADETARGETSLOT{};
  // The entry is already cleared here, so a caller that ignores the result still reads an empty
  // slot.
  if (slot >= TRADE_SLOTS) return false;
  // The record's values in message order: entry, display, stack count, wrapped,
  // gift creator, enchantment, creator, charges, property seed, random property.
  const TRADEITEM& item = TradeGetState().sides[1].items[slot];
  entry->itemId = int32_t(item.itemId);
  entry->enchantment = int32_t(item.enchantment);
  entry->creator = item.guid2;
  entry->wrapped = item.value4 != 0;
  entry->giftCreator = item.guid1;
  entry->propertySeed = int32_t(item.value9);
  entry->randomProperty = int32_t(item.randomProperty);
  entry->charges = int32_t(item.value8);
  return true;
}

void TradeFrameEnterWorld() { s_frame = TRADEFRAME(); }

// Only the cancel goes out here; s_frame keeps its contents until TradeFrameEnterWorld or the next
// partner resets it.
void TradeFrameLeaveWorld() { TradeSendCancel(); }

void TradeFrameSetTargetAccept(uint32_t state) {
  // Repeated marks signal nothing, so callers may withdraw an acceptance without checking whether
  // there was one.
  if (s_frame.targetAccept == state) return;
  s_frame.targetAccept = state;
  FrameScript_SignalEventArgs(EVENT_TRADE_ACCEPT_UPDATE, "%d%d", int32_t(s_frame.playerAccept), int32_t(state));
}

// Sends before it stores: when TradeSendSetItem refuses, s_frame keeps the old item and no event
// is signalled. Placing the item a slot already holds is not filtered out, because
// TradeFrameItemChanged relies on it being sent and announced again.
bool TradeFrameSetPlayerItem(uint32_t slot, uint64_t item, uint64_t container, uint32_t containerSlot) {
  if (slot >= TRADE_SLOTS) return false;
  if (!item)
    TradeSendClearItem(slot);
  else if (!TradeSendSetItem(item, container, containerSlot, slot))
    return false;
  s_frame.player[slot] = TRADEPLAYERSLOT{item, item ? container : 0, item ? containerSlot : 0};
  FrameScript_SignalEventArgs(EVENT_TRADE_PLAYER_ITEM_CHANGED, "%d", int32_t(slot + 1));
  return true;
}

uint64_t TradeFrameGetPlayerItem(uint32_t slot, uint64_t* container, uint32_t* containerSlot) {
  // Stands in for a slot out of range, so the out parameters are written with 0 in that case as
  // well.
  const TRADEPLAYERSLOT empty = {};
  const TRADEPLAYERSLOT& entry = slot < TRADE_SLOTS ? s_frame.player[slot] : empty;
  if (container) *container = entry.container;
  if (containerSlot) *containerSlot = entry.containerSlot;
  return entry.item;
}

void TradeFrameItemRemoved(uint64_t item) {
  if (!item || !s_frame.trader) return;
  // Does not stop at the first match, so an item listed in two slots leaves both.
  for (uint32_t slot = 0; slot < TRADE_SLOTS; ++slot)
    if (s_frame.player[slot].item == item) TradeFrameSetPlayerItem(slot, 0, 0, 0);
}

void TradeFrameItemChanged(uint64_t item) {
  if (!item || !s_frame.trader) return;
  for (uint32_t slot = 0; slot < TRADE_SLOTS; ++slot) {
    const TRADEPLAYERSLOT entry = s_frame.player[slot];
    if (entry.item == item) TradeFrameSetPlayerItem(slot, item, entry.container, entry.containerSlot);
  }
}

void TradeFrameAddCursorItem() {
  uint64_t item = 0, container = 0;
  uint32_t containerSlot = 0;
  CursorGetItem(&item, &container, &containerSlot);
  if (!item || CursorGetKind() != CURSOR_ITEM) return;
  // An item already offered is not placed a second time; it stays on the cursor.
  for (const TRADEPLAYERSLOT& slot : s_frame.player)
    if (slot.item == item) return;
  // The bound leaves out the last slot, whose item is not traded: with seven slots, indexes 0 to 5
  // are tried. When all six are taken the cursor keeps its item.
  for (uint32_t slot = 0; slot + 1 < TRADE_SLOTS; ++slot) {
    if (s_frame.player[slot].item) continue;
    if (TradeFrameSetPlayerItem(slot, item, container, containerSlot)) CursorClear(false);
    // Only the first free slot is tried. If placing fails there, the cursor keeps the item.
    return;
  }
}

bool TradeFrameAddCursorMoney() {
  // The trade code adds the offer and the cursor's copper in 64 bits, so a sum
  // past 32 bits is refused rather than wrapped.
  if (!TradeAddMoney(CursorGetMoney())) return false;
  // Reached only once the offer has taken the copper; after a refusal the cursor still holds it.
  CursorPickupMoney(0);
  return true;
}

uint64_t TradeFrameGetTrader() { return s_frame.trader; }
uint32_t TradeFrameGetPlayerAccept() { return s_frame.playerAccept; }
uint32_t TradeFrameGetTargetAccept() { return s_frame.targetAccept; }

void TradeFrameOpen(uint64_t trader) {
  if (!trader) {
    if (uint64_t was = s_frame.trader) {
      FrameScript_SignalEvent(EVENT_TRADE_CLOSED);
      // Cleared first: the interaction's end closes the partner's window again.
      s_frame.trader = 0;
      NpcInteractionEndIfGuid(was);
    }
    TradeSendCancel();
    return;
  }
  NpcInteractionSet(trader, kTradeReachSq);
  // The reset must come before the cursor's item is placed below, or it would wipe slot 0 again.
  s_frame = TRADEFRAME();
  s_frame.trader = trader;
  // A trade begun by dropping something on the partner puts that money or item into the offer
  // straight away. EVENT_TRADE_SHOW follows last, so its handlers already find the item in slot 0.
  if (TradeIsPendingFromCursor()) {
    if (CursorGetKind() == CURSOR_MONEY) {
      TradeFrameAddCursorMoney();
      CursorClear(true);
    } else if (CursorGetKind() == CURSOR_ITEM) {
      uint64_t item = 0, container = 0;
      uint32_t containerSlot = 0;
      CursorGetItem(&item, &container, &containerSlot);
      if (container && TradeFrameSetPlayerItem(0, item, container, containerSlot)) CursorClear(false);
    }
  }
  FrameScript_SignalEvent(EVENT_TRADE_SHOW);
}

void TradeFrameSetPlayerAccept(uint32_t state) {
  // The mark is sent only when it changes. A withdrawal from TradeFrameOnTargetItems or status 7
  // therefore sends an unaccept only if the player had accepted.
  if (s_frame.playerAccept == state) return;
  s_frame.playerAccept = state;
  FrameScript_SignalEventArgs(EVENT_TRADE_ACCEPT_UPDATE, "%d%d", int32_t(state), int32_t(s_frame.targetAccept));
  if (state)
    TradeSendAccept();
  else
    TradeSendUnaccept();
}

// Maps each status to a window change, a game error or both. Status 1 is answered only while no
// trade is pending, and the named errors of 0, 5 and 15 are shown only while one is. Statuses
// without a case are ignored.
void TradeFrameOnStatus(uint32_t status, uint32_t value, bool flag, uint32_t) {
  switch (status) {
    case 0:
    case 5:
      if (TradeIsPending()) ShowNamed(kErrPlayerBusy);
      break;
    case 1:
      if (!TradeIsPending()) AnswerRequest();
      break;
    case 2: TradeFrameOpen(TradeGetTargetGUID()); break;
    case 3:
      FrameScript_SignalEvent(EVENT_TRADE_REQUEST_CANCEL);
      UnlockPlayerSlots();
      TradeFrameOpen(0);
      DisplayGameError(kErrCancelled);
      break;
    case 4: TradeFrameSetTargetAccept(1); break;
    case 6: DisplayGameError(kErrNoTarget); break;
    case 7:
      TradeFrameSetPlayerAccept(0);
      TradeFrameSetTargetAccept(0);
      break;
    case 8:
      UnlockPlayerSlots();
      TradeFrameOpen(0);
      DisplayGameError(kErrComplete);
      break;
    case 9: TradeFrameSetTargetAccept(0); break;
    case 10: DisplayGameError(kErrTooFar); break;
    case 11: DisplayGameError(kErrWrongFaction); break;
    case 12:
      UnlockPlayerSlots();
      DisplayGameError(FailureError(value, flag));
      TradeFrameOpen(0);
      break;
    case 13: DisplayGameError(kErrTargetDead); break;
    case 15:
      if (TradeIsPending()) ShowNamed(kErrIgnoringYou);
      break;
    default: break;
  }
}

void TradeFrameOnTargetItems(const TRADESTATE* state) {
  if (!state) return;
  // Any change of the offer withdraws both acceptances first.
  TradeFrameSetPlayerAccept(0);
  TradeFrameSetTargetAccept(0);
  for (uint32_t slot = 0; slot < TRADE_SLOTS; ++slot) {
    const TRADEITEM& item = state->sides[1].items[slot];
    if (SameItem(item, s_frame.target[slot])) continue;
    // Stored before the event, so the same offer arriving again signals nothing. A change at index
    // 2 is announced as slot 3.
    s_frame.target[slot] = item;
    FrameScript_SignalEventArgs(EVENT_TRADE_TARGET_ITEM_CHANGED, "%d", int32_t(slot + 1));
  }
  // The spells cross over: the player's spell goes on the partner's item in the last slot and the
  // partner's spell on the player's, so a change on side 0 refreshes the target slot and one on
  // side 1 the player slot.
  if (state->sides[0].enchantSpell != s_frame.enchantSpell[0])
    FrameScript_SignalEventArgs(EVENT_TRADE_TARGET_ITEM_CHANGED, "%d", int32_t(TRADE_SLOTS));
  if (state->sides[1].enchantSpell != s_frame.enchantSpell[1])
    FrameScript_SignalEventArgs(EVENT_TRADE_PLAYER_ITEM_CHANGED, "%d", int32_t(TRADE_SLOTS));
  if (state->sides[0].money != s_frame.money[0]) {
    FrameScript_SignalEvent(EVENT_PLAYER_TRADE_MONEY);
    FrameScript_SignalEvent(EVENT_PLAYER_MONEY);
  }
  if (state->sides[1].money != s_frame.money[1]) FrameScript_SignalEvent(EVENT_TRADE_MONEY_CHANGED);
  // Stored after the comparisons above, which need the old values.
  for (uint32_t side = 0; side < TRADE_SIDES; ++side) {
    s_frame.enchantSpell[side] = state->sides[side].enchantSpell;
    s_frame.money[side] = state->sides[side].money;
  }
}
