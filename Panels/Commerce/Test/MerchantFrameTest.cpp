// The merchant window over the vendor list the player module hands it: the rows,
// buying, the number available of a purchase or a sold-out answer, closing.
#include <gtest/gtest.h>

#include "CommerceTestSupport.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "MerchantFrame.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "PlayerPanelHooks.h"

namespace {

const uint64_t kVendor = meleetest::kWolf;
const uint32_t kApple = 3006, kWater = 3007, kCandle = 3008;

// Apple and water have cached records while the candle deliberately has none, which lets the tests
// cover a row whose item is still unknown.
class MerchantFrameTest : public CommerceTest {
protected:
  void SetUp() override {
    CommerceTest::SetUp();
    AddUnit(kVendor, 3, 2);
    AddItem(kApple, "Sample Apple");
    AddItem(kWater, "Sample Water");
  }
  void TearDown() override {
    // The cache is global, so records would leak into later tests. The candle is included because
    // one test adds it midway.
    for (uint32_t item : {kApple, kWater, kCandle}) g_itemCache.RemoveRecord(int32_t(item));
    CommerceTest::TearDown();
  }
  // Slot, item, display, available, price, reserved, per purchase.
  void Show() {
    // The three rows differ on purpose: a single-unit good, one sold five at a time for 50, and
    // one with nothing available.
    const PLAYERVENDORROW rows[] = {
        {{1, kApple, 106, 5, 25, 0, 1}}, {{2, kWater, 107, 3, 50, 0, 5}}, {{3, kCandle, 108, 0, 100, 0, 1}}};
    PlayerPanelHooks().merchantShow(kVendor, rows, 3);
  }
};

// Spells out the expected purchase request byte by byte, low byte first: four of opcode, eight of
// vendor guid, four of item id, the count and a closing 1, 18 in all. The opcode's upper two bytes
// are written as zero, so it has to fit in 16 bits.
std::vector<uint8_t> Buy(uint32_t item, uint8_t count) {
  std::vector<uint8_t> m = {uint8_t(CMSG_BUY_ITEM), uint8_t(CMSG_BUY_ITEM >> 8), 0, 0};
  for (int i = 0; i < 8; ++i) m.push_back(uint8_t(kVendor >> (8 * i)));
  for (int i = 0; i < 4; ++i) m.push_back(uint8_t(item >> (8 * i)));
  m.push_back(count);
  m.push_back(1);
  return m;
}

}  // namespace

TEST_F(MerchantFrameTest, TheVendorsRowsAreShown) {
  Show();
  EXPECT_EQ(Events(), "MERCHANT_SHOW;");
  EXPECT_EQ(NpcInteractionGetGuid(), kVendor);
  // Each case names a script call, the position of the result to read and its text. For
  // GetMerchantItemInfo, position 3 is the price, 4 the units per purchase and 5 the number
  // available, so water reads 50, 5 and 3. Row 4 is past the end and still answers a price of 0
  // instead of failing.
  const struct {
    const char* call;
    int result;
    const char* value;
  } cases[] = {
      {"GetMerchantNumItems()", 1, "3"},      {"GetMerchantItemInfo(1)", 1, "Sample Apple"},
      {"GetMerchantItemInfo(1)", 3, "25"},    {"GetMerchantItemInfo(2)", 4, "5"},
      {"GetMerchantItemInfo(2)", 5, "3"},     {"GetMerchantItemInfo(3)", 5, "0"},
      {"GetMerchantItemInfo(3)", 1, "nil"},  // its record is asked for
      {"GetMerchantItemInfo(4)", 3, "0"},     {"GetMerchantItemMaxStack(1)", 1, "20"},
      {"GetMerchantItemMaxStack(2)", 1, "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Value(c.call, c.result), c.value) << c.call << " " << c.result;
  // The candle's record arrives: the window is told to refresh.
  Events();
  // The arrival of a record the open list was waiting for is what signals the refresh, with no new
  // list from the vendor.
  AddItem(kCandle, "Sample Candle");
  EXPECT_EQ(Events(), "MERCHANT_UPDATE;");
}

TEST_F(MerchantFrameTest, BuyingSendsTheItemAndTheCount) {
  Show();
  TakeSent();
  const struct {
    const char* call;
    uint32_t item;
    // The count travels as one byte, so 400 is cut to 255, and 0 is raised to 1. Water's 2 is sent
    // as given, not multiplied by its five per purchase. The candle has none available, yet its
    // request still goes out: the client leaves that refusal to the server.
    uint8_t count;
  } cases[] = {{"BuyMerchantItem(1)", kApple, 1},
               {"BuyMerchantItem(3, 400)", kCandle, 255},
               {"BuyMerchantItem(3, 0)", kCandle, 1},
               {"BuyMerchantItem(2, 2)", kWater, 2}};
  for (const auto& c : cases) {
    Run(c.call);
    EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{Buy(c.item, c.count)})) << c.call;
  }
  // A row past the end is ignored without a request, whereas a missing argument is a script error.
  Run("BuyMerchantItem(4)");
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_FALSE(Run("BuyMerchantItem()"));
}

