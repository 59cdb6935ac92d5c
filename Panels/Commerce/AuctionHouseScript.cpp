// The auction window's script functions: searches, the lists and their sorting,
// selection and the search filters (the selling and bidding rows live beside the
// sell slot).
#include <algorithm>

#include "AuctionHouse.h"
#include "AuctionHouseInternal.h"
#include "Base/CDataStore.h"
#include "CGItem_C.h"
#include "CurrentLocale.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "PlayerInventory.h"
#include "SStr.h"

namespace {

#define AUCTION_SEARCH_INTERVAL_MS 5000u
#define AUCTION_REMOVE_AFTER_MS 10000u
#define AUCTION_NUM_CLASSES 10u
#define AUCTION_NUM_INVTYPES 14u
#define ITEMSUBCLASS_INVTYPE_FILTER 0x200
#define ITEMSUBCLASS_HIDDEN 0x2

struct AUCTIONCLASS {
  int32_t classId;
  bool hasSubclasses;
};

const AUCTIONCLASS kClasses[AUCTION_NUM_CLASSES] = {{2, true}, {4, true},  {1, false}, {0, false}, {7, false},
                                                    {6, true}, {11, true}, {9, false}, {5, false}, {15, false}};

const struct {
  uint32_t invType;
  const char* name;
} kInvTypes[AUCTION_NUM_INVTYPES] = {
    {1, "INVTYPE_HEAD"},   {2, "INVTYPE_NECK"},      {3, "INVTYPE_SHOULDER"}, {4, "INVTYPE_BODY"},
    {5, "INVTYPE_CHEST"},  {6, "INVTYPE_WAIST"},     {7, "INVTYPE_LEGS"},     {8, "INVTYPE_FEET"},
    {9, "INVTYPE_WRIST"},  {10, "INVTYPE_HAND"},     {11, "INVTYPE_FINGER"},  {12, "INVTYPE_TRINKET"},
    {16, "INVTYPE_CLOAK"}, {23, "INVTYPE_HOLDABLE"},
};

const char* const kSortNames[AUCTION_NUM_SORT_KEYS] = {"level",  "quality", "bid", "duration",
                                                       "buyout", "status",  "name"};

uint32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < 8 ? uint32_t(g_currentLocale) : 0; }

const char* NonEmpty(const char* text) { return text && *text ? text : nullptr; }

// A number argument truncated toward zero; NaN and values past the range saturate.
int64_t Integer(lua_State* L, int index) {
  const double value = FrameScriptApi_ToNumber(L, index);
  if (!(value == value)) return 0;
  if (value >= 9.0e18) return INT64_C(9000000000000000000);
  if (value <= -9.0e18) return -INT64_C(9000000000000000000);
  return int64_t(value);
}

// The type argument's list, raising the usage error for a non-string.
AUCTIONLIST* TypeArg(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  return AuctionListOfType(FrameScriptApi_ToString(L, 1));
}

// The type and 1-based index arguments' entry (null for none).
AUCTIONENTRY* EntryArg(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsString(L, 1) || !FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "%s", usage);
  return AuctionEntryAt(AuctionListOfType(FrameScriptApi_ToString(L, 1)), Integer(L, 2) - 1);
}

int32_t SortKeyOf(const char* name) {
  for (uint32_t i = 0; name && i < AUCTION_NUM_SORT_KEYS; ++i)
    if (!SStrCmpI(name, kSortNames[i])) return int32_t(i);
  return -1;
}

// The 1-based class index's row of the filter table, or null.
const AUCTIONCLASS* ClassArg(lua_State* L, int index) {
  if (!FrameScriptApi_IsNumber(L, index)) return nullptr;
  const int64_t i = Integer(L, index);
  return i >= 1 && i <= int64_t(AUCTION_NUM_CLASSES) ? &kClasses[i - 1] : nullptr;
}

const ItemClassRec* ClassRow(int32_t classId) {
  for (int32_t i = 0; i < g_itemClassDB.GetNumRecords(); ++i) {
    const ItemClassRec* row = g_itemClassDB.GetRecordByIndex(i);
    if (row->m_classID == classId) return row;
  }
  return nullptr;
}

// The n-th (1-based) shown subclass row of a class, in table order, or null.
const ItemSubClassRec* SubClassRow(int32_t classId, int64_t n) {
  for (int32_t i = 0; i < g_itemSubClassDB.GetNumRecords() && n >= 1; ++i) {
    const ItemSubClassRec* row = g_itemSubClassDB.GetRecordByIndex(i);
    if (row->m_classID != classId || (row->m_col5 & ITEMSUBCLASS_HIDDEN)) continue;
    if (--n == 0) return row;
  }
  return nullptr;
}

