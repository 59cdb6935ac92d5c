// The auction window's selling and bidding: the sell slot and its deposit, starting an
// auction, placing a bid, and the server's answers to both.
#include <cmath>

#include "AuctionHouse.h"
#include "AuctionHouseInternal.h"
#include "Base/CDataStore.h"
#include "Base/CDataStoreReader.h"
#include "CGBag_C.h"
#include "CGItem_C.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIServices.h"
#include "Loot.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "PlayerInventory.h"
#include "PlayerWords.h"

namespace {

enum : uint32_t {
  ERR_NOT_ENOUGH_MONEY = 31,
  ERR_ITEM_NOT_FOUND = 17,
  ERR_AUCTION_QUEST_ITEM = 348,
  ERR_AUCTION_BOUND_ITEM = 349,
  ERR_AUCTION_CONJURED_ITEM = 350,
  ERR_AUCTION_WRAPPED_ITEM = 351,
  ERR_AUCTION_LOOT_ITEM = 352,
  ERR_AUCTION_BAG = 353,
  ERR_AUCTION_DATABASE_ERROR = 354,
  ERR_AUCTION_BID_OWN = 355,
  ERR_AUCTION_BID_INCREMENT = 356,
  ERR_AUCTION_HIGHER_BID = 357,
  ERR_AUCTION_MIN_BID = 358,
  ERR_AUCTION_STARTED = 359,
  ERR_AUCTION_BID_PLACED = 364,
};

enum : uint32_t {
  AUCTION_ACTION_STARTED = 0,
  AUCTION_ACTION_BID = 2,
};

enum : uint32_t {
  AUCTION_RESULT_OK = 0,
  AUCTION_RESULT_INVENTORY = 1,
  AUCTION_RESULT_NO_MONEY = 3,
  AUCTION_RESULT_NOT_FOUND = 4,
  AUCTION_RESULT_HIGHER_BID = 5,
  AUCTION_RESULT_INCREMENT = 7,
  AUCTION_RESULT_OWN = 10,
};

#define ITEM_FLAG_CONJURED 0x2u
#define ITEM_FLAG_LOOTABLE 0x4u
#define AUCTION_BID_EXTENSION_MS 90000u
#define AUCTION_EMOTE_AFTER_BID 3u

// Null covers an empty slot, a GUID the object manager can't find, and an object that is neither
// item nor container. The type test must come before the cast, because the lookup returns a plain
// CGObject_C. Callers treat null as nothing to sell.
const CGItem_C* SellItem() {
  CGObject_C* object = g_auction.sellItem ? ClntObjMgrFindObject(g_auction.sellItem) : nullptr;
  const uint32_t type = object ? object->GetTypeID() : 0;
  return type == ID_ITEM || type == ID_CONTAINER ? static_cast<const CGItem_C*>(object) : nullptr;
}

// Runs when a record that SellRecord found missing arrives. The event lets scripts ask for the
// slot's info and deposit again, which until then come back as the empty answer and 0.
int32_t SellRecordArrived(uint32_t, const uint64_t*, uintptr_t, int32_t) {
  FrameScript_SignalEvent(AUCTION_EVENT_NEW_AUCTION);
  return 0;
}

// The sell item's record, asked for with the slot's callback when missing.
const ItemStats_C* SellRecord(const CGItem_C& item) {
  const uint64_t guid = item.GetGUID();
  return g_itemCache.GetRecord(int32_t(item.GetEntryID()), &guid, SellRecordArrived, 0);
}

uint32_t DepositRate() {
  const AuctionHouseRec* row = g_auction.house ? g_auctionHouseDB.GetRecord(int32_t(g_auction.house)) : nullptr;
  return row ? uint32_t(row->m_depositRate) : 0;
}

// Truncated toward zero into 32 bits as the wire carries it (NaN as 0).
uint32_t Copper(double value) {
  if (!(value == value)) return 0;
  const double t = std::trunc(value);
  // Converting a double that doesn't fit the integer type is undefined in C++, so both ends are
  // clamped before the casts below.
  if (t >= 4294967295.0) return UINT32_MAX;
  if (t <= -2147483648.0) return 0x80000000u;
  // Negatives pass through int32_t so that they wrap in a defined way: -5.5 truncates to -5 and
  // becomes 4294967291, while 12.9 becomes 12.
  return t < 0 ? uint32_t(int32_t(t)) : uint32_t(t);
}

bool HoldsItems(const CGItem_C& item) {
  // A plain item leaves bag null, which ends the loop before its first pass, so it counts as
  // holding nothing.
  const CGBag_C* bag = item.GetTypeID() == ID_CONTAINER ? item.GetBag() : nullptr;
  for (uint32_t slot = 0; bag && slot < bag->NumSlots(); ++slot)
    if (bag->SlotGUID(slot)) return true;
  return false;
}

// The game error that keeps the item out of the sell slot, 0 when it may go in.
uint32_t RefusalOf(const CGItem_C& item) {
  const uint32_t flags = item.Word(ITEM_WORD_FLAGS);
  // The first matching test decides the message, so the order matters: a bag that has things in it
  // and is also wrapped reports ERR_AUCTION_BAG. Without a cached record the bonding is unknown,
  // and the bound-item error is used.
  if (item.IsFlaggedOrEnchanted()) {
    const ItemStats_C* record = item.GetRecord();
    return record && (record->m_bonding == 4 || record->m_bonding == 5) ? ERR_AUCTION_QUEST_ITEM
                                                                        : ERR_AUCTION_BOUND_ITEM;
  }
  if (flags & ITEM_FLAG_CONJURED) return ERR_AUCTION_CONJURED_ITEM;
  if (HoldsItems(item)) return ERR_AUCTION_BAG;
  if (flags & ITEM_FLAG_WRAPPED) return ERR_AUCTION_WRAPPED_ITEM;
  if (flags & ITEM_FLAG_LOOTABLE) return ERR_AUCTION_LOOT_ITEM;
  return 0;
}

void RememberBid(uint32_t auctionId, uint32_t bid) {
  // A second bid on the same auction replaces the amount in place, so one auction never takes up
  // two slots and TakeBid finds the latest amount.
  for (AUCTIONPENDINGBID& pending : g_auction.bids)
    if (pending.auctionId == auctionId) {
      pending.bid = bid;
      return;
    }
  // The table is a ring: a new auction takes the slot at nextBid even if that still holds an
  // unanswered bid. The overwritten bid is then unknown to TakeBid, and its confirmation skips the
  // direct update of the browse entry.
  g_auction.bids[g_auction.nextBid] = AUCTIONPENDINGBID{auctionId, bid};
  g_auction.nextBid = (g_auction.nextBid + 1) % AUCTION_MAX_PENDING_BIDS;
}

// The bid sent on the auction, taken out of the table; false when none is known.
bool TakeBid(uint32_t auctionId, uint32_t* bid) {
  for (AUCTIONPENDINGBID& pending : g_auction.bids)
    if (pending.auctionId == auctionId && pending.bid) {
      *bid = pending.bid;
      // Zeroing the slot uses the bid up, so a second confirmation for the same auction finds
      // nothing. It must follow the copy to *bid, since pending refers to the table itself.
      pending = AUCTIONPENDINGBID{};
      return true;
    }
  return false;
}

void OnBidPlaced(uint32_t auctionId) {
  DisplayGameError(ERR_AUCTION_BID_PLACED);
  AuctionOutbidRemoveAuction(auctionId);
  g_auction.refreshBidder = true;
  AuctionRequestBidderList(g_auction.bidderOffset);
  // Each confirmation shows the amount sent on its own auction.
  uint32_t bid = 0;
  // Taken before the auctioneer test, so that the remembered bid leaves the table even when the
  // window has been closed in the meantime.
  const bool known = TakeBid(auctionId, &bid);
  if (g_auction.auctioneer && known)
    AuctionUpdateEntry(&g_auction.lists[AUCTION_LIST_BROWSE], auctionId, ClntObjMgrGetActivePlayer(), bid, true);
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_EMOTE)).Put32(AUCTION_EMOTE_AFTER_BID);
  msg.Finalize();
  GameUISend(&msg);
}

}  // namespace

