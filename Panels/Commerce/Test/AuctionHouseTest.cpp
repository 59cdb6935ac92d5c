// The auction window's lists: opening, the list results and their cap, the sort chain
// and its headers, time bands and removal, notifications and the outbid list, the
// search and page requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "AuctionHouse.h"
#include "AuctionHouseInternal.h"
#include "CommerceAuctionTextTestSupport.h"
#include "DBCacheInstances.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "SStr.h"
#include "UpdateBuilder.h"

namespace {

// Owner of each auction that List writes, and the rival wherever a test needs another bidder.
const uint64_t kOther = 0x0000000000000777ull;

// One auction as the tests list it. The brace lists fill the first five fields by position, so the
// order matters; bidder 0 means no bid, and timeLeft is in milliseconds.
struct Auction {
  uint32_t id;
  uint32_t item;
  uint64_t bidder;
  uint32_t bid;
  uint32_t timeLeft;
  uint32_t minBid = 10;
  uint32_t increment = 5;
  uint32_t buyout = 0;
};

class AuctionHouseTest : public CommerceAuctionTextTest {
protected:
  void SetUp() override {
    CommerceAuctionTextTest::SetUp();
    // Apple and Bread share level 5 and differ in quality, 2 against 4, while Cheese has level 9
    // and quality 1. The expected orders below rest on these numbers.
    AddItemRecord(9001, "Apple", 2, 5);
    AddItemRecord(9002, "Bread", 4, 5);
    AddItemRecord(9003, "Cheese", 1, 9);
    Hello(1);
  }
  // Opens the window in the given house and discards the events of opening, so tests see only
  // their own.
  void Hello(uint32_t house) {
    ASSERT_TRUE(Deliver(MSG_AUCTION_HELLO, testupdate::Bytes().u64(kAuctioneer).u32(house).b));
    WindowEvents();
  }
  // Builds a list result: the count, 64 bytes per auction, then the total, so one auction makes 72
  // bytes. A count other than UINT32_MAX is written as given, which lets a test claim more entries
  // than the message holds.
  static std::vector<uint8_t> List(const std::vector<Auction>& auctions, uint32_t total, uint32_t count = UINT32_MAX) {
    testupdate::Bytes b;
    b.u32(count == UINT32_MAX ? uint32_t(auctions.size()) : count);
    for (const Auction& a : auctions)
      b.u32(a.id)
          .u32(a.item)
          .u32(0)
          .u32(0)
          .u32(0)
          .u32(1)
          .u32(0)
          .u64(kOther)
          .u32(a.minBid)
          .u32(a.increment)
          .u32(a.buyout)
          .u32(a.timeLeft)
          .u64(a.bidder)
          .u32(a.bid);
    b.u32(total);
    return b.b;
  }
  // Joins the item names in the order the scripts see them, so one string comparison checks a
  // whole sort.
  std::string Names(const std::string& type) {
    std::string names;
    const AUCTIONLIST* list = AuctionListOfType(type.c_str());
    for (uint32_t i = 1; i <= list->count; ++i)
      names += Value("GetAuctionItemInfo('" + type + "', " + std::to_string(i) + ")") + ";";
    return names;
  }
  uint64_t Player() const { return m_player->GetGUID(); }
};

TEST_F(AuctionHouseTest, HelloOpensAndCloseEndsTheWindow) {
  EXPECT_EQ(AuctionHouseGetAuctioneer(), kAuctioneer);
  Run("CloseAuctionHouse()");
  EXPECT_EQ(WindowEvents(), "AUCTION_HOUSE_CLOSED;");
  EXPECT_EQ(AuctionHouseGetAuctioneer(), 0u);
  // A second close finds no open window and must not signal again.
  Run("CloseAuctionHouse()");
  EXPECT_EQ(WindowEvents(), "");
}

TEST_F(AuctionHouseTest, ClickingBidTwiceMovesItFirstThenReverses) {
  EXPECT_EQ(Value("IsAuctionSortReversed('list', 'bid')"), "nil");
  Run("SortAuctionItems('list', 'bid')");
  EXPECT_EQ(g_auction.lists[AUCTION_LIST_BROWSE].chain[0].key, uint32_t(AUCTION_SORT_BID));
  // The former leading key moves down one place and goes on breaking ties.
  EXPECT_EQ(g_auction.lists[AUCTION_LIST_BROWSE].chain[1].key, uint32_t(AUCTION_SORT_LEVEL));
  EXPECT_EQ(Value("IsAuctionSortReversed('list', 'bid')"), "nil");
  // The same column in other letter case: list and sort names are matched ignoring case, so this
  // counts as the second click and reverses the key.
  Run("SortAuctionItems('LIST', 'Bid')");
  EXPECT_EQ(Value("IsAuctionSortReversed('list', 'bid')"), "1");
  // One update per accepted click, even though the list is empty.
  EXPECT_EQ(WindowEvents(), "AUCTION_ITEM_LIST_UPDATE;AUCTION_ITEM_LIST_UPDATE;");
  // An unknown sort name does nothing and reads as not reversed.
  Run("SortAuctionItems('list', 'colour')");
  EXPECT_EQ(WindowEvents(), "");
  EXPECT_EQ(Value("IsAuctionSortReversed('list', 'colour')"), "nil");
  EXPECT_TRUE(Raises("SortAuctionItems('list')", "Usage: SortAuctionItems(\"type\", \"sort\")"));
}

TEST_F(AuctionHouseTest, OwnerListSortsOwnBidThenOthersThenNone) {
  ASSERT_TRUE(
      Deliver(SMSG_AUCTION_OWNER_LIST_RESULT,
              List({{1, 9001, 0, 0, 3600000}, {2, 9002, kOther, 20, 3600000}, {3, 9003, Player(), 30, 3600000}}, 3)));
  EXPECT_EQ(WindowEvents(), "AUCTION_OWNED_LIST_UPDATE;");
  // Cheese has the player's bid, Bread another's and Apple none. By level Cheese would come last
  // with its 9, so this order shows that the owner list starts from the bid status.
  EXPECT_EQ(Names("owner"), "Cheese;Bread;Apple;");
}

TEST_F(AuctionHouseTest, EqualLevelsSortTheBetterQualityFirst) {
  ASSERT_TRUE(Deliver(SMSG_AUCTION_LIST_RESULT, List({{1, 9001, 0, 0, 3600000}, {2, 9002, 0, 0, 3600000}}, 2)));
  EXPECT_EQ(Names("list"), "Bread;Apple;");
  // The second value is the total the server reported, which may exceed the entries held.
  EXPECT_EQ(Value("GetNumAuctionItems('list')", 2), "2");
  EXPECT_EQ(Value("GetAuctionItemInfo('list', 1)", 4), "4");
  // An index past the list yields placeholders, a count of 1 and a quality of -1, and raises no
  // error.
  EXPECT_EQ(Value("GetAuctionItemInfo('list', 3)", 3), "1");
  EXPECT_EQ(Value("GetAuctionItemInfo('list', 3)", 4), "-1");
}

// Written by hand because List puts zeros into the enchantment, property and seed fields. Each of
// them gets its own number, so two swapped fields would show.
TEST_F(AuctionHouseTest, TooltipReadsAnEntryAsTheServerListedIt) {
  testupdate::Bytes b;
  b.u32(1).u32(5).u32(9002).u32(31).u32(77).u32(41).u32(3).u32(2).u64(kOther).u32(10).u32(5).u32(0).u32(60000).u64(0);
  b.u32(0).u32(1);
  ASSERT_TRUE(Deliver(SMSG_AUCTION_BIDDER_LIST_RESULT, b.b));
  AUCTIONITEMDATA data{};
  // This index is 0-based, unlike the scripts' one, so 0 is the single entry and 1 is already past
  // the end. The list name is matched ignoring case, and an unknown name fails.
  ASSERT_TRUE(AuctionListItem("Bidder", 0, &data));
  EXPECT_EQ(data.itemEntry, 9002u);
  EXPECT_EQ(data.enchantment, 31u);
  EXPECT_EQ(data.randomProperty, 77u);
  EXPECT_EQ(data.propertySeed, 41u);
  EXPECT_EQ(data.charges, 2u);
  EXPECT_FALSE(AuctionListItem("bidder", 1, &data));
  EXPECT_FALSE(AuctionListItem("auctions", 0, &data));
  EXPECT_EQ(AuctionSellItemGUID(), 0u);
}

TEST_F(AuctionHouseTest, UncachedItemsWaitForTheirRecordsAndSortLast) {
  ASSERT_TRUE(Deliver(SMSG_AUCTION_LIST_RESULT,
                      List({{1, 9900, 0, 0, 3600000}, {2, 9001, 0, 0, 3600000}, {3, 9901, 0, 0, 3600000}}, 3)));
  // Two of the three items lack a record, so the update event is held back until both have come;
  // the first arrival alone stays silent.
  EXPECT_EQ(WindowEvents(), "");
  AddItemRecord(9900, "Zither", 1, 1);
  EXPECT_EQ(WindowEvents(), "");
  // An uncached entry compares after every cached one on the item's keys.
  AUCTIONENTRY a{}, b{};
  // The entries are equal in all their own fields, so only the presence of a record can decide.
  // With neither record present the result is a tie.
  const AUCTIONSORT* chain = g_auction.lists[AUCTION_LIST_BROWSE].chain;
  ItemStats_C item{};
  EXPECT_EQ(AuctionCompare(chain, a, &item, b, nullptr, 0), -1);
  EXPECT_EQ(AuctionCompare(chain, a, nullptr, b, &item, 0), 1);
  EXPECT_EQ(AuctionCompare(chain, a, nullptr, b, nullptr, 0), 0);
  AddItemRecord(9901, "Yam", 1, 1);
  EXPECT_EQ(WindowEvents(), "AUCTION_ITEM_LIST_UPDATE;");
  // Yam and Zither have level 1 and come before Apple's 5. They tie on the other keys too, so the
  // name decides between them.
  EXPECT_EQ(Names("list"), "Yam;Zither;Apple;");
}

// The chain's rules written out plainly, one key at a time: level (read as signed, at
// least 1) ascending, quality descending, bid ascending, end time ascending, buyout
// descending, status (the player's bid, another's, none), name ignoring case; a
// reversed key turns its answer round; an uncached item is last on level, quality and
// name whatever the flag; a key past the seven reads the bid.
int32_t ReferenceCompare(const AUCTIONSORT* chain, const AUCTIONENTRY& a, const ItemStats_C* ia, const AUCTIONENTRY& b,
                         const ItemStats_C* ib, uint64_t player) {
  for (uint32_t k = 0; k < AUCTION_NUM_SORT_KEYS; ++k) {
    const uint32_t key = chain[k].key;
    const bool readsItem = key == AUCTION_SORT_LEVEL || key == AUCTION_SORT_QUALITY || key == AUCTION_SORT_NAME;
    // Returns before the reversed flag is looked at, which is what keeps an uncached item last in
    // either direction. When both records are missing the key says nothing and the next one is
    // tried.
    if (readsItem && (!ia || !ib)) {
      if (!ia && !ib) continue;
      return ia ? -1 : 1;
    }
    int32_t answer = 0;
    // The 64-bit operands hold any uint32_t, so 0 against 0xFFFFFFFF compares correctly where a
    // 32-bit subtraction would wrap.
    auto order = [&answer](int64_t x, int64_t y) { answer = x < y ? -1 : x > y ? 1 : 0; };
    // Ranks the player's own bid 0, another's 1 and no bid 2. Bidder 0 is tested first, so a
    // player guid of 0 would still not claim auctions without a bid.
    auto status = [player](const AUCTIONENTRY& e) { return !e.highBidder ? 2 : e.highBidder == player ? 0 : 1; };
    // 0x80000000 reads as a negative number and is lifted to 1, the same as level 0, while 300
    // stays 300.
    auto level = [](const ItemStats_C* i) { return std::max<int64_t>(int32_t(i->m_values[8]), 1); };
    switch (key) {
      case AUCTION_SORT_LEVEL: order(level(ia), level(ib)); break;
      // The operands are swapped to sort descending; the buyout below does the same.
      case AUCTION_SORT_QUALITY: order(ib->m_values[1], ia->m_values[1]); break;
      case AUCTION_SORT_DURATION: order(a.endTime, b.endTime); break;
      case AUCTION_SORT_BUYOUT: order(b.buyout, a.buyout); break;
      case AUCTION_SORT_STATUS: order(status(a), status(b)); break;
      case AUCTION_SORT_NAME: {
        // A record without a name compares as an empty one, since the comparison needs a string on
        // both sides.
        const int32_t c = SStrCmpI(ia->m_name[0] ? ia->m_name[0] : "", ib->m_name[0] ? ib->m_name[0] : "");
        answer = c < 0 ? -1 : c > 0 ? 1 : 0;
        break;
      }
      // Takes the bid key and any key number the other cases do not know.
      default: order(a.bid, b.bid); break;
    }
    // The first key that tells the two apart decides, and any nonzero flag turns its answer round.
    if (answer) return chain[k].reversed ? -answer : answer;
  }
  return 0;
}

// Random pages and chains (fixed seed) over the edge values: the sort gives exactly the
// order std::sort gives on the plain rules, ties included, and AuctionCompare agrees.
TEST_F(AuctionHouseTest, SortMatchesThePlainRulesOnRandomPagesAndChains) {
  static const char* const kNames[] = {"Apple", "apple", "APPLE", "Bread", "", "Zither", "a", "Apples", "bread", "~x"};
  // Values on both sides of one byte's range and of the sign bit, where a narrowed or wrongly
  // signed key would sort differently.
  static const uint32_t kLevels[] = {0, 1, 2, 60, 255, 256, 300, 0x7FFFFFFFu, 0x80000000u, UINT32_MAX};
  static const uint32_t kQualities[] = {0, 1, 4, 7, 8, 200, 0x80000000u, UINT32_MAX};
  static const uint32_t kMoney[] = {0, 1, 100, 0x7FFFFFFFu, 0x80000000u, UINT32_MAX - 1, UINT32_MAX};
  const uint32_t kItems = 24;
  // The steps 3 and 7 share no factor with the table sizes 8 and 10, so 24 items meet every name,
  // quality and level. Items 0 and 10 share name and level but differ in quality.
  for (uint32_t i = 0; i < kItems; ++i)
    AddItemRecord(9100 + i, kNames[i % 10], kQualities[(i * 3) % 8], kLevels[(i * 7) % 10]);
  std::mt19937 rng(20261228u);
  // n must not be 0, because the remainder is taken by it.
  auto pick = [&rng](uint32_t n) { return uint32_t(rng() % n); };
  // Two times in three an edge value from the table, otherwise any 32-bit number.
  auto money = [&](void) { return pick(3) ? kMoney[pick(7)] : uint32_t(rng()); };
  const uint64_t player = Player();
  // Carries over from trial to trial; each one rewrites the chain, the count and the entries up to
  // that count before sorting.
  static AUCTIONLIST list;
  for (uint32_t trial = 0; trial < 3000; ++trial) {
    // Every tenth trial sorts an empty list and the one after it a full list; the rest take a
    // random length of at least 1.
    const uint32_t count = trial % 10 == 0   ? 0
                           : trial % 10 == 1 ? MAX_AUCTION_LIST_RESULTS
                                             : 1 + pick(MAX_AUCTION_LIST_RESULTS);
    // A permutation most times (as the scripts keep it), else any keys, repeats and unknown ones too.
    for (uint32_t k = 0; k < AUCTION_NUM_SORT_KEYS; ++k) list.chain[k] = AUCTIONSORT{k, pick(2) ? 0u : 1u + pick(3)};
    // Three trials in four shuffle the keys. The fourth draws each from 0 to 8 on its own and
    // keeps the flags set above.
    if (trial % 4) {
      std::shuffle(list.chain, list.chain + AUCTION_NUM_SORT_KEYS, rng);
    } else {
      for (AUCTIONSORT& s : list.chain) s.key = pick(9);
    }
    // Few distinct values per field so that many entries tie on many keys.
    const uint32_t spread = 1 + pick(6);
    for (uint32_t i = 0; i < count; ++i) {
      AUCTIONENTRY& e = list.pool[i];
      e = AUCTIONENTRY{};
      e.auctionId = i + 1;
      // With a spread of 1 the page uses 4 different items, with 6 all 24. About one entry in
      // eight gets an id without a record.
      e.itemEntry = pick(8) ? 9100 + pick(std::min(kItems, spread * 4)) : 9990 + pick(3);  // 999x: uncached
      e.bid = pick(2) ? money() : pick(spread);
      e.buyout = pick(2) ? money() : pick(spread);
      e.endTime = pick(3) ? kMoney[pick(7)] : pick(2) ? pick(spread) : uint32_t(rng());
      const uint32_t bidder = pick(3);
      e.highBidder = bidder == 0 ? 0 : bidder == 1 ? player : kOther;
      list.entries[i] = &e;
    }
    list.count = count;
    const ItemStats_C* records[MAX_AUCTION_LIST_RESULTS];
    // Indexed by place in the pool and not in entries, because sorting moves the pointers while
    // the pool stays put. No callback is passed, so an uncached item simply gives null.
    for (uint32_t i = 0; i < count; ++i)
      records[i] = g_itemCache.GetRecord(int32_t(list.pool[i].itemEntry), nullptr, nullptr, 0);
    AUCTIONENTRY* expected[MAX_AUCTION_LIST_RESULTS];
    // Copied before AuctionSortList reorders the list. std::sort is not stable, so the place of
    // tied entries depends on the starting order and both sorts must begin from the same one.
    std::copy(list.entries, list.entries + count, expected);
    std::sort(expected, expected + count, [&](const AUCTIONENTRY* a, const AUCTIONENTRY* b) {
      return ReferenceCompare(list.chain, *a, records[a - list.pool], *b, records[b - list.pool], player) < 0;
    });
    AuctionSortList(&list);
    // Compares pointers, so tied entries that would read the same on screen are still told apart.
    for (uint32_t i = 0; i < count; ++i) ASSERT_EQ(list.entries[i], expected[i]) << "trial " << trial << " at " << i;
    // The count is tested first because pick(0) would divide by zero on an empty page. These pairs
    // check the comparison itself, including an entry against itself.
    for (uint32_t n = 0; count && n < 20; ++n) {
      const uint32_t x = pick(count), y = pick(count);
      ASSERT_EQ(AuctionCompare(list.chain, list.pool[x], records[x], list.pool[y], records[y], player),
                ReferenceCompare(list.chain, list.pool[x], records[x], list.pool[y], records[y], player))
          << "trial " << trial;
    }
  }
}

TEST_F(AuctionHouseTest, BidderNameRefreshesTheListOnlyWhenItCame) {
  ASSERT_TRUE(Deliver(SMSG_AUCTION_LIST_RESULT, List({{1, 9001, kOther, 20, 3600000}}, 1)));
  WindowEvents();
  // The eleventh value is the high bidder's name; it is nil while unknown, and reading it asks for
  // the name.
  EXPECT_EQ(Value("GetAuctionItemInfo('list', 1)", 11), "nil");
  EXPECT_EQ(Value("GetAuctionItemInfo('list', 1)", 11), "nil");
  // A failed lookup brings nothing new to show, so it must not refresh the list.
  g_nameCache.RecordNotFound(kOther);
  EXPECT_EQ(WindowEvents(), "");
  NameCache name{};
  SStrCopy(name.m_name, "Bidder", sizeof(name.m_name));
  name.m_guid = kOther;
  // Asks again after the failure, so that the record added next has a request to answer.
  EXPECT_EQ(Value("GetAuctionItemInfo('list', 1)", 11), "nil");
  g_nameCache.AddRecord(&name, kOther);
  EXPECT_EQ(WindowEvents(), "AUCTION_ITEM_LIST_UPDATE;");
  EXPECT_EQ(Value("GetAuctionItemInfo('list', 1)", 11), "Bidder");
  // The cache outlives the test, and this one begins by expecting the name to be unknown.
  g_nameCache.Clear();
}

TEST_F(AuctionHouseTest, EndedAuctionsShowBandOneAndLeaveAfterTenSeconds) {
  // Sorted Bread (level 5, quality 4), Apple (level 5), Cheese (level 9).
  ASSERT_TRUE(Deliver(SMSG_AUCTION_LIST_RESULT,
                      List({{1, 9001, 0, 0, 1000}, {2, 9003, 0, 0, 8000}, {3, 9002, 0, 0, 7300000}}, 3)));
  ASSERT_TRUE(Deliver(SMSG_AUCTION_BIDDER_LIST_RESULT, List({{1, 9001, 0, 0, 1000}}, 1)));
  // At 13 seconds Apple, listed with 1 second, ended 12 seconds ago and Cheese, with 8, ended 5
  // seconds ago. Bread has 7287000 ms left, just over two hours, which is band 3.
  SetClock(Clock() + 13000);
  WindowEvents();
  EXPECT_EQ(Value("GetAuctionItemTimeLeft('list', 1)"), "3");
  // Apple ended 12 s ago: band 1, and it leaves every list.
  EXPECT_EQ(Value("GetAuctionItemTimeLeft('list', 2)"), "1");
  // Reading the time left is what removes the auction, and each list that held it signals its own
  // update.
  EXPECT_EQ(WindowEvents(), "AUCTION_ITEM_LIST_UPDATE;AUCTION_BIDDER_LIST_UPDATE;");
  EXPECT_EQ(g_auction.lists[AUCTION_LIST_BROWSE].count, 2u);
  // The total is the server's figure and does not drop with a local removal.
  EXPECT_EQ(g_auction.lists[AUCTION_LIST_BROWSE].total, 3u);
  EXPECT_EQ(g_auction.lists[AUCTION_LIST_BIDDER].count, 0u);
  // Cheese ended 5 s ago: band 1, kept.
  EXPECT_EQ(Value("GetAuctionItemTimeLeft('list', 2)"), "1");
  EXPECT_EQ(g_auction.lists[AUCTION_LIST_BROWSE].count, 2u);
  EXPECT_EQ(Value("GetAuctionItemTimeLeft('list', 9)"), "0");
}

TEST_F(AuctionHouseTest, OutbidRaisesAShortEndToNinetySeconds) {
  ASSERT_TRUE(Deliver(SMSG_AUCTION_BIDDER_LIST_RESULT,
                      List({{1, 9001, Player(), 20, 30000}, {2, 9002, Player(), 20, 600000}}, 2)));
  WindowEvents();
  // The clock stands still until a test sets it, so the end times can be compared exactly.
  const uint32_t now = Clock();
  auto outbid = [this](uint32_t id) {
    ASSERT_TRUE(Deliver(SMSG_AUCTION_BIDDER_NOTIFICATION,
                        testupdate::Bytes().u32(1).u32(id).u64(kOther).u32(40).u32(9001).u32(0).b));
  };
  outbid(1);
  outbid(2);
  // Auction 2 is Bread, but both messages carry item 9001: the shown name comes from the message
  // and not from the listed entry.
  EXPECT_EQ(LastError(), "outbid Apple");
  const AUCTIONENTRY* first = AuctionFindEntry(&g_auction.lists[AUCTION_LIST_BIDDER], 1);
  const AUCTIONENTRY* second = AuctionFindEntry(&g_auction.lists[AUCTION_LIST_BIDDER], 2);
  // Only 30 seconds were left, so the end moves out to 90; the other auction had 600 and keeps
  // them.
  EXPECT_EQ(first->endTime, now + 90000);
  EXPECT_EQ(first->highBidder, kOther);
  EXPECT_EQ(first->bid, 40u);
  EXPECT_EQ(second->endTime, now + 600000);
  EXPECT_EQ(WindowEvents(), "AUCTION_BIDDER_LIST_UPDATE;AUCTION_BIDDER_LIST_UPDATE;");
  // A won auction leaves every list.
  ASSERT_TRUE(Deliver(SMSG_AUCTION_BIDDER_NOTIFICATION,
                      testupdate::Bytes().u32(1).u32(2).u64(kOther).u32(0).u32(9002).u32(0).b));
  EXPECT_EQ(LastError(), "won Bread");
  EXPECT_EQ(g_auction.lists[AUCTION_LIST_BIDDER].count, 1u);
}

// The bidder and bid fields tell the three cases apart: a bidder means a new bid, no bidder with
// an amount means sold, and neither means expired. Sold and expired auctions both leave the owner
// list.
TEST_F(AuctionHouseTest, OwnerNotificationsSellExpireAndBid) {
  ASSERT_TRUE(Deliver(SMSG_AUCTION_OWNER_LIST_RESULT, List({{1, 9001, 0, 0, 30000}, {2, 9002, 0, 0, 30000}}, 2)));
  WindowEvents();
  ASSERT_TRUE(
      Deliver(SMSG_AUCTION_OWNER_NOTIFICATION, testupdate::Bytes().u32(1).u32(50).u64(kOther).u32(9001).u32(0).b));
  EXPECT_EQ(AuctionFindEntry(&g_auction.lists[AUCTION_LIST_OWNER], 1)->bid, 50u);
  ASSERT_TRUE(Deliver(SMSG_AUCTION_OWNER_NOTIFICATION, testupdate::Bytes().u32(1).u32(50).u64(0).u32(9001).u32(0).b));
  EXPECT_EQ(LastError(), "sold Apple");
  ASSERT_TRUE(Deliver(SMSG_AUCTION_OWNER_NOTIFICATION, testupdate::Bytes().u32(2).u32(0).u64(0).u32(9002).u32(0).b));
  EXPECT_EQ(LastError(), "expired Bread");
  EXPECT_EQ(g_auction.lists[AUCTION_LIST_OWNER].count, 0u);
}

TEST_F(AuctionHouseTest, SearchSendsItsFiltersAndWaitsFiveSeconds) {
  Run("QueryAuctionItems('Sword', 10, 20, 2, 11, 1, 2, 1, 7)");
  auto sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  testupdate::Bytes expected;
  // The page number 2 is sent as the first entry wanted, 2 times 50.
  expected.u32(CMSG_AUCTION_LIST_ITEMS).u64(kAuctioneer).u32(100);
  // The name goes out with its closing zero byte, 6 bytes in all. The fifth and sixth arguments,
  // 11 and 1, reach the message as UINT32_MAX, which is -1 and sets no filter.
  expected.raw("Sword", 6).u8(10).u8(20).u32(2).u32(UINT32_MAX).u32(UINT32_MAX).u32(7).u8(1);
  EXPECT_EQ(sent[0], expected.b);
  EXPECT_EQ(Value("CanSendAuctionQuery()"), "nil");
  // Inside the waiting time the search is dropped without an error.
  Run("QueryAuctionItems('Sword')");
  EXPECT_TRUE(TakeSent().empty());
  // Exactly five seconds are enough.
  SetClock(Clock() + 5000);
  EXPECT_EQ(Value("CanSendAuctionQuery()"), "1");
  // Defaults: every filter -1 but the ninth argument's -1.
  Run("QueryAuctionItems()");
  sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  testupdate::Bytes defaults;
  // Without arguments the name is just its closing byte, followed by two zero level bytes.
  defaults.u32(CMSG_AUCTION_LIST_ITEMS).u64(kAuctioneer).u32(0).u8(0).u8(0).u8(0);
  defaults.u32(UINT32_MAX).u32(UINT32_MAX).u32(UINT32_MAX).u32(UINT32_MAX).u8(0);
  EXPECT_EQ(sent[0], defaults.b);
}

TEST_F(AuctionHouseTest, OwnerTotalBeyondThePageAllowsTheNextPage) {
  Run("GetOwnerAuctionItems(0)");
  EXPECT_EQ(TakeSent().size(), 1u);
  // The same page asked for again sends nothing.
  Run("GetOwnerAuctionItems(0)");
  EXPECT_TRUE(TakeSent().empty());
  std::vector<Auction> page;
  // A full page of 50 with a reported total of 73 means there is a second page to fetch.
  for (uint32_t i = 0; i < 50; ++i) page.push_back({100 + i, 9001, 0, 0, 3600000});
  ASSERT_TRUE(Deliver(SMSG_AUCTION_OWNER_LIST_RESULT, List(page, 73)));
  EXPECT_EQ(Value("GetNumAuctionItems('owner')", 2), "73");
  Run("GetOwnerAuctionItems(1)");
  auto sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  // Page 1 starts at entry 50.
  EXPECT_EQ(sent[0], testupdate::Bytes().u32(CMSG_AUCTION_LIST_OWNER_ITEMS).u64(kAuctioneer).u32(50).b);
}

TEST_F(AuctionHouseTest, BidderRequestSendsThisHousesOutbidAuctions) {
  auto outbid = [this](uint32_t house, uint32_t id) {
    ASSERT_TRUE(Deliver(SMSG_AUCTION_BIDDER_NOTIFICATION,
                        testupdate::Bytes().u32(house).u32(id).u64(kOther).u32(40).u32(9001).u32(0).b));
  };
  // The open window belongs to house 1, so only auctions 11 and 12 may go into its request.
  outbid(1, 11);
  outbid(2, 21);
  outbid(1, 12);
  Run("GetBidderAuctionItems()");
  auto sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0],
            testupdate::Bytes().u32(CMSG_AUCTION_LIST_BIDDER_ITEMS).u64(kAuctioneer).u32(0).u32(2).u32(11).u32(12).b);
  // Auction 21 of house 2 is left; the ids that were sent have been taken off the list.
  EXPECT_EQ(AuctionOutbidCount(), 1u);
}

