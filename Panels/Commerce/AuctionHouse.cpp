#include "AuctionHouse.h"

#include <algorithm>
#include <cstring>

#include "AuctionHouseInternal.h"
#include "BTPLArray.h"
#include "Base/CDataStoreReader.h"
#include "CGItem_C.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIServices.h"
#include "NpcInteraction.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "SStr.h"

AUCTIONSTATE g_auction;

namespace {

enum : uint32_t {
  ERR_AUCTION_OUTBID_S = 360,
  ERR_AUCTION_WON_S = 361,
  ERR_AUCTION_SOLD_S = 362,
  ERR_AUCTION_EXPIRED_S = 363,
};

#define AUCTION_BID_EXTENSION_MS 90000u
#define AUCTION_ITEM_NAME_CHARS 256u

struct OUTBIDITEMINFO {
  uint32_t house;
  uint32_t auctionId;
};

TSGrowableArray<OUTBIDITEMINFO> s_outbid;

const AUCTIONSORT kBrowseChain[AUCTION_NUM_SORT_KEYS] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
const AUCTIONSORT kOwnChain[AUCTION_NUM_SORT_KEYS] = {{5, 0}, {3, 0}, {2, 0}, {0, 0}, {6, 0}, {1, 0}, {4, 0}};

// Entries of a list message land here first: a cut message leaves the list as it was.
AUCTIONENTRY s_incoming[MAX_AUCTION_LIST_RESULTS];

uint32_t ListIndex(const AUCTIONLIST* list) { return uint32_t(list - g_auction.lists); }

uint64_t ActivePlayer() { return ClntObjMgrGetActivePlayer(); }

void EmptyList(AUCTIONLIST* list) {
  list->count = 0;
  list->total = 0;
  for (uint32_t i = 0; i < MAX_AUCTION_LIST_RESULTS; ++i) list->entries[i] = &list->pool[i];
}

void ResetLists() {
  for (AUCTIONLIST& list : g_auction.lists) {
    EmptyList(&list);
    list.pending = 0;
    list.selected = -1;
  }
}

int32_t ListRecordArrived(uint32_t, const uint64_t*, uintptr_t listIndex, int32_t) {
  if (listIndex >= AUCTION_NUM_LISTS) return 0;
  AUCTIONLIST* list = &g_auction.lists[listIndex];
  if (!list->pending) return 0;
  if (--list->pending == 0) {
    AuctionSortList(list);
    AuctionFireListEvent(list);
  }
  return 0;
}

void CancelPending(AUCTIONLIST* list) {
  if (!list->pending) return;
  for (uint32_t i = 0; i < list->count; ++i)
    g_itemCache.CancelCallback(int32_t(list->entries[i]->itemEntry), ListRecordArrived, ListIndex(list));
  list->pending = 0;
}

// Count, entries, total; false for a cut message. Entries past the 50 the lists hold
// are read past and left out.
bool ReadList(CDataStore* msg, uint32_t* count, uint32_t* total) {
  CDataStoreReader in(msg);
  *count = in.U32();
  const uint32_t now = OsGetTickCount();
  AUCTIONENTRY spare;
  for (uint32_t i = 0; i < *count && in.Ok(); ++i) {
    AUCTIONENTRY* e = i < MAX_AUCTION_LIST_RESULTS ? &s_incoming[i] : &spare;
    e->house = g_auction.house;
    e->auctionId = in.U32();
    e->itemEntry = in.U32();
    e->enchantment = in.U32();
    e->suffix = in.U32();
    e->propertySeed = in.U32();
    e->count = in.U32();
    e->charges = in.U32();
    e->owner = in.U64();
    e->minBid = in.U32();
    e->minIncrement = in.U32();
    e->buyout = in.U32();
    e->endTime = now + in.U32();
    e->highBidder = in.U64();
    e->bid = in.U32();
  }
  *total = in.U32();
  return in.Ok();
}

int32_t OnList(NETMESSAGE msgId, CDataStore* msg, AUCTIONLISTTYPE type) {
  uint32_t count = 0, total = 0;
  if (!ReadList(msg, &count, &total)) {
    ObjectClientLogProtocol("Message ID %d: cut auction list dropped", int(msgId));
    return 1;
  }
  if (count > MAX_AUCTION_LIST_RESULTS) {
    ObjectClientLogProtocol("Message ID %d: auction list of %u cut to %u", int(msgId), count, MAX_AUCTION_LIST_RESULTS);
    count = MAX_AUCTION_LIST_RESULTS;
  }
  AUCTIONLIST* list = &g_auction.lists[type];
  CancelPending(list);
  EmptyList(list);
  for (uint32_t i = 0; i < count; ++i) {
    *list->entries[i] = s_incoming[i];
    const uint64_t asker = g_auction.auctioneer;
    if (!g_itemCache.GetRecord(int32_t(s_incoming[i].itemEntry), &asker, ListRecordArrived, type)) ++list->pending;
  }
  list->count = count;
  list->total = total;
  if (type == AUCTION_LIST_OWNER && total != count) g_auction.refreshOwner = true;
  if (type == AUCTION_LIST_BIDDER && total != count) g_auction.refreshBidder = true;
  if (!list->pending) {
    AuctionSortList(list);
    AuctionFireListEvent(list);
  }
  return 1;
}

int32_t OnListResult(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  return OnList(msgId, msg, AUCTION_LIST_BROWSE);
}
int32_t OnOwnerListResult(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  return OnList(msgId, msg, AUCTION_LIST_OWNER);
}
int32_t OnBidderListResult(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  return OnList(msgId, msg, AUCTION_LIST_BIDDER);
}

int32_t OnHello(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  CDataStoreReader in(msg);
  const uint64_t auctioneer = in.U64();
  const uint32_t house = in.U32();
  if (!in.Ok()) {
    ObjectClientLogProtocol("Message ID %d: cut auction hello dropped", int(msgId));
    return 1;
  }
  AuctionShowWindow(auctioneer, house);
  return 1;
}

void AppendOutbid(uint32_t house, uint32_t auctionId) {
  uint32_t ofHouse = 0, oldest = UINT32_MAX;
  for (uint32_t i = 0; i < s_outbid.Count(); ++i) {
    if (s_outbid[i].house != house) continue;
    if (oldest == UINT32_MAX) oldest = i;
    ++ofHouse;
  }
  // A server that never lets the bidder list be asked for must not grow the list.
  if (ofHouse < AUCTION_MAX_OUTBID_PER_HOUSE && s_outbid.Count() >= AUCTION_MAX_OUTBID_RECORDS) oldest = 0;
  if (ofHouse >= AUCTION_MAX_OUTBID_PER_HOUSE || s_outbid.Count() >= AUCTION_MAX_OUTBID_RECORDS) {
    for (uint32_t i = oldest; i + 1 < s_outbid.Count(); ++i) s_outbid[i] = s_outbid[i + 1];
    s_outbid.SetCount(s_outbid.Count() - 1);
  }
  if (s_outbid.Count() == s_outbid.Capacity()) s_outbid.Reserve(s_outbid.Count() ? s_outbid.Count() : 8, false);
  *s_outbid.New() = OUTBIDITEMINFO{house, auctionId};
}

int32_t OnBidderNotification(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  CDataStoreReader in(msg);
  const uint32_t house = in.U32();
  const uint32_t auctionId = in.U32();
  const uint64_t bidder = in.U64();
  const uint32_t bid = in.U32();
  const uint32_t entry = in.U32();
  const uint32_t suffix = in.U32();
  if (!in.Ok()) {
    ObjectClientLogProtocol("Message ID %d: cut auction bidder notification dropped", int(msgId));
    return 1;
  }
  char name[AUCTION_ITEM_NAME_CHARS];
  ItemGetName(name, sizeof(name), int32_t(entry), int32_t(suffix));
  if (bid == 0) {
    DisplayGameError(ERR_AUCTION_WON_S, name);
    AuctionRemoveFromAllLists(auctionId);
    return 1;
  }
  DisplayGameError(ERR_AUCTION_OUTBID_S, name);
  AppendOutbid(house, auctionId);
  if (house == g_auction.house) {
    AuctionUpdateEntry(&g_auction.lists[AUCTION_LIST_BIDDER], auctionId, bidder, bid, true);
    AuctionUpdateEntry(&g_auction.lists[AUCTION_LIST_BROWSE], auctionId, bidder, bid, true);
  }
  return 1;
}

int32_t OnOwnerNotification(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  CDataStoreReader in(msg);
  const uint32_t auctionId = in.U32();
  const uint32_t bid = in.U32();
  const uint64_t bidder = in.U64();
  const uint32_t entry = in.U32();
  const uint32_t suffix = in.U32();
  if (!in.Ok()) {
    ObjectClientLogProtocol("Message ID %d: cut auction owner notification dropped", int(msgId));
    return 1;
  }
  if (!bidder) {
    char name[AUCTION_ITEM_NAME_CHARS];
    ItemGetName(name, sizeof(name), int32_t(entry), int32_t(suffix));
    DisplayGameError(bid ? ERR_AUCTION_SOLD_S : ERR_AUCTION_EXPIRED_S, name);
    AuctionRemoveFromAllLists(auctionId);
    return 1;
  }
  if (!g_auction.auctioneer) return 1;
  AuctionUpdateEntry(&g_auction.lists[AUCTION_LIST_OWNER], auctionId, bidder, bid, true);
  AuctionUpdateEntry(&g_auction.lists[AUCTION_LIST_BROWSE], auctionId, bidder, bid, true);
  return 1;
}

struct HANDLERROW {
  NETMESSAGE opcode;
  MESSAGE_HANDLER handler;
};

const HANDLERROW kHandlers[] = {
    {MSG_AUCTION_HELLO, OnHello},
    {SMSG_AUCTION_COMMAND_RESULT, AuctionOnCommandResult},
    {SMSG_AUCTION_LIST_RESULT, OnListResult},
    {SMSG_AUCTION_OWNER_LIST_RESULT, OnOwnerListResult},
    {SMSG_AUCTION_BIDDER_LIST_RESULT, OnBidderListResult},
    {SMSG_AUCTION_BIDDER_NOTIFICATION, OnBidderNotification},
    {SMSG_AUCTION_OWNER_NOTIFICATION, OnOwnerNotification},
};

// One entry's sort keys packed into one 192-bit unsigned number (hi, lo), the chain's
// first key in the highest bits, so that comparing is a 128-bit and a 64-bit compare
// at most, not a walk over seven keys. Each key is an unsigned value that sorts
// ascending in a fixed width taken from its type; a reversed key is its complement
// within that width; an uncached item's value on the keys that read its record is the
// bit just above the real ones, so it sorts last whatever the reversed flag (and the
// order stays strict and weak). A name is its rank among the list's names.
using SORTWORDS = unsigned __int128;
struct SORTITEM {
  SORTWORDS hi;
  uint64_t lo;
  AUCTIONENTRY* entry;
};

// The sort's table of item entries: 128 slots for at most 50 entries.
#define SORT_TABLE_SLOTS 128u

// Per key (AUCTION_SORT_*): its width in bits and the mask of its real values (the
// complement of a reversed key; an uncached value is the bit above the mask).
const uint32_t kKeyBits[AUCTION_NUM_SORT_KEYS] = {32, 33, 32, 32, 32, 2, 7};
const uint64_t kKeyMask[AUCTION_NUM_SORT_KEYS] = {0x7FFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                                  0xFFFFFFFFu, 3u,          0x3Fu};

bool NameBefore(const ItemStats_C* a, const ItemStats_C* b) {
  return SStrCmpI(a->m_name[0] ? a->m_name[0] : "", b->m_name[0] ? b->m_name[0] : "") < 0;
}

// The list's distinct item records (null for an uncached one) and, per entry, the
// index of its own.
struct SORTRECORDS {
  const ItemStats_C* records[MAX_AUCTION_LIST_RESULTS];
  uint32_t count;
  uint8_t of[MAX_AUCTION_LIST_RESULTS];
};

// Each distinct record's name rank (equal names share one).
void RankNames(const SORTRECORDS& r, uint64_t* ranks) {
  uint8_t order[MAX_AUCTION_LIST_RESULTS];
  uint32_t n = 0;
  for (uint32_t i = 0; i < r.count; ++i)
    if (r.records[i]) order[n++] = uint8_t(i);
  std::sort(order, order + n, [&r](uint8_t a, uint8_t b) { return NameBefore(r.records[a], r.records[b]); });
  uint64_t rank = 0;
  for (uint32_t j = 0; j < n; ++j) {
    if (j && NameBefore(r.records[order[j - 1]], r.records[order[j]])) ++rank;
    ranks[order[j]] = rank;
  }
}

void BuildKeys(const AUCTIONSORT* chain, AUCTIONENTRY* const* entries, const SORTRECORDS& r, uint32_t count,
               uint64_t player, SORTITEM* out) {
  // The chain once: a key met again further down can never decide (its values
  // were equal the first time), so it is left out; an unknown key reads the bid.
  // The keys take the bits from the top down, 170 bits at most, so three words; a
  // key ends in word low at a left shift, and when it crosses that word's top its
  // high bits spill into the word before.
  uint32_t keys[AUCTION_NUM_SORT_KEYS], lows[AUCTION_NUM_SORT_KEYS], shifts[AUCTION_NUM_SORT_KEYS];
  uint64_t flip[AUCTION_NUM_SORT_KEYS];
  uint32_t used = 0, seen = 0, end = 0;
  bool byName = false;
  for (uint32_t k = 0; k < AUCTION_NUM_SORT_KEYS; ++k) {
    const uint32_t key = chain[k].key < AUCTION_NUM_SORT_KEYS ? chain[k].key : uint32_t(AUCTION_SORT_BID);
    if (seen & (1u << key)) continue;
    seen |= 1u << key;
    byName |= key == AUCTION_SORT_NAME;
    end += kKeyBits[key];
    keys[used] = key;
    lows[used] = (end - 1) / 64;
    shifts[used] = 64 * (lows[used] + 1) - end;
    flip[used] = chain[k].reversed ? kKeyMask[key] : 0;
    ++used;
  }
  // Records are per distinct item: their three values once each (only as many
  // slots set as are read, the rest left as they are).
  uint64_t levels[MAX_AUCTION_LIST_RESULTS], qualities[MAX_AUCTION_LIST_RESULTS], names[MAX_AUCTION_LIST_RESULTS];
  for (uint32_t j = 0; j < r.count; ++j) {
    const ItemStats_C* item = r.records[j];
    levels[j] = item ? uint64_t(std::max<int32_t>(int32_t(item->m_values[8]), 1)) : 1ull << 31;
    qualities[j] = item ? uint64_t(~item->m_values[1]) : 1ull << 32;
    names[j] = item ? 0 : 1ull << 6;
  }
  if (byName) RankNames(r, names);
  // Column by column, so that no entry's words wait on each other: one key's values
  // for every entry laid straight into their words.
  uint64_t packed[3][MAX_AUCTION_LIST_RESULTS];
  for (uint64_t* word : packed) std::fill(word, word + count, 0);
  for (uint32_t k = 0; k < used; ++k) {
    const uint32_t low = lows[k], shift = shifts[k];
    const uint64_t f = flip[k];
    const bool spills = shift + kKeyBits[keys[k]] > 64;
    auto lay = [&](auto valueOf) {
      for (uint32_t i = 0; i < count; ++i) packed[low][i] |= (valueOf(i) ^ f) << shift;
      if (spills)
        for (uint32_t i = 0; i < count; ++i) packed[low - 1][i] |= (valueOf(i) ^ f) >> (64 - shift);
    };
    switch (keys[k]) {
      case AUCTION_SORT_LEVEL: lay([&](uint32_t i) { return levels[r.of[i]]; }); break;
      case AUCTION_SORT_QUALITY: lay([&](uint32_t i) { return qualities[r.of[i]]; }); break;
      case AUCTION_SORT_DURATION: lay([&](uint32_t i) { return uint64_t(entries[i]->endTime); }); break;
      case AUCTION_SORT_BUYOUT: lay([&](uint32_t i) { return uint64_t(uint32_t(~entries[i]->buyout)); }); break;
      case AUCTION_SORT_STATUS:
        lay([&](uint32_t i) {
          const uint64_t bidder = entries[i]->highBidder;
          return uint64_t(bidder ? (bidder == player ? 0u : 1u) : 2u);
        });
        break;
      case AUCTION_SORT_NAME: lay([&](uint32_t i) { return names[r.of[i]]; }); break;
      default: lay([&](uint32_t i) { return uint64_t(entries[i]->bid); }); break;
    }
  }
  for (uint32_t i = 0; i < count; ++i) {
    out[i].hi = SORTWORDS(packed[0][i]) << 64 | packed[1][i];
    out[i].lo = packed[2][i];
    out[i].entry = entries[i];
  }
}

int32_t CompareKeys(const SORTITEM& a, const SORTITEM& b) {
  if (a.hi != b.hi) return a.hi < b.hi ? -1 : 1;
  if (a.lo != b.lo) return a.lo < b.lo ? -1 : 1;
  return 0;
}

}  // namespace

