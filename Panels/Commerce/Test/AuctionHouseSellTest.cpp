// The auction window's selling and bidding: the sell slot and its refusals, the
// deposit, starting an auction, bids and their checks, and the command results.
#include <gtest/gtest.h>

#include "AuctionHouse.h"
#include "AuctionHouseInternal.h"
#include "CGItem_C.h"
#include "ClientDBRead.h"
#include "CommerceAuctionTextTestSupport.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "GameUI.h"
#include "GameUIServices.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerWords.h"
#include "TestClientDB.h"
#include "UpdateBuilder.h"

namespace {

// Seller of the browsed auctions and, where a bid exists, the rival bidder.
const uint64_t kOther = 0x0000000000000777ull;
// A stack of 4 of item 9001; kWrapped is the same item with the wrapped flag.
const uint64_t kGoods = 0x4000000000006401ull;
const uint64_t kWrapped = 0x4000000000006402ull;
const uint64_t kBackpack = 0x4000000000006403ull;

// House 1 at the sample's deposit rate of 15, written once per process.
void LoadAuctionHouses() {
  static bool loaded = false;
  if (loaded) return;
  // Set before the load is checked, so a failure is reported once and not repeated by each later
  // test.
  loaded = true;
  dbtest::KdbcWriter houses(AuctionHouseRec::kColumnKinds);
  // The 15 in this row is the deposit rate that GetAuctionHouseDepositRate reports.
  houses.Row().I32(1).I32(0).I32(15).I32(0);
  for (int i = 0; i < 8; ++i) houses.Str("Stormwind");
  houses.I32(0);
  dbtest::Bytes bytes = houses.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_auctionHouseDB.LoadFrom(&file));
}

// Starts each test with an open window in house 1, two items to sell and no messages or events
// left over from the opening.
class AuctionHouseSellTest : public CommerceAuctionTextTest {
protected:
  void SetUp() override {
    CommerceAuctionTextTest::SetUp();
    LoadAuctionHouses();
    // The cursor moves items only for a present player in control.
    GAMEUIWORLDHOOKS world = GameUIWorld();
    GameUIWorldSetHooks(&world);
    GameUISetPlayerHasControl(1);
    // Quality 2, level 5 and a price of 25 each, which makes the stack of 4 worth 100.
    AddItemRecord(9001, "Apple", 2, 5, 25);
    testupdate::Move nowhere;
    // Field 3 holds the item id, and the item's own words are counted from field 6.
    objtest::DispatchUpdate(
        &m_client,
        {testupdate::Create(kGoods, 1, nowhere, {{3, 9001}, {6 + ITEM_WORD_STACK_COUNT, 4}}, 0),
         testupdate::Create(kWrapped, 1, nowhere, {{3, 9001}, {6 + ITEM_WORD_FLAGS, ITEM_FLAG_WRAPPED}}, 0)});
    ASSERT_TRUE(Deliver(MSG_AUCTION_HELLO, testupdate::Bytes().u64(kAuctioneer).u32(1).b));
    // Both calls discard what the opening produced, so that tests can compare exact messages and
    // events.
    TakeSent();
    WindowEvents();
  }
  void TearDown() override {
    // A refused item stays on the cursor, so without this it would still be held when the next
    // test starts.
    CursorContentsReset();
    CommerceAuctionTextTest::TearDown();
  }
  // Goes the way a user does: the item is put on the cursor and the slot's click takes it from
  // there. If the click refuses it, the item remains on the cursor.
  void PutInSlot(uint64_t item) {
    CursorPickupItem(item, kBackpack, 3, false, 0);
    Run("ClickAuctionSellItemButton()");
  }
  // Replaces the browse list with one auction. The message orders its amounts minimum bid,
  // increment, buyout, then time left, bidder and bid, which differs from the parameter order
  // here.
  void Browse(uint32_t id, uint32_t minBid, uint32_t bid, uint32_t increment, uint32_t buyout) {
    testupdate::Bytes b;
    b.u32(1)
        .u32(id)
        .u32(9001)
        .u32(0)
        .u32(0)
        .u32(0)
        .u32(1)
        .u32(0)
        .u64(kOther)
        .u32(minBid)
        .u32(increment)
        .u32(buyout)
        .u32(3600000)
        .u64(bid ? kOther : 0)
        .u32(bid)
        .u32(1);
    ASSERT_TRUE(Deliver(SMSG_AUCTION_LIST_RESULT, b.b));
  }
  void SetMoney(uint32_t copper) { m_player->m_playerData[PLAYER_FIELD_COINAGE] = copper; }
};