void AuctionClearSellItem() {
  // With an empty slot nothing happens, not even the event, so calling this twice in a row is
  // harmless. The lock is released first because ItemClearLock needs the GUID that the next line
  // wipes.
  if (!g_auction.sellItem) return;
  ItemClearLock(g_auction.sellItem);
  g_auction.sellItem = 0;
  g_auction.sellSource = 0;
  g_auction.sellSlot = 0;
  FrameScript_SignalEvent(AUCTION_EVENT_NEW_AUCTION);
}

int Script_GetAuctionHouseDepositRate(lua_State* L) {
  FrameScriptApi_PushNumber(L, DepositRate());
  return 1;
}

int Script_CalculateAuctionDeposit(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: CalculateAuctionDeposit(runTime)");
  const uint32_t runTime = Copper(FrameScriptApi_ToNumber(L, 1));
  const CGItem_C* item = SellItem();
  const ItemStats_C* record = item ? SellRecord(*item) : nullptr;
  // The row is checked separately because DepositRate gives 0 both for a missing row and for a
  // rate of 0. Without a row or an item record the script gets 0.
  const bool house = g_auction.house && g_auctionHouseDB.GetRecord(int32_t(g_auction.house));
  const uint32_t value = record ? uint32_t(record->m_values[4]) * item->GetStackCount() : 0;
  FrameScriptApi_PushNumber(L, house && record ? AuctionCalculateDeposit(DepositRate(), value, runTime) : 0);
  return 1;
}