// Only a name that came refreshes the list: an event for a name the server does not
// know would ask for it again at once, and every row asking doubles the next round.
int32_t BidderNameArrived(uint32_t, const uint64_t*, uintptr_t, int32_t found) {
  if (found) FrameScript_SignalEvent(AUCTION_EVENT_ITEM_LIST);
  return 0;
}

int Script_CloseAuctionHouse(lua_State*) {
  AuctionCloseWindow();
  return 0;
}

int Script_QueryAuctionItems(lua_State* L) {
  const uint32_t now = OsGetTickCount();
  if (!g_auction.auctioneer || (g_auction.nextSearchTick && int32_t(now - g_auction.nextSearchTick) < 0)) return 0;
  const char* name = FrameScriptApi_IsString(L, 1) ? FrameScriptApi_ToString(L, 1) : "";
  const uint8_t minLevel = FrameScriptApi_IsNumber(L, 2) ? uint8_t(Integer(L, 2)) : 0;
  const uint8_t maxLevel = FrameScriptApi_IsNumber(L, 3) ? uint8_t(Integer(L, 3)) : 0;
  int32_t invType = -1;
  if (FrameScriptApi_IsNumber(L, 4)) {
    const int64_t i = Integer(L, 4);
    if (i >= 1 && i <= int64_t(AUCTION_NUM_INVTYPES)) invType = int32_t(kInvTypes[i - 1].invType);
  }
  const AUCTIONCLASS* itemClass = ClassArg(L, 5);
  int32_t subclass = -1;
  if (itemClass && FrameScriptApi_IsNumber(L, 6))
    if (const ItemSubClassRec* row = SubClassRow(itemClass->classId, Integer(L, 6))) subclass = row->m_subClassID;
  const uint32_t page = FrameScriptApi_IsNumber(L, 7) ? uint32_t(Integer(L, 7)) : 0;
  const uint8_t flag = FrameScriptApi_IsNumber(L, 8) ? uint8_t(Integer(L, 8)) : 0;
  const uint32_t value = FrameScriptApi_IsNumber(L, 9) ? uint32_t(Integer(L, 9)) : UINT32_MAX;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_AUCTION_LIST_ITEMS)).Put64(g_auction.auctioneer).Put32(page * MAX_AUCTION_LIST_RESULTS);
  msg.PutString(name ? name : "");
  msg.Put8(minLevel).Put8(maxLevel).Put32(uint32_t(invType)).Put32(uint32_t(itemClass ? itemClass->classId : -1));
  msg.Put32(uint32_t(subclass)).Put32(value).Put8(flag);
  msg.Finalize();
  GameUISend(&msg);
  g_auction.nextSearchTick = now + AUCTION_SEARCH_INTERVAL_MS;
  return 0;
}

uint32_t PageOffset(lua_State* L) {
  return FrameScriptApi_IsNumber(L, 1) ? uint32_t(Integer(L, 1)) * MAX_AUCTION_LIST_RESULTS : 0;
}

int Script_GetOwnerAuctionItems(lua_State* L) {
  AuctionRequestOwnerList(PageOffset(L));
  return 0;
}

int Script_GetBidderAuctionItems(lua_State* L) {
  AuctionRequestBidderList(PageOffset(L));
  return 0;
}

int Script_GetNumAuctionItems(lua_State* L) {
  const AUCTIONLIST* list = TypeArg(L, "Usage: GetNumAuctionItems(\"type\")");
  FrameScriptApi_PushNumber(L, list ? list->count : 0);
  FrameScriptApi_PushNumber(L, list ? list->total : 0);
  return 2;
}