TEST_F(AuctionHouseSellTest, DepositFollowsTheHouseRateAndRunTime) {
  EXPECT_EQ(Value("GetAuctionHouseDepositRate()"), "15");
  EXPECT_EQ(Value("CalculateAuctionDeposit(480)"), "0");
  PutInSlot(kGoods);
  EXPECT_EQ(WindowEvents(), "NEW_AUCTION_UPDATE;");
  EXPECT_EQ(CursorGetItemGuid(), 0u);
  EXPECT_EQ(AuctionSellItemGUID(), kGoods);
  // 15 percent of the stack's 100 is 15, charged for each 120 of run time: 480 gives 4 times 15,
  // 1440 gives 12 times 15.
  EXPECT_EQ(Value("CalculateAuctionDeposit(480)"), "60");
  EXPECT_EQ(Value("CalculateAuctionDeposit(1440)"), "180");
  EXPECT_EQ(Value("CalculateAuctionDeposit(60)"), "0");
  // The second argument of Value picks the return value: the third is the stack of 4, the sixth
  // its price of 4 times 25.
  EXPECT_EQ(Value("GetAuctionSellItemInfo()", 3), "4");
  EXPECT_EQ(Value("GetAuctionSellItemInfo()", 6), "100");
  EXPECT_TRUE(Raises("CalculateAuctionDeposit()", "Usage: CalculateAuctionDeposit(runTime)"));
}

TEST_F(AuctionHouseSellTest, StartAuctionRaisesTheBuyoutAndSetsTheIncrement) {
  struct Case {
    const char* call;
    uint32_t buyout;
    uint32_t increment;
    uint32_t minBid;
    uint32_t runTime;
  };
  // A buyout of 500 below the minimum bid of 1000 is raised to 1000, while 0 stays 0 and means no
  // buyout. The increment is not a script argument; the client adds it to the message.
  const Case cases[] = {{"StartAuction(1000, 500, 480)", 1000, 300, 1000, 480},
                        {"StartAuction(10, 0, 120)", 0, 100, 10, 120}};
  for (const Case& c : cases) {
    // Filled again each time round because a sent auction empties the slot.
    PutInSlot(kGoods);
    Run(c.call);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u) << c.call;
    EXPECT_EQ(sent[0], testupdate::Bytes()
                           .u32(CMSG_AUCTION_SELL_ITEM)
                           .u64(kAuctioneer)
                           .u64(kGoods)
                           .u32(c.minBid)
                           .u32(c.increment)
                           .u32(c.buyout)
                           .u32(c.runTime)
                           .b)
        << c.call;
    EXPECT_EQ(AuctionSellItemGUID(), 0u);
  }
  // A run time other than the three sends nothing and keeps the item.
  PutInSlot(kGoods);
  Run("StartAuction(1000, 0, 60)");
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(AuctionSellItemGUID(), kGoods);
  EXPECT_TRUE(Raises("StartAuction(1, 2)", "Usage: StartAuction(minBid, buyoutPrice, runTime)"));
}

TEST_F(AuctionHouseSellTest, WrappedItemStaysOnTheCursor) {
  PutInSlot(kWrapped);
  EXPECT_EQ(LastError(), "ERR_AUCTION_WRAPPED_ITEM");
  EXPECT_EQ(CursorGetItemGuid(), kWrapped);
  EXPECT_EQ(AuctionSellItemGUID(), 0u);
}

TEST_F(AuctionHouseSellTest, BidsAreCheckedBeforeTheyAreSent) {
  SetMoney(1000);
  struct Case {
    uint32_t minBid, bid, increment, buyout, offer;
    const char* error;  // null: sent
  };
  // With no bid yet, the minimum of 50 itself is enough. Over a bid of 100 with increment 20 the
  // next offer must reach 120, so 115 fails, yet it passes when it covers a buyout of 110. An
  // offer of 100 only equals the bid and gets its own error, and 5000 exceeds the 1000 the player
  // owns.
  const Case cases[] = {
      {50, 0, 5, 0, 40, "ERR_AUCTION_MIN_BID"},
      {50, 0, 5, 0, 50, nullptr},
      {10, 100, 20, 110, 115, nullptr},
      {10, 100, 20, 0, 115, "ERR_AUCTION_BID_INCREMENT"},
      {10, 100, 20, 0, 100, "ERR_AUCTION_HIGHER_BID"},
      {10, 0, 20, 0, 5000, "ERR_NOT_ENOUGH_MONEY"},
  };
  for (const Case& c : cases) {
    Browse(7, c.minBid, c.bid, c.increment, c.buyout);
    // Cleared so that LastError cannot report the error of the previous case.
    Run("errorShown = nil");
    Run("PlaceAuctionBid('list', 1, " + std::to_string(c.offer) + ")");
    auto sent = TakeSent();
    if (c.error) {
      EXPECT_TRUE(sent.empty()) << c.offer;
      EXPECT_EQ(LastError(), c.error) << c.offer;
    } else {
      ASSERT_EQ(sent.size(), 1u) << c.offer;
      EXPECT_EQ(sent[0], testupdate::Bytes().u32(CMSG_AUCTION_PLACE_BID).u64(kAuctioneer).u32(7).u32(c.offer).b);
    }
  }
  EXPECT_TRUE(Raises("PlaceAuctionBid('list', 1)", "Usage: PlaceAuctionBid(\"type\", index, bid)"));
}