int32_t AuctionCompare(const AUCTIONSORT* chain, const AUCTIONENTRY& a, const ItemStats_C* itemA, const AUCTIONENTRY& b,
                       const ItemStats_C* itemB, uint64_t player) {
  AUCTIONENTRY* entries[2] = {const_cast<AUCTIONENTRY*>(&a), const_cast<AUCTIONENTRY*>(&b)};
  SORTRECORDS r;
  r.records[0] = itemA;
  r.records[1] = itemB;
  r.count = 2;
  r.of[0] = 0;
  r.of[1] = 1;
  SORTITEM keys[2];
  BuildKeys(chain, entries, r, 2, player, keys);
  return CompareKeys(keys[0], keys[1]);
}

void AuctionSortList(AUCTIONLIST* list) {
  SORTRECORDS r;
  r.count = 0;
  // Entries of one item share its lookup: a small open table of item entries.
  uint32_t slotEntry[SORT_TABLE_SLOTS];
  uint8_t slotRecord[SORT_TABLE_SLOTS];
  std::memset(slotRecord, 0xFF, sizeof(slotRecord));
  for (uint32_t i = 0; i < list->count; ++i) {
    const uint32_t entry = list->entries[i]->itemEntry;
    uint32_t slot = (entry * 2654435761u) >> 25;  // 7 bits: a slot of the 128
    while (slotRecord[slot] != 0xFF && slotEntry[slot] != entry) slot = (slot + 1) % (SORT_TABLE_SLOTS);
    if (slotRecord[slot] == 0xFF) {
      slotEntry[slot] = entry;
      slotRecord[slot] = uint8_t(r.count);
      r.records[r.count++] = g_itemCache.GetRecord(int32_t(entry), nullptr, nullptr, 0);
    }
    r.of[i] = slotRecord[slot];
  }
  SORTITEM items[MAX_AUCTION_LIST_RESULTS];
  BuildKeys(list->chain, list->entries, r, list->count, ActivePlayer(), items);
  // The keys stay in place; only their order moves.
  const SORTITEM* order[MAX_AUCTION_LIST_RESULTS];
  for (uint32_t i = 0; i < list->count; ++i) order[i] = &items[i];
  std::sort(order, order + list->count,
            [](const SORTITEM* a, const SORTITEM* b) { return a->hi != b->hi ? a->hi < b->hi : a->lo < b->lo; });
  for (uint32_t i = 0; i < list->count; ++i) list->entries[i] = order[i]->entry;
}