TEST_F(MerchantFrameTest, ASoldOutRowShowsNoneAvailable) {
  Show();
  Events();
  // The two hooks cover the two answers: this one takes the apple from 5 to 0, and the item count
  // hook below takes water from 3 to 2.
  PlayerPanelHooks().merchantUpdateAvailable(kVendor, 1, 0);
  EXPECT_EQ(Events(), "MERCHANT_UPDATE;");
  EXPECT_EQ(Value("GetMerchantItemInfo(1)", 5), "0");
  PlayerPanelHooks().merchantUpdateItemCount(kVendor, 2, 2);
  EXPECT_EQ(Value("GetMerchantItemInfo(2)", 5), "2");
  // Another vendor's answer changes nothing.
  Events();
  // The guid is compared with the open vendor's, so the 9 is dropped and water stays at 2 without
  // an event.
  PlayerPanelHooks().merchantUpdateItemCount(meleetest::kBoar, 2, 9);
  EXPECT_EQ(Events(), "");
  EXPECT_EQ(Value("GetMerchantItemInfo(2)", 5), "2");
}

// Closing works from both ends: the script call ends the interaction, and ending the interaction
// closes the window. Each path has to signal MERCHANT_CLOSED exactly once, although each triggers
// the other's work.
TEST_F(MerchantFrameTest, ClosingEndsTheInteractionAndEmptiesTheList) {
  Show();
  Events();
  Run("CloseMerchant()");
  EXPECT_EQ(Events(), "MERCHANT_CLOSED;");
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
  EXPECT_EQ(Value("GetMerchantNumItems()"), "0");
  EXPECT_EQ(Value("GetMerchantItemInfo(1)", 1), "nil");
  // The interaction ending closes the window too.
  Show();
  Events();
  NpcInteractionEnd();
  EXPECT_EQ(Events(), "MERCHANT_CLOSED;");
}

TEST_F(MerchantFrameTest, AListLongerThanTheTableKeepsItsFirstRows) {
  // 200 rows against a table of 128: the surplus must be cut off, not written past the end. Rows
  // 128 and 129 are checked because they sit on either side of that limit.
  std::vector<PLAYERVENDORROW> rows(200, PLAYERVENDORROW{{1, kApple, 106, 5, 25, 0, 1}});
  MerchantShow(kVendor, rows.data(), uint32_t(rows.size()));
  EXPECT_EQ(Value("GetMerchantNumItems()"), "128");
  EXPECT_EQ(Value("GetMerchantItemInfo(128)", 1), "Sample Apple");
  EXPECT_EQ(Value("GetMerchantItemInfo(129)", 1), "nil");
}

TEST_F(MerchantFrameTest, AClickSellsTheHeldItemOrTakesTheGood) {
  const uint64_t kSword = 0x4000000000000011ull;
  CreateItem(kSword, kApple, meleetest::kPlayer);
  PutInSlot(23, kSword);
  Show();
  TakeSent();
  // Clicking a good twice puts it on the cursor and takes it off again.
  Run("PickupMerchantItem(2)");
  EXPECT_EQ(CursorGetKind(), uint32_t(CURSOR_MERCHANT));
  // The cursor carries the item id, not the row number 2 that was clicked.
  EXPECT_EQ(CursorGetSlotValue(), kWater);
  Run("PickupMerchantItem(2)");
  EXPECT_EQ(CursorGetKind(), uint32_t(CURSOR_EMPTY));
  // Holding an item of the bags, the click sells it instead.
  CursorPickupItem(kSword, meleetest::kPlayer, 23, false, 1);
  // With a bag item held, the clicked row no longer matters: the sale below names the vendor, the
  // sword and a count of 1, but nothing of row 1.
  Run("PickupMerchantItem(1)");
  std::vector<uint8_t> sell = {uint8_t(CMSG_SELL_ITEM), uint8_t(CMSG_SELL_ITEM >> 8), 0, 0};
  for (int i = 0; i < 8; ++i) sell.push_back(uint8_t(kVendor >> (8 * i)));
  for (int i = 0; i < 8; ++i) sell.push_back(uint8_t(kSword >> (8 * i)));
  sell.push_back(1);
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{sell}));
  EXPECT_EQ(CursorGetKind(), uint32_t(CURSOR_EMPTY));
  // A held good is dropped when the window closes.
  Run("PickupMerchantItem(1)");
  // Closing has to empty the cursor as well, or it would keep offering a good from a list that is
  // gone.
  CloseMerchantWindow();
  EXPECT_EQ(CursorGetKind(), uint32_t(CURSOR_EMPTY));
}

TEST_F(MerchantFrameTest, TheLinkNamesTheCachedGood) {
  Show();
  EXPECT_NE(Value("GetMerchantItemLink(1)").find("|Hitem:3006:0:0:0|h[Sample Apple]|h"), std::string::npos);
  // Rows 3 and 9 both give nil for different reasons: the candle is listed but has no record to
  // take a name from, and row 9 does not exist.
  EXPECT_EQ(Value("GetMerchantItemLink(3)"), "nil");  // not cached
  EXPECT_EQ(Value("GetMerchantItemLink(9)"), "nil");
  EXPECT_EQ(Value("GetMerchantItemLink()"), "<error>");
}