TEST_F(AuctionHouseSellTest, EachConfirmedBidShowsItsOwnAmountAndEmotes) {
  SetMoney(1000);
  testupdate::Bytes two;
  two.u32(2);
  for (uint32_t id : {7u, 8u})
    two.u32(id).u32(9001).u32(0).u32(0).u32(0).u32(1).u32(0).u64(kOther).u32(10).u32(5).u32(0).u32(3600000).u64(0).u32(
        0);
  two.u32(2);
  ASSERT_TRUE(Deliver(SMSG_AUCTION_LIST_RESULT, two.b));
  const AUCTIONLIST* browse = &g_auction.lists[AUCTION_LIST_BROWSE];
  // Read back from the sorted list, since the scripts' indexes 1 and 2 follow that order and not
  // the order of the message.
  const uint32_t first = browse->entries[0]->auctionId, second = browse->entries[1]->auctionId;
  Run("PlaceAuctionBid('list', 1, 40)");
  Run("PlaceAuctionBid('list', 2, 60)");
  // Drops the two bid messages, so the counts below cover only what the confirmation sends.
  TakeSent();
  // The first auction's confirmation arrives after the second bid went out.
  ASSERT_TRUE(Deliver(SMSG_AUCTION_COMMAND_RESULT, testupdate::Bytes().u32(first).u32(2).u32(0).b));
  EXPECT_EQ(LastError(), "ERR_AUCTION_BID_PLACED");
  // The confirmation carries no amount, so the client has to keep one per auction; remembering
  // just the last bid would give 60 here.
  EXPECT_EQ(AuctionFindEntry(&g_auction.lists[AUCTION_LIST_BROWSE], first)->bid, 40u);
  EXPECT_EQ(AuctionFindEntry(&g_auction.lists[AUCTION_LIST_BROWSE], first)->highBidder, m_player->GetGUID());
  auto sent = TakeSent();
  ASSERT_EQ(sent.size(), 2u);
  // The bidder list is asked for again from entry 0 with no outbid ids, and then the emote
  // follows.
  EXPECT_EQ(sent[0], testupdate::Bytes().u32(CMSG_AUCTION_LIST_BIDDER_ITEMS).u64(kAuctioneer).u32(0).u32(0).b);
  EXPECT_EQ(sent[1], testupdate::Bytes().u32(CMSG_EMOTE).u32(3).b);
  // With the window closed the confirmation still emotes.
  Run("CloseAuctionHouse()");
  ASSERT_TRUE(Deliver(SMSG_AUCTION_COMMAND_RESULT, testupdate::Bytes().u32(second).u32(2).u32(0).b));
  sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], testupdate::Bytes().u32(CMSG_EMOTE).u32(3).b);
}

TEST_F(AuctionHouseSellTest, CommandResultsShowTheirErrors) {
  Browse(7, 10, 20, 5, 0);
  // Auction id, then action 2 for a bid, then the result. Result 5 also carries the rival bidder
  // and bid, which raise the listed bid from 20 to 90.
  ASSERT_TRUE(Deliver(SMSG_AUCTION_COMMAND_RESULT, testupdate::Bytes().u32(7).u32(2).u32(5).u64(kOther).u32(90).b));
  EXPECT_EQ(LastError(), "ERR_AUCTION_HIGHER_BID");
  EXPECT_EQ(AuctionFindEntry(&g_auction.lists[AUCTION_LIST_BROWSE], 7)->bid, 90u);
  const struct {
    uint32_t result;
    const char* error;
  } cases[] = {{3, "ERR_NOT_ENOUGH_MONEY"},
               {4, "ERR_ITEM_NOT_FOUND"},
               {7, "ERR_AUCTION_BID_INCREMENT"},
               {10, "ERR_AUCTION_BID_OWN"},
               {99, "ERR_AUCTION_DATABASE_ERROR"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Deliver(SMSG_AUCTION_COMMAND_RESULT, testupdate::Bytes().u32(7).u32(2).u32(c.result).b));
    EXPECT_EQ(LastError(), c.error) << c.result;
  }
  // A started auction asks for the owner list again and empties the slot.
  PutInSlot(kGoods);
  TakeSent();
  // Action 0 with result 0 is a started auction.
  ASSERT_TRUE(Deliver(SMSG_AUCTION_COMMAND_RESULT, testupdate::Bytes().u32(7).u32(0).u32(0).b));
  EXPECT_EQ(LastError(), "ERR_AUCTION_STARTED");
  EXPECT_EQ(AuctionSellItemGUID(), 0u);
  EXPECT_EQ(TakeSent().size(), 1u);
  // Cut results are dropped.
  const std::vector<uint8_t> higher = testupdate::Bytes().u32(7).u32(2).u32(5).u64(kOther).u32(90).b;
  // The whole message is 24 bytes. Even a cut at 12, where id, action and result are complete,
  // must be dropped because result 5 needs the bidder and bid as well; the unchanged error below
  // shows that no cut was acted on.
  for (size_t cut = 0; cut < higher.size(); ++cut)
    ASSERT_TRUE(Deliver(SMSG_AUCTION_COMMAND_RESULT, std::vector<uint8_t>(higher.begin(), higher.begin() + cut)));
  EXPECT_EQ(LastError(), "ERR_AUCTION_STARTED");
}

}  // namespace