TEST_F(AuctionHouseTest, OutbidListKeepsFiftyPerHouseDroppingTheOldest) {
  // Ids 1000 to 1299 arrive in order, so the fifty newest that must remain are 1250 to 1299.
  for (uint32_t i = 0; i < 300; ++i)
    ASSERT_TRUE(Deliver(SMSG_AUCTION_BIDDER_NOTIFICATION,
                        testupdate::Bytes().u32(1).u32(1000 + i).u64(kOther).u32(40).u32(9001).u32(0).b));
  EXPECT_EQ(AuctionOutbidCount(), 50u);
  Run("GetBidderAuctionItems()");
  auto sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  // Opcode, auctioneer, start entry and id count take 20 bytes, followed by fifty ids of 4 bytes.
  ASSERT_EQ(sent[0].size(), 4u + 8 + 4 + 4 + 50 * 4);
  // Byte 20 is the low byte of the first id sent: 1250 is 0x4E2, so 0xE2 shows that the oldest
  // kept auction leads.
  EXPECT_EQ(sent[0][20], uint8_t((1250) & 0xFF));
}

TEST_F(AuctionHouseTest, ListsHoldFiftyAndCutMessagesAreDropped) {
  std::vector<Auction> many;
  for (uint32_t i = 0; i < 51; ++i) many.push_back({1 + i, 9001, 0, 0, 3600000});
  ASSERT_TRUE(Deliver(SMSG_AUCTION_LIST_RESULT, List(many, 51)));
  // The 51st entry is left out, while the total still tells of it.
  EXPECT_EQ(g_auction.lists[AUCTION_LIST_BROWSE].count, 50u);
  EXPECT_EQ(g_auction.lists[AUCTION_LIST_BROWSE].total, 51u);
  WindowEvents();
  // Cut at every length, and a count beyond the message: the list stays as it was.
  const std::vector<uint8_t> whole = List({{7, 9002, 0, 0, 3600000}}, 1);
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    ASSERT_TRUE(Deliver(SMSG_AUCTION_LIST_RESULT, std::vector<uint8_t>(whole.begin(), whole.begin() + cut)));
    ASSERT_TRUE(
        Deliver(SMSG_AUCTION_BIDDER_NOTIFICATION, std::vector<uint8_t>(whole.begin(), whole.begin() + cut % 28)));
    ASSERT_TRUE(Deliver(MSG_AUCTION_HELLO, std::vector<uint8_t>(whole.begin(), whole.begin() + cut % 12)));
  }
  // One below UINT32_MAX, because List takes that value itself to mean the true count.
  ASSERT_TRUE(Deliver(SMSG_AUCTION_LIST_RESULT, List({{7, 9002, 0, 0, 3600000}}, 1, UINT32_MAX - 1)));
  EXPECT_EQ(g_auction.lists[AUCTION_LIST_BROWSE].count, 50u);
  EXPECT_EQ(WindowEvents(), "");
}