void AuctionFireListEvent(const AUCTIONLIST* list) {
  static const uint32_t kEvents[AUCTION_NUM_LISTS] = {AUCTION_EVENT_ITEM_LIST, AUCTION_EVENT_OWNED_LIST,
                                                      AUCTION_EVENT_BIDDER_LIST};
  FrameScript_SignalEvent(kEvents[ListIndex(list)]);
}

AUCTIONLIST* AuctionListOfType(const char* type) {
  static const char* const kTypes[AUCTION_NUM_LISTS] = {"list", "owner", "bidder"};
  for (uint32_t i = 0; type && i < AUCTION_NUM_LISTS; ++i)
    if (!SStrCmpI(type, kTypes[i])) return &g_auction.lists[i];
  return nullptr;
}

AUCTIONENTRY* AuctionEntryAt(AUCTIONLIST* list, int64_t index) {
  return list && index >= 0 && index < int64_t(list->count) ? list->entries[index] : nullptr;
}

AUCTIONENTRY* AuctionFindEntry(AUCTIONLIST* list, uint32_t auctionId) {
  for (uint32_t i = 0; i < list->count; ++i)
    if (list->entries[i]->auctionId == auctionId) return list->entries[i];
  return nullptr;
}

bool AuctionUpdateEntry(AUCTIONLIST* list, uint32_t auctionId, uint64_t bidder, uint32_t bid, bool extend) {
  AUCTIONENTRY* e = AuctionFindEntry(list, auctionId);
  if (!e) return false;
  e->highBidder = bidder;
  e->bid = bid;
  const uint32_t later = OsGetTickCount() + AUCTION_BID_EXTENSION_MS;
  if (extend && int32_t(e->endTime - later) < 0) e->endTime = later;
  AuctionFireListEvent(list);
  return true;
}

