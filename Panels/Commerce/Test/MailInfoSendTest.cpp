// The send form: the stationeries' order and the postage, cash on delivery and
// money, attaching and refusing items, and the send request.
#include <gtest/gtest.h>

#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "GameUIModules.h"
#include "MailInfo.h"
#include "MailTestSupport.h"
#include "Net/Opcodes.h"

namespace mailtest {
namespace {

using Sent = std::vector<std::vector<uint8_t>>;

const uint64_t kSword = 0x4000000000006301ull;
const uint64_t kBag = 0x4000000000006302ull;
const uint64_t kPen = 0x4000000000006303ull;
const uint64_t kFancyOwned = 0x4000000000006304ull;

// Fills the item cache with stationeries of known names and prices, and gives the player 1000
// coins, the limit the money tests run against.
class MailSendTest : public MailTest {
protected:
  void SetUp() override {
    MailTest::SetUp();
    AddPricedItem(kPlainItem, "Plain Paper", 0);
    AddPricedItem(kCheapItem, "Cheap Paper", 5);
    // Written in lower case at the same price as "Beta paper": a comparison by bytes would put the
    // capital B first, so the expected order shows that case is ignored.
    AddPricedItem(kAlphaItem, "alpha paper", 10);
    AddPricedItem(kBetaItem, "Beta paper", 10);
    AddPricedItem(kFancyItem, "Fancy Paper", 20);
    AddPricedItem(6340, "Sword", 0);
    SetMoney(1000);
  }
  // Lists the usable stationeries as "name/price" in the window's order, counting from 1. The
  // price is the function's third value and reads "nil" for one the player owns.
  std::vector<std::string> Stationeries() {
    std::vector<std::string> names;
    const int count = std::stoi(Value("GetNumStationeries()"));
    for (int i = 1; i <= count; ++i)
      names.push_back(Value("GetStationeryInfo(" + std::to_string(i) + ")") + "/" +
                      Value("GetStationeryInfo(" + std::to_string(i) + ")", 3));
    return names;
  }
  // Selects the usable stationery of that name.
  void Select(const std::string& name) {
    const std::vector<std::string> names = Stationeries();
    // The position is looked up by name because it shifts with the items owned. The slash makes
    // the whole name match, and a name not listed selects nothing.
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i].rfind(name + "/", 0) == 0) Run("SelectStationery(" + std::to_string(i + 1) + ")");
  }
  // Goes the player's way: the item is put on the cursor, then the button is clicked. Tests that
  // attach again after a refusal clear the cursor first.
  void Attach(uint64_t item) {
    CursorPickupItem(item, kSword, 23, false, 1);
    Run("ClickSendMailItemButton()");
  }
  static std::vector<uint8_t> SendRequest(uint32_t stationery, uint32_t package, uint64_t item, uint32_t money,
                                          uint32_t cod) {
    testupdate::Bytes b;
    // The length 3 counts the closing zero after the two letters.
    b.u32(CMSG_SEND_MAIL).u64(kMailbox).raw("Bo", 3).raw("Hi", 3).raw("", 1);
    return b.u32(stationery).u32(package).u64(item).u32(money).u32(cod).b;
  }
};

TEST_F(MailSendTest, UsableStationeriesComeCheapestFirstThenByName) {
  EXPECT_EQ(Stationeries(),
            (std::vector<std::string>{"Plain Paper/0", "Cheap Paper/5", "alpha paper/10", "Beta paper/10"}));
  // Positions run from 1 to 4 here, so 0 and 5 are just outside and give nil.
  EXPECT_EQ(Value("GetStationeryInfo(0)"), "nil");
  EXPECT_EQ(Value("GetStationeryInfo(5)"), "nil");
  // One the player owns comes first, and costs nothing.
  AddPackItem(kFancyOwned, kFancyItem, 3);
  EXPECT_EQ(Stationeries().front(), "Fancy Paper/nil");
  EXPECT_EQ(Stationeries().size(), 5u);
}

// Free paper with 25 coins costs 55, which leaves 30 for the postage itself. Paper at 10 makes it
// 65, and the package adds 7 for 72.
TEST_F(MailSendTest, PostageCountsStationeryPackageAndMoney) {
  Select("Plain Paper");
  Run("SetSendMailMoney(25)");
  EXPECT_EQ(Value("GetSendMailPrice()"), "55");
  Select("Beta paper");
  EXPECT_EQ(Value("GetSendMailPrice()"), "65");
  Run("SelectPackage(1)");
  EXPECT_EQ(Value("GetSendMailPrice()"), "72");
  EXPECT_EQ(Value("GetPackageInfo(1)"), "Brown box");
  EXPECT_EQ(Value("GetPackageInfo(2)", 3), "0");
  EXPECT_EQ(Value("GetSelectedStationeryTexture()"), "Beta");
}

TEST_F(MailSendTest, MoneyAboveThePlayersIsRefused) {
  MailEvents();
  // One coin above the player's 1000. The refusal gives nil and leaves the amount at 0.
  EXPECT_EQ(Value("SetSendMailMoney(1001)"), "nil");
  EXPECT_EQ(MailEvents(), "UI_ERROR_MESSAGE:No money;");
  EXPECT_EQ(Value("GetSendMailMoney()"), "0");
  // The amount set before is not counted back.
  EXPECT_EQ(Value("SetSendMailMoney(1000)"), "1");
  EXPECT_EQ(Value("SetSendMailMoney(1000)"), "1");
  // Setting the same amount again still signals, so two calls give two events.
  EXPECT_EQ(MailEvents(), "SEND_MAIL_MONEY_CHANGED;SEND_MAIL_MONEY_CHANGED;");
  EXPECT_EQ(Value("SetSendMailMoney('x')"), "<error>");
}