TEST_F(AuctionHouseTest, ScriptArgumentsAreChecked) {
  EXPECT_TRUE(Raises("GetNumAuctionItems()", "Usage: GetNumAuctionItems(\"type\")"));
  EXPECT_TRUE(Raises("GetAuctionItemInfo('list')", "Usage: GetAuctionItemInfo(\"type\", index)"));
  EXPECT_TRUE(Raises("GetAuctionItemTimeLeft('list')", "Usage: GetAuctionItemTimeLeft(\"type\", index)"));
  EXPECT_TRUE(Raises("SetSelectedAuctionItem('list')", "Usage: SetSelectedAuctionItem(\"type\", index)"));
  // An unknown list name counts as an empty list; only a missing argument raises an error.
  EXPECT_EQ(Value("GetNumAuctionItems('elsewhere')"), "0");
  ASSERT_TRUE(Deliver(SMSG_AUCTION_LIST_RESULT, List({{1, 9001, 0, 0, 3600000}, {2, 9002, 0, 0, 3600000}}, 2)));
  // Bread leads on quality, so index 2 selects Apple.
  Run("SetSelectedAuctionItem('list', 2)");
  EXPECT_EQ(Value("GetSelectedAuctionItem('list')"), "2");
  Run("SortAuctionItems('list', 'quality')");
  Run("SortAuctionItems('list', 'quality')");
  // The first click puts quality in front and the second reverses it, which brings Apple to the
  // top. The selection follows the auction and not the index.
  EXPECT_EQ(Value("GetSelectedAuctionItem('list')"), "1");
  // An index past the list clears the selection, which reads as 0.
  Run("SetSelectedAuctionItem('list', 5)");
  EXPECT_EQ(Value("GetSelectedAuctionItem('list')"), "0");
}

}  // namespace