void AuctionRemoveFromAllLists(uint32_t auctionId) {
  for (AUCTIONLIST& list : g_auction.lists) {
    for (uint32_t i = 0; i < list.count; ++i) {
      if (list.entries[i]->auctionId != auctionId) continue;
      AUCTIONENTRY* removed = list.entries[i];
      for (uint32_t j = i; j + 1 < list.count; ++j) list.entries[j] = list.entries[j + 1];
      list.entries[--list.count] = removed;
      AuctionFireListEvent(&list);
      break;
    }
  }
}

void AuctionRequestOwnerList(uint32_t offset) {
  if (!g_auction.auctioneer || !g_auction.refreshOwner) return;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_AUCTION_LIST_OWNER_ITEMS)).Put64(g_auction.auctioneer).Put32(offset);
  msg.Finalize();
  GameUISend(&msg);
  g_auction.refreshOwner = false;
  g_auction.ownerOffset = offset;
}

void AuctionRequestBidderList(uint32_t offset) {
  if (!g_auction.auctioneer || !g_auction.refreshBidder) return;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_AUCTION_LIST_BIDDER_ITEMS)).Put64(g_auction.auctioneer).Put32(offset);
  uint32_t n = 0;
  for (uint32_t i = 0; i < s_outbid.Count(); ++i) n += s_outbid[i].house == g_auction.house;
  msg.Put32(n);
  for (uint32_t i = 0; i < s_outbid.Count(); ++i)
    if (s_outbid[i].house == g_auction.house) msg.Put32(s_outbid[i].auctionId);
  msg.Finalize();
  GameUISend(&msg);
  uint32_t kept = 0;
  for (uint32_t i = 0; i < s_outbid.Count(); ++i)
    if (s_outbid[i].house != g_auction.house) s_outbid[kept++] = s_outbid[i];
  s_outbid.SetCount(kept);
  g_auction.refreshBidder = false;
  g_auction.bidderOffset = offset;
}