int Script_ClickAuctionSellItemButton(lua_State*) {
  uint64_t item = 0, source = 0;
  uint32_t slot = 0;
  // Swaps the cursor with the sell slot. An empty cursor gives item 0, which skips the refusal
  // checks and so takes the current item back out of the slot.
  CursorGetItem(&item, &source, &slot);
  CGObject_C* object = item ? ClntObjMgrFindObject(item) : nullptr;
  const uint32_t type = object ? object->GetTypeID() : 0;
  if (type == ID_ITEM || type == ID_CONTAINER) {
    // A refused item stays on the cursor and the slot keeps what it had, since this returns before
    // either is touched.
    if (const uint32_t error = RefusalOf(*static_cast<const CGItem_C*>(object))) {
      DisplayGameError(error);
      return 0;
    }
  }
  // Holds when the slot's own item is on the cursor, and also when cursor and slot are both empty
  // (0 == 0). The slot stays as it is and no event fires.
  if (item == g_auction.sellItem) {
    CursorClear(false);
    return 0;
  }
  const uint64_t oldItem = g_auction.sellItem, oldSource = g_auction.sellSource;
  const uint32_t oldSlot = g_auction.sellSlot;
  g_auction.sellItem = item;
  g_auction.sellSource = source;
  g_auction.sellSlot = slot;
  // The item leaves the cursor still locked: it stays locked in the slot.
  CursorClear(false);
  // Must come after CursorClear, which would otherwise drop the old item again. The old values
  // were saved above because the slot's fields already describe the new item.
  if (oldItem) CursorPickupItem(oldItem, oldSource, oldSlot, false, 0);
  FrameScript_SignalEvent(AUCTION_EVENT_NEW_AUCTION);
  return 0;
}

int Script_GetAuctionSellItemInfo(lua_State* L) {
  const CGItem_C* item = SellItem();
  const ItemStats_C* record = item ? SellRecord(*item) : nullptr;
  FrameScriptApi_CheckStack(L, 6);
  // The empty answer still pushes six values, so scripts can unpack the same positions whether the
  // slot is empty or its record is still on the way.
  if (!record) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 1);
    FrameScriptApi_PushNumber(L, -1);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 0);
    return 6;
  }
  const char* name = item->GetName();
  char icon[260];
  AuctionIconPath(record->m_values[0], icon, sizeof(icon));
  const CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  uint32_t error = 0;
  FrameScriptApi_PushString(L, name ? name : "");
  FrameScriptApi_PushString(L, icon);
  FrameScriptApi_PushNumber(L, item->GetStackCount());
  FrameScriptApi_PushNumber(L, record->m_values[5] ? double(record->m_values[1]) : -1.0);
  FrameScriptApi_PushFlag(L, !player || PlayerCanUseItem(player, record, &error));
  FrameScriptApi_PushNumber(L, double(uint32_t(record->m_values[4]) * item->GetStackCount()));
  return 6;
}

int Script_StartAuction(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1) || !FrameScriptApi_IsNumber(L, 2) || !FrameScriptApi_IsNumber(L, 3))
    FrameScriptApi_Error(L, "Usage: StartAuction(minBid, buyoutPrice, runTime)");
  if (!g_auction.auctioneer || !g_auction.sellItem) return 0;
  const uint32_t minBid = Copper(FrameScriptApi_ToNumber(L, 1));
  uint32_t buyout = Copper(FrameScriptApi_ToNumber(L, 2));
  const uint32_t runTime = Copper(FrameScriptApi_ToNumber(L, 3));
  // A buyout of 0 is left at 0, while any other is raised to at least the minimum bid: minBid 800
  // with buyout 500 sends 800.
  if (buyout && buyout < minBid) buyout = minBid;
  // Any other run time drops the request without a message, and the item stays in the slot.
  if (runTime != 120 && runTime != 480 && runTime != 1440) return 0;
  // Rounds 0.3% of the minimum bid to the nearest whole number and multiplies by 100: minBid 1000
  // gives 3.5, cut to 3, so 300. A minBid of 100 gives 0.8, cut to 0, which the next line lifts to
  // 100.
  uint32_t increment = 100u * Copper(double(float(minBid) * 0.003f + 0.5f));
  if (increment < 100) increment = 100;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_AUCTION_SELL_ITEM)).Put64(g_auction.auctioneer).Put64(g_auction.sellItem);
  msg.Put32(minBid).Put32(increment).Put32(buyout).Put32(runTime);
  msg.Finalize();
  GameUISend(&msg);
  // Empties the slot without waiting for the server's answer. It has to follow the Put64 above,
  // which reads the GUID that this call zeroes.
  AuctionClearSellItem();
  return 0;
}

