// The auction module's state, shared by its lists, its script functions and its
// selling and bidding half.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;
struct ItemStats_C;
struct lua_State;

#define MAX_AUCTION_LIST_RESULTS 50u
#define AUCTION_NUM_SORT_KEYS 7u
// Outbid auctions kept per auction house: the oldest goes first.
#define AUCTION_MAX_OUTBID_PER_HOUSE 50u
// And all houses together, whatever house ids the server names.
#define AUCTION_MAX_OUTBID_RECORDS 500u
// Bids sent and not yet confirmed, each remembered by its auction.
#define AUCTION_MAX_PENDING_BIDS 16u

enum AUCTIONLISTTYPE : uint32_t {
  AUCTION_LIST_BROWSE = 0,
  AUCTION_LIST_OWNER = 1,
  AUCTION_LIST_BIDDER = 2,
  AUCTION_NUM_LISTS = 3,
};

enum AUCTIONSORTKEY : uint32_t {
  AUCTION_SORT_LEVEL = 0,
  AUCTION_SORT_QUALITY = 1,
  AUCTION_SORT_BID = 2,
  AUCTION_SORT_DURATION = 3,
  AUCTION_SORT_BUYOUT = 4,
  AUCTION_SORT_STATUS = 5,
  AUCTION_SORT_NAME = 6,
};

enum : uint32_t {
  AUCTION_EVENT_SHOW = 390,
  AUCTION_EVENT_CLOSED = 391,
  AUCTION_EVENT_NEW_AUCTION = 392,
  AUCTION_EVENT_ITEM_LIST = 393,
  AUCTION_EVENT_OWNED_LIST = 394,
  AUCTION_EVENT_BIDDER_LIST = 395,
};

struct AUCTIONENTRY {
  uint32_t house;
  uint32_t auctionId;
  uint32_t itemEntry;
  uint32_t enchantment;  // received and kept, not read
  uint32_t suffix;
  uint32_t propertySeed;  // received and kept, not read
  uint32_t count;
  uint32_t charges;  // received and kept, not read
  uint64_t owner;
  uint32_t minBid;
  uint32_t minIncrement;
  uint32_t buyout;
  uint32_t endTime;  // tick count
  uint64_t highBidder;
  uint32_t bid;
};

struct AUCTIONSORT {
  uint32_t key;
  uint32_t reversed;
};

struct AUCTIONLIST {
  AUCTIONENTRY pool[MAX_AUCTION_LIST_RESULTS];
  AUCTIONENTRY* entries[MAX_AUCTION_LIST_RESULTS];  // the list's order over the pool
  uint32_t count;
  uint32_t total;
  AUCTIONSORT chain[AUCTION_NUM_SORT_KEYS];
  uint32_t pending;
  int32_t selected;  // auction id, -1 for none
};

struct AUCTIONPENDINGBID {
  uint32_t auctionId;
  uint32_t bid;
};

struct AUCTIONSTATE {
  uint64_t auctioneer;
  uint32_t house;
  uint32_t nextSearchTick;  // 0: at once
  bool refreshOwner;
  bool refreshBidder;
  uint32_t ownerOffset;
  uint32_t bidderOffset;
  AUCTIONLIST lists[AUCTION_NUM_LISTS];
  // The sell slot: the item and where it came from.
  uint64_t sellItem;
  uint64_t sellSource;
  uint32_t sellSlot;
  AUCTIONPENDINGBID bids[AUCTION_MAX_PENDING_BIDS];
  uint32_t nextBid;  // the slot the next bid overwrites
};

extern AUCTIONSTATE g_auction;

// The list a script's type names ("list", "owner", "bidder", any case); null for
// another.
AUCTIONLIST* AuctionListOfType(const char* type);
// The entry at a 0-based index of the list, or null.
AUCTIONENTRY* AuctionEntryAt(AUCTIONLIST* list, int64_t index);
// The first entry of the list with the auction id, or null.
AUCTIONENTRY* AuctionFindEntry(AUCTIONLIST* list, uint32_t auctionId);
// Sorts the list on its chain (uncached item records last on their keys).
void AuctionSortList(AUCTIONLIST* list);
// -1, 0 or 1: a before b, equal, after, on the chain; items given for the keys that
// read them (null: not cached).
int32_t AuctionCompare(const AUCTIONSORT* chain, const AUCTIONENTRY& a, const ItemStats_C* itemA, const AUCTIONENTRY& b,
                       const ItemStats_C* itemB, uint64_t player);
void AuctionFireListEvent(const AUCTIONLIST* list);
// The bid or outbid on an entry: its high bidder and bid, the end raised to 90 s
// from now when it was earlier (extend); fires the list's event. False: not listed.
bool AuctionUpdateEntry(AUCTIONLIST* list, uint32_t auctionId, uint64_t bidder, uint32_t bid, bool extend);
// The first entry with the auction id leaves each list (each fires its event).
void AuctionRemoveFromAllLists(uint32_t auctionId);
// The owner and bidder list requests at an offset, while their refresh flag is set.
void AuctionRequestOwnerList(uint32_t offset);
void AuctionRequestBidderList(uint32_t offset);
// Outbid records: the first of the auction leaves.
void AuctionOutbidRemoveAuction(uint32_t auctionId);
uint32_t AuctionOutbidCount();
// The icon path of an item display (folder, backslash, icon name) into out.
void AuctionIconPath(uint32_t displayId, char* out, uint32_t size);

// The selling and bidding half: the sell slot emptied (its item unlocked,
// NEW_AUCTION_UPDATE), the command result's handler, and its script functions.
void AuctionClearSellItem();
int32_t AuctionOnCommandResult(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int Script_GetAuctionHouseDepositRate(lua_State* L);
int Script_CalculateAuctionDeposit(lua_State* L);
int Script_ClickAuctionSellItemButton(lua_State* L);
int Script_GetAuctionSellItemInfo(lua_State* L);
int Script_StartAuction(lua_State* L);
int Script_PlaceAuctionBid(lua_State* L);