void AuctionOutbidRemoveAuction(uint32_t auctionId) {
  for (uint32_t i = 0; i < s_outbid.Count(); ++i) {
    if (s_outbid[i].auctionId != auctionId) continue;
    for (uint32_t j = i; j + 1 < s_outbid.Count(); ++j) s_outbid[j] = s_outbid[j + 1];
    s_outbid.SetCount(s_outbid.Count() - 1);
    return;
  }
}

uint32_t AuctionOutbidCount() { return s_outbid.Count(); }

void AuctionIconPath(uint32_t displayId, char* out, uint32_t size) {
  const char* folder = ClientDBGetStringLookup(3);
  if (!folder) folder = "";
  SStrPrintf(out, size, "%s%s%s", folder, *folder ? "\\" : "", ItemGetInventoryIcon(displayId));
}

void AuctionShowWindow(uint64_t auctioneer, uint32_t house) {
  NpcInteractionSet(auctioneer, NPC_INTERACTION_DISTANCE_SQ);
  g_auction.auctioneer = auctioneer;
  g_auction.house = house;
  g_auction.nextSearchTick = 0;
  g_auction.refreshOwner = true;
  g_auction.refreshBidder = true;
  for (AUCTIONLIST& list : g_auction.lists) {
    CancelPending(&list);
    EmptyList(&list);
  }
  g_auction.ownerOffset = 0;
  g_auction.bidderOffset = 0;
  AuctionClearSellItem();
  FrameScript_SignalEvent(AUCTION_EVENT_SHOW);
}