int Script_GetAuctionItemInfo(lua_State* L) {
  const AUCTIONENTRY* e = EntryArg(L, "Usage: GetAuctionItemInfo(\"type\", index)");
  const ItemStats_C* record = e ? g_itemCache.GetRecord(int32_t(e->itemEntry), nullptr, nullptr, 0) : nullptr;
  FrameScriptApi_CheckStack(L, 12);
  if (!record) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 1);
    FrameScriptApi_PushNumber(L, -1);
    FrameScriptApi_PushNil(L);
    for (int i = 0; i < 5; ++i) FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    return 12;
  }
  char name[256];
  ItemGetName(name, sizeof(name), int32_t(e->itemEntry), int32_t(e->suffix));
  char icon[260];
  AuctionIconPath(record->m_values[0], icon, sizeof(icon));
  const CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  uint32_t error = 0;
  const uint64_t self = ClntObjMgrGetActivePlayer();
  FrameScriptApi_PushString(L, name);
  FrameScriptApi_PushString(L, icon);
  FrameScriptApi_PushNumber(L, e->count);
  FrameScriptApi_PushNumber(L, record->m_values[1]);
  FrameScriptApi_PushFlag(L, !player || PlayerCanUseItem(player, record, &error));
  FrameScriptApi_PushNumber(L, std::max<int32_t>(int32_t(record->m_values[8]), 1));
  FrameScriptApi_PushNumber(L, e->minBid);
  FrameScriptApi_PushNumber(L, e->minIncrement);
  FrameScriptApi_PushNumber(L, e->buyout);
  FrameScriptApi_PushNumber(L, e->bid);
  const uint64_t asker = g_auction.auctioneer;
  const NameCache* bidder =
      e->highBidder ? g_nameCache.GetRecord(e->highBidder, &asker, BidderNameArrived, 0) : nullptr;
  FrameScriptApi_PushStringOrNil(L, bidder ? NonEmpty(bidder->m_name) : nullptr);
  FrameScriptApi_PushFlag(L, self && e->owner == self);
  return 12;
}

int Script_GetAuctionItemTimeLeft(lua_State* L) {
  AUCTIONENTRY* e = EntryArg(L, "Usage: GetAuctionItemTimeLeft(\"type\", index)");
  if (!e) {
    FrameScriptApi_PushNumber(L, 0);
    return 1;
  }
  const int32_t left = int32_t(e->endTime - OsGetTickCount());
  uint32_t band = 4;
  if (left <= 0) {
    band = 1;
    // Auctions the server has surely ended leave the lists.
    if (-int64_t(left) > int64_t(AUCTION_REMOVE_AFTER_MS)) AuctionRemoveFromAllLists(e->auctionId);
  } else if (left < 1800000) {
    band = 1;
  } else if (left < 7200000) {
    band = 2;
  } else if (left < 28800000) {
    band = 3;
  }
  FrameScriptApi_PushNumber(L, band);
  return 1;
}

int Script_GetAuctionItemClasses(lua_State* L) {
  int pushed = 0;
  for (const AUCTIONCLASS& c : kClasses) {
    const ItemClassRec* row = ClassRow(c.classId);
    if (!row) continue;
    FrameScriptApi_CheckStack(L, 1);
    FrameScriptApi_PushString(L, row->m_col3[Locale()] ? row->m_col3[Locale()] : "");
    ++pushed;
  }
  return pushed;
}

int Script_GetAuctionItemSubClasses(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: GetAuctionItemSubClasses(index)");
  const AUCTIONCLASS* c = ClassArg(L, 1);
  if (!c || !c->hasSubclasses) return 0;
  int pushed = 0;
  for (int32_t i = 0; i < g_itemSubClassDB.GetNumRecords(); ++i) {
    const ItemSubClassRec* row = g_itemSubClassDB.GetRecordByIndex(i);
    if (row->m_classID != c->classId || (row->m_col5 & ITEMSUBCLASS_HIDDEN)) continue;
    const char* name = NonEmpty(row->m_col19[Locale()]);
    if (!name) name = row->m_col10[Locale()] ? row->m_col10[Locale()] : "";
    FrameScriptApi_CheckStack(L, 1);
    FrameScriptApi_PushString(L, name);
    ++pushed;
  }
  return pushed;
}

int Script_GetAuctionInvTypes(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1) || !FrameScriptApi_IsNumber(L, 2))
    FrameScriptApi_Error(L, "Usage: GetAuctionInvTypes(classIndex, subClassIndex)");
  const AUCTIONCLASS* c = ClassArg(L, 1);
  if (!c || !c->hasSubclasses) return 0;
  const ItemSubClassRec* sub = SubClassRow(c->classId, Integer(L, 2));
  if (sub && !(sub->m_flags & ITEMSUBCLASS_INVTYPE_FILTER)) return 0;
  FrameScriptApi_CheckStack(L, int(AUCTION_NUM_INVTYPES));
  for (const auto& row : kInvTypes) FrameScriptApi_PushString(L, FrameScript_GetText(row.name, -1, 0));
  return int(AUCTION_NUM_INVTYPES);
}

int Script_CanSendAuctionQuery(lua_State* L) {
  FrameScriptApi_PushFlag(L, !g_auction.nextSearchTick || int32_t(OsGetTickCount() - g_auction.nextSearchTick) >= 0);
  return 1;
}

