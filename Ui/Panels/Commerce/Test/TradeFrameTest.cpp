// The bank window opened by the server for a banker, and the trade window over the
// trade statuses and offers: the answer to a request, opening, acceptances, the
// partner's changes and closing.
#include <gtest/gtest.h>

#include "BankFrame.h"
#include "Base/CDataStore.h"
#include "GameUIServices.h"
#include "ItemClientHooks.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "PanelsTestSupport.h"
#include "PlayerDispatch.h"
#include "Trade.h"
#include "TradeFrame.h"
#include "UpdateBuilder.h"

namespace {

// One unit plays both the banker and the trade partner.
const uint64_t kPartner = meleetest::kWolf;

// Drives the windows through the real message handlers and checks the script events, the packets
// sent and the hub's interaction GUID.
class TradeFrameTest : public PanelsTest {
protected:
  // The events and packets of the set-up are thrown away, so the first check of a test sees only
  // what the test caused.
  void SetUp() override {
    PanelsTest::SetUp();
    AddUnit(kPartner, 3, 2);
    TradeRegisterMessages();
    TradeFrameEnterWorld();
    Events();
    TakeSent();
  }
  // Both windows are closed while the base fixture still stands, because their state would
  // otherwise reach the next test.
  void TearDown() override {
    TradeFrameOpen(0);
    BankFrameSetNpc(0);
    PanelsTest::TearDown();
  }
  // Calls the handler directly on a finalised store; its return value is not checked.
  static void Deliver(int32_t (*handler)(void*, NETMESSAGE, uint32_t, CDataStore*), NETMESSAGE msgId,
                      const testupdate::Bytes& body) {
    CDataStore msg;
    msg.PutData(body.b.data(), uint32_t(body.b.size()));
    msg.Finalize();
    handler(nullptr, msgId, 0, &msg);
  }
  // Only status 1 carries the partner's GUID; the other statuses are sent as the bare number.
  static void Status(uint32_t status) {
    testupdate::Bytes body;
    body.u32(status);
    if (status == 1) body.u64(kPartner);
    Deliver(TradeOnTradeStatus, SMSG_TRADE_STATUS, body);
  }
  // The expected bytes of a packet that has nothing after its opcode.
  static std::vector<uint8_t> Request(NETMESSAGE msgId) { return testupdate::Bytes().u32(uint32_t(msgId)).b; }
};

}  // namespace

TEST_F(TradeFrameTest, TheServerOpensTheBankForItsBanker) {
  Deliver(PlayerOnMessage, SMSG_SHOW_BANK, testupdate::Bytes().u64(kPartner));
  EXPECT_EQ(Events(), "BANKFRAME_OPENED;");
  EXPECT_EQ(BankFrameGetNpc(), kPartner);
  EXPECT_EQ(NpcInteractionGetGuid(), kPartner);
  // The bank's slots are reachable while it is open.
  ASSERT_NE(ItemClientHooks().bankerGUID, nullptr);
  EXPECT_EQ(ItemClientHooks().bankerGUID(), kPartner);
  BankFrameSetNpc(0);
  EXPECT_EQ(ItemClientHooks().bankerGUID(), 0u);
  // A second close with no bank open still fires the event, hence two in the next check.
  BankFrameSetNpc(0);
  EXPECT_EQ(Events(), "BANKFRAME_CLOSED;BANKFRAME_CLOSED;");
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
}

TEST_F(TradeFrameTest, ARequestIsAnsweredAndTheWindowFollowsTheTrade) {
  Status(1);
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{Request(CMSG_BEGIN_TRADE)}));
  // This status names nobody, so the trader checked below must be the one remembered from status
  // 1.
  Status(2);
  EXPECT_EQ(Events(), "TRADE_SHOW;");
  EXPECT_EQ(TradeFrameGetTrader(), kPartner);
  EXPECT_EQ(NpcInteractionGetGuid(), kPartner);
  Status(4);
  EXPECT_EQ(TradeFrameGetTargetAccept(), 1u);
  TradeFrameSetPlayerAccept(1);
  // Drops the events of the two acceptances, leaving only those of the changed offer for the later
  // check.
  Events();
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{testupdate::Bytes().u32(CMSG_ACCEPT_TRADE).u32(1).b}));
  // A changed offer withdraws both acceptances and names what changed.
  testupdate::Bytes offer;
  offer.u8(1).u32(2).u32(60).u32(0);
  offer.u8(2).u32(25).u32(0).u32(1).u32(0).u64(0).u32(0).u64(0).u32(0).u32(0).u32(0);
  Deliver(TradeOnTradeStatusExtended, SMSG_TRADE_STATUS_EXTENDED, offer);
  // The player's acceptance goes first (0,1) and the partner's second (0,0); the changes are named
  // after both.
  EXPECT_EQ(Events(),
            "TRADE_ACCEPT_UPDATE:0,1;TRADE_ACCEPT_UPDATE:0,0;TRADE_TARGET_ITEM_CHANGED:3;TRADE_MONEY_CHANGED;");
  // Only the player's own withdrawal is sent to the server, and only once.
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{Request(CMSG_UNACCEPT_TRADE)}));
  EXPECT_EQ(TradeFrameGetTargetAccept(), 0u);
  Status(8);
  EXPECT_EQ(Events(), "TRADE_CLOSED;");
  EXPECT_EQ(TradeFrameGetTrader(), 0u);
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
  // A close that came from the server is still answered with a cancel.
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{Request(CMSG_CANCEL_TRADE)}));
}

TEST_F(TradeFrameTest, AnIgnoredPlayersRequestIsRefused) {
  // Works on a copy of the current table, so the entries other than isIgnored stay as they were.
  GAMEUIWORLDHOOKS world = GameUIWorld();
  world.isIgnored = [](uint64_t guid) { return guid == kPartner; };
  GameUIWorldSetHooks(&world);
  Status(1);
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{Request(CMSG_IGNORE_TRADE)}));
  EXPECT_EQ(Events(), "");
  EXPECT_EQ(TradeFrameGetTrader(), 0u);
}