void AuctionCloseWindow() {
  const uint64_t auctioneer = g_auction.auctioneer;
  if (!auctioneer) return;
  FrameScript_SignalEvent(AUCTION_EVENT_CLOSED);
  // Cleared first: ending the interaction asks the windows to close again.
  g_auction.auctioneer = 0;
  g_auction.house = 0;
  g_auction.refreshOwner = false;
  g_auction.refreshBidder = false;
  NpcInteractionEndIfGuid(auctioneer);
  AuctionClearSellItem();
}

uint64_t AuctionHouseGetAuctioneer() { return g_auction.auctioneer; }

uint64_t AuctionSellItemGUID() { return g_auction.sellItem; }

bool AuctionListItem(const char* type, uint32_t index, AUCTIONITEMDATA* out) {
  const AUCTIONENTRY* e = AuctionEntryAt(AuctionListOfType(type), index);
  if (!e || !e->itemEntry) return false;
  *out = AUCTIONITEMDATA{e->itemEntry, e->enchantment, e->charges, e->propertySeed, e->suffix};
  return true;
}

void AuctionHouseInitialize() {
  for (const HANDLERROW& row : kHandlers) GameUISetMessageHandler(row.opcode, row.handler, nullptr);
  g_auction = AUCTIONSTATE{};
  ResetLists();
  std::copy(kBrowseChain, kBrowseChain + AUCTION_NUM_SORT_KEYS, g_auction.lists[AUCTION_LIST_BROWSE].chain);
  std::copy(kOwnChain, kOwnChain + AUCTION_NUM_SORT_KEYS, g_auction.lists[AUCTION_LIST_OWNER].chain);
  std::copy(kOwnChain, kOwnChain + AUCTION_NUM_SORT_KEYS, g_auction.lists[AUCTION_LIST_BIDDER].chain);
  s_outbid.SetCount(0);
  s_outbid.Reserve(8, false);
}

void AuctionHouseShutdown() {
  for (const HANDLERROW& row : kHandlers) GameUIClearMessageHandler(row.opcode);
  for (AUCTIONLIST& list : g_auction.lists) CancelPending(&list);
  s_outbid.Clear();
}

void AuctionHouseEnterWorld() {
  AuctionClearSellItem();
  g_auction.auctioneer = 0;
  g_auction.house = 0;
  g_auction.nextSearchTick = 0;
  g_auction.refreshOwner = false;
  g_auction.refreshBidder = false;
  for (AUCTIONLIST& list : g_auction.lists) {
    CancelPending(&list);
    EmptyList(&list);
    list.selected = -1;
  }
}

void AuctionHouseLeaveWorld() { AuctionCloseWindow(); }