TEST_F(MailSendTest, CashOnDeliveryNeedsAnItemAndNoMoney) {
  AddPackItem(kSword, 6340, 0);
  Select("Plain Paper");
  Run("SelectPackage(1)");
  // Without an item there is no cash on delivery, and no package.
  Run("SetSendMailCOD(50)");
  EXPECT_EQ(Value("GetSendMailCOD()"), "0");
  Run("SendMail('Bo', 'Hi')");
  // The package chosen above goes out as 0, since nothing is attached, and so does the cash on
  // delivery.
  EXPECT_EQ(TakeSent(), Sent{SendRequest(kPlain, 0, 0, 0, 0)});
  // The answer ends the wait for the first mail. Without it the next SendMail would be held back,
  // as the end of this test shows.
  Result(0, 0, 0);
  Select("Plain Paper");
  Run("SelectPackage(1)");
  Attach(kSword);
  // Cash on delivery and money together stop the mail. The same form goes out below once the money
  // is 0.
  Run("SetSendMailCOD(50) SetSendMailMoney(100) SendMail('Bo', 'Hi')");
  EXPECT_TRUE(TakeSent().empty());
  Run("SetSendMailMoney(0) SendMail('Bo', 'Hi')");
  EXPECT_EQ(TakeSent(), Sent{SendRequest(kPlain, kPackage, kSword, 0, 50)});
  // One mail at a time.
  Run("SendMail('Bo', 'Hi')");
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(MailSendTest, AnIncompleteFormSendsNothing) {
  Run("SendMail('Bo', 'Hi')");  // no stationery
  Select("Plain Paper");
  Run("SendMail('', 'Hi') SendMail('Bo', '') SendMail('Bo')");
  EXPECT_TRUE(TakeSent().empty());
  // Leaving out all arguments is a script error, not a quiet refusal.
  EXPECT_EQ(Value("SendMail()"), "<error>");
}

// The item is in one place at a time: attaching empties the cursor, and taking it back empties the
// form.
TEST_F(MailSendTest, TheAttachmentSwapsWithTheCursor) {
  AddPackItem(kSword, 6340, 0);
  Attach(kSword);
  EXPECT_EQ(MailInboxSendItem(), kSword);
  EXPECT_EQ(Value("GetSendMailItem()"), "Sword");
  EXPECT_EQ(CursorGetItemGuid(), 0u);
  // An empty cursor takes the attachment back; a second click only clears it.
  Run("ClickSendMailItemButton()");
  EXPECT_EQ(MailInboxSendItem(), 0u);
  EXPECT_EQ(CursorGetItemGuid(), kSword);
  CursorClear(false);
  Run("ClickSendMailItemButton()");
  EXPECT_EQ(MailInboxSendItem(), 0u);
  EXPECT_EQ(Value("GetSendMailItem()", 3), "0");
}

TEST_F(MailSendTest, BoundConjuredAndFilledBagsAreRefused) {
  AddPricedItem(6341, "Quest Thing", 0, 13, 4);
  AddPricedItem(6342, "Bag", 0, 18);
  AddPackItem(kPen, 6341, 1, 1, {{6 + 15, 0x10000}});
  // The words after 6 + 40 + 1 carry an item's guid, low half first. They are what sets this bag
  // apart from the empty one below, which has the same entry and the same 4.
  AddPackItem(kBag, 6342, 2, 2, {{6 + 40, 4}, {6 + 40 + 2, uint32_t(kSword)}, {6 + 40 + 3, uint32_t(kSword >> 32)}});
  MailEvents();
  Attach(kPen);
  EXPECT_EQ(MailEvents(), "UI_ERROR_MESSAGE:Quest;");
  EXPECT_EQ(MailInboxSendItem(), 0u);
  CursorClear(false);
  Attach(kBag);
  EXPECT_EQ(MailEvents(), "UI_ERROR_MESSAGE:Bag;");
  EXPECT_EQ(MailInboxSendItem(), 0u);
  CursorClear(false);
  const uint64_t kConjured = 0x4000000000006305ull;
  // Has the same entry as the sword, which may be attached, so the refusal comes from the object's
  // own word and not from its item record.
  AddPackItem(kConjured, 6340, 4, 1, {{6 + 15, 0x2}});
  Attach(kConjured);
  EXPECT_EQ(MailEvents(), "UI_ERROR_MESSAGE:Conjured;");
  // An empty bag may go.
  const uint64_t kEmptyBag = 0x4000000000006306ull;
  CursorClear(false);
  AddPackItem(kEmptyBag, 6342, 5, 2, {{6 + 40, 4}});
  Attach(kEmptyBag);
  EXPECT_EQ(MailInboxSendItem(), kEmptyBag);
}

TEST_F(MailSendTest, AnAnswerBeyondTheWaitingCountIsIgnored) {
  // Entering twice asks twice for an uncached stationery item while counting one
  // wait: the second answer finds nothing to count down.
  g_itemCache.RemoveRecord(int32_t(kPlainItem));
  GameUIModule(GAMEUIMODULE_MAIL).enterWorld();
  GameUIModule(GAMEUIMODULE_MAIL).enterWorld();
  // The record's arrival answers both requests. The list must then hold the four stationeries
  // once, not twice.
  AddPricedItem(kPlainItem, "Plain Paper", 0);
  EXPECT_EQ(Value("GetNumStationeries()"), "4");
  EXPECT_EQ(Value("GetStationeryInfo(1)"), "Plain Paper");
}

}  // namespace
}  // namespace mailtest