int Script_SortAuctionItems(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1) || !FrameScriptApi_IsString(L, 2))
    FrameScriptApi_Error(L, "Usage: SortAuctionItems(\"type\", \"sort\")");
  AUCTIONLIST* list = AuctionListOfType(FrameScriptApi_ToString(L, 1));
  const int32_t key = SortKeyOf(FrameScriptApi_ToString(L, 2));
  if (!list || key < 0) return 0;
  uint32_t at = 0;
  while (at < AUCTION_NUM_SORT_KEYS && list->chain[at].key != uint32_t(key)) ++at;
  if (at == AUCTION_NUM_SORT_KEYS) return 0;
  if (at == 0) {
    list->chain[0].reversed = !list->chain[0].reversed;
  } else {
    const AUCTIONSORT moved = list->chain[at];
    for (uint32_t i = at; i > 0; --i) list->chain[i] = list->chain[i - 1];
    list->chain[0] = moved;
  }
  AuctionSortList(list);
  AuctionFireListEvent(list);
  return 0;
}

int Script_SetSelectedAuctionItem(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1) || !FrameScriptApi_IsNumber(L, 2))
    FrameScriptApi_Error(L, "Usage: SetSelectedAuctionItem(\"type\", index)");
  AUCTIONLIST* list = AuctionListOfType(FrameScriptApi_ToString(L, 1));
  if (!list) return 0;
  const AUCTIONENTRY* e = AuctionEntryAt(list, Integer(L, 2) - 1);
  list->selected = e ? int32_t(e->auctionId) : -1;
  return 0;
}

int Script_GetSelectedAuctionItem(lua_State* L) {
  AUCTIONLIST* list = TypeArg(L, "Usage: GetSelectedAuctionItem(\"type\")");
  uint32_t position = 0;
  for (uint32_t i = 0; list && list->selected != -1 && i < list->count; ++i)
    if (list->entries[i]->auctionId == uint32_t(list->selected)) {
      position = i + 1;
      break;
    }
  FrameScriptApi_PushNumber(L, position);
  return 1;
}

int Script_IsAuctionSortReversed(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1) || !FrameScriptApi_IsString(L, 2))
    FrameScriptApi_Error(L, "Usage: IsAuctionSortReversed(\"type\", \"sort\")");
  const AUCTIONLIST* list = AuctionListOfType(FrameScriptApi_ToString(L, 1));
  const int32_t key = SortKeyOf(FrameScriptApi_ToString(L, 2));
  bool reversed = false;
  for (uint32_t i = 0; list && key >= 0 && i < AUCTION_NUM_SORT_KEYS; ++i)
    if (list->chain[i].key == uint32_t(key)) reversed = list->chain[i].reversed != 0;
  FrameScriptApi_PushFlag(L, reversed);
  return 1;
}

const struct {
  const char* name;
  int (*function)(lua_State*);
} kFunctions[] = {
    {"CloseAuctionHouse", Script_CloseAuctionHouse},
    {"GetAuctionHouseDepositRate", Script_GetAuctionHouseDepositRate},
    {"CalculateAuctionDeposit", Script_CalculateAuctionDeposit},
    {"ClickAuctionSellItemButton", Script_ClickAuctionSellItemButton},
    {"GetAuctionSellItemInfo", Script_GetAuctionSellItemInfo},
    {"StartAuction", Script_StartAuction},
    {"QueryAuctionItems", Script_QueryAuctionItems},
    {"GetOwnerAuctionItems", Script_GetOwnerAuctionItems},
    {"GetBidderAuctionItems", Script_GetBidderAuctionItems},
    {"GetNumAuctionItems", Script_GetNumAuctionItems},
    {"GetAuctionItemInfo", Script_GetAuctionItemInfo},
    {"GetAuctionItemTimeLeft", Script_GetAuctionItemTimeLeft},
    {"PlaceAuctionBid", Script_PlaceAuctionBid},
    {"GetAuctionItemClasses", Script_GetAuctionItemClasses},
    {"GetAuctionItemSubClasses", Script_GetAuctionItemSubClasses},
    {"GetAuctionInvTypes", Script_GetAuctionInvTypes},
    {"CanSendAuctionQuery", Script_CanSendAuctionQuery},
    {"SortAuctionItems", Script_SortAuctionItems},
    {"SetSelectedAuctionItem", Script_SetSelectedAuctionItem},
    {"GetSelectedAuctionItem", Script_GetSelectedAuctionItem},
    {"IsAuctionSortReversed", Script_IsAuctionSortReversed},
};

}  // namespace

void AuctionHouseRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void AuctionHouseUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