int Script_PlaceAuctionBid(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1) || !FrameScriptApi_IsNumber(L, 2) || !FrameScriptApi_IsNumber(L, 3))
    FrameScriptApi_Error(L, "Usage: PlaceAuctionBid(\"type\", index, bid)");
  // Script indexes start at 1, so 1 picks entry 0. NaN fails index == index, and the range test
  // keeps the int64_t conversion defined.
  const double index = FrameScriptApi_ToNumber(L, 2);
  const AUCTIONENTRY* e = index == index && index >= 1.0 && index < 1.0e9
                              ? AuctionEntryAt(AuctionListOfType(FrameScriptApi_ToString(L, 1)), int64_t(index) - 1)
                              : nullptr;
  const CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  if (!e || !player || !g_auction.auctioneer) return 0;
  const uint32_t bid = Copper(FrameScriptApi_ToNumber(L, 3));
  // Checked in order, first failure wins, and money comes last. With a bid of 1000 and an
  // increment of 50, 1049 is refused and 1050 passes; a buyout of 1020 lets 1020 through despite
  // the increment. The sum is 64-bit so that a large bid plus its increment can't wrap.
  uint32_t refusal = 0;
  if (bid < e->minBid)
    refusal = ERR_AUCTION_MIN_BID;
  else if (bid <= e->bid)
    refusal = ERR_AUCTION_HIGHER_BID;
  else if (e->bid && uint64_t(bid) < uint64_t(e->bid) + e->minIncrement && !(e->buyout && bid >= e->buyout))
    refusal = ERR_AUCTION_BID_INCREMENT;
  else if (player->m_playerData[PLAYER_FIELD_COINAGE] < bid)
    refusal = ERR_NOT_ENOUGH_MONEY;
  if (refusal) {
    DisplayGameError(refusal);
    return 0;
  }
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_AUCTION_PLACE_BID)).Put64(g_auction.auctioneer).Put32(e->auctionId).Put32(bid);
  msg.Finalize();
  GameUISend(&msg);
  // The confirmation handled in AuctionOnCommandResult reads no amount, so the bid is kept here
  // for OnBidPlaced to look up by auction ID.
  RememberBid(e->auctionId, bid);
  return 0;
}

int32_t AuctionOnCommandResult(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  CDataStoreReader in(msg);
  const uint32_t auctionId = in.U32();
  const uint32_t action = in.U32();
  const uint32_t result = in.U32();
  // The tail of the message depends on the result: one word for an inventory error, a GUID and
  // then a word for a higher bid. These reads must stay in this order, and the single Ok test
  // below covers them all before anything is acted on.
  const uint32_t inventoryResult = result == AUCTION_RESULT_INVENTORY ? in.U32() : 0;
  const uint64_t highBidder = result == AUCTION_RESULT_HIGHER_BID ? in.U64() : 0;
  const uint32_t highBid = result == AUCTION_RESULT_HIGHER_BID ? in.U32() : 0;
  if (!in.Ok()) {
    ObjectClientLogProtocol("Message ID %d: cut auction command result dropped", int(msgId));
    return 1;
  }
  switch (result) {
    case AUCTION_RESULT_OK:
      if (action == AUCTION_ACTION_STARTED) {
        DisplayGameError(ERR_AUCTION_STARTED);
        g_auction.refreshOwner = true;
        AuctionRequestOwnerList(g_auction.ownerOffset);
        AuctionClearSellItem();
      } else if (action == AUCTION_ACTION_BID) {
        OnBidPlaced(auctionId);
      }
      break;
    case AUCTION_RESULT_HIGHER_BID:
      // The server's bidder and amount go into both lists, so the next PlaceAuctionBid on that
      // entry is checked against the new high bid.
      if (g_auction.auctioneer) {
        AuctionUpdateEntry(&g_auction.lists[AUCTION_LIST_BROWSE], auctionId, highBidder, highBid, false);
        AuctionUpdateEntry(&g_auction.lists[AUCTION_LIST_BIDDER], auctionId, highBidder, highBid, false);
      }
      DisplayGameError(ERR_AUCTION_HIGHER_BID);
      break;
    case AUCTION_RESULT_INVENTORY: DisplayGameError(InventoryResultToGameError(inventoryResult)); break;
    case AUCTION_RESULT_NO_MONEY: DisplayGameError(ERR_NOT_ENOUGH_MONEY); break;
    case AUCTION_RESULT_NOT_FOUND: DisplayGameError(ERR_ITEM_NOT_FOUND); break;
    case AUCTION_RESULT_INCREMENT: DisplayGameError(ERR_AUCTION_BID_INCREMENT); break;
    case AUCTION_RESULT_OWN: DisplayGameError(ERR_AUCTION_BID_OWN); break;
    default: DisplayGameError(ERR_AUCTION_DATABASE_ERROR); break;
  }
  return 1;
}
