// The bank window opened by the server for a banker, and the trade window over the
// trade statuses and offers: the answer to a request, opening, acceptances, the
// partner's changes and closing.
#include <gtest/gtest.h>

#include "BankFrame.h"
#include "Base/CDataStore.h"
#include "CGItem_C.h"
#include "CommerceTestSupport.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "GameUITestSupport.h"
#include "ItemClientHooks.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "ObjectFields.h"
#include "ObjectTestUtil.h"
#include "PlayerDispatch.h"
#include "Trade.h"
#include "TradeFrame.h"
#include "UpdateBuilder.h"

namespace {

const uint64_t kPartner = meleetest::kWolf;

// One unit serves as both trade partner and banker. SetUp drains the events and requests its own
// preparation caused, so each test starts from empty logs.
class TradeFrameTest : public CommerceTest {
protected:
  void SetUp() override {
    CommerceTest::SetUp();
    AddUnit(kPartner, 3, 2);
    TradeRegisterMessages();
    TradeFrameEnterWorld();
    Events();
    TakeSent();
  }
  void TearDown() override {
    // Setting a guid of 0 closes the trade and then the bank, so neither window stays open for the
    // next test.
    TradeFrameOpen(0);
    BankFrameSetNpc(0);
    CommerceTest::TearDown();
  }
  // Calls the given handler directly, without looking it up by message id. Finalize ends the
  // writing and readies the store for the handler to read.
  static void Deliver(int32_t (*handler)(void*, NETMESSAGE, uint32_t, CDataStore*), NETMESSAGE msgId,
                      const testupdate::Bytes& body) {
    CDataStore msg;
    msg.PutData(body.b.data(), uint32_t(body.b.size()));
    msg.Finalize();
    handler(nullptr, msgId, 0, &msg);
  }
  static void Status(uint32_t status) {
    testupdate::Bytes body;
    body.u32(status);
    // Status 1 is the request itself and carries the partner's guid; the other statuses sent
    // through here are the bare number.
    if (status == 1) body.u64(kPartner);
    Deliver(TradeOnTradeStatus, SMSG_TRADE_STATUS, body);
  }
  // Several trade requests have no body, so the whole message is the four-byte opcode.
  static std::vector<uint8_t> Request(NETMESSAGE msgId) { return testupdate::Bytes().u32(uint32_t(msgId)).b; }
};

}  // namespace

TEST_F(TradeFrameTest, TheServerOpensTheBankForItsBanker) {
  // Goes through the player's message handler instead of calling the bank window, so the routing
  // from message to window is tested too.
  Deliver(PlayerOnMessage, SMSG_SHOW_BANK, testupdate::Bytes().u64(kPartner));
  EXPECT_EQ(Events(), "BANKFRAME_OPENED;");
  EXPECT_EQ(BankFrameGetNpc(), kPartner);
  EXPECT_EQ(NpcInteractionGetGuid(), kPartner);
  // The bank's slots are reachable while it is open.
  ASSERT_NE(ItemClientHooks().bankerGUID, nullptr);
  EXPECT_EQ(ItemClientHooks().bankerGUID(), kPartner);
  BankFrameSetNpc(0);
  EXPECT_EQ(ItemClientHooks().bankerGUID(), 0u);
  // Closing a bank that is already closed still signals, which is why two BANKFRAME_CLOSED events
  // are expected.
  BankFrameSetNpc(0);
  EXPECT_EQ(Events(), "BANKFRAME_CLOSED;BANKFRAME_CLOSED;");
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
}

TEST_F(TradeFrameTest, ARequestIsAnsweredAndTheWindowFollowsTheTrade) {
  Status(1);
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{Request(CMSG_BEGIN_TRADE)}));
  // Status 2 carries no guid: the window opens for the partner remembered from status 1.
  Status(2);
  EXPECT_EQ(Events(), "TRADE_SHOW;");
  EXPECT_EQ(TradeFrameGetTrader(), kPartner);
  EXPECT_EQ(NpcInteractionGetGuid(), kPartner);
  Status(4);
  EXPECT_EQ(TradeFrameGetTargetAccept(), 1u);
  // Both sides have now accepted, which is the state the changed offer below has to undo.
  TradeFrameSetPlayerAccept(1);
  Events();
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{testupdate::Bytes().u32(CMSG_ACCEPT_TRADE).u32(1).b}));
  // A changed offer withdraws both acceptances and names what changed.
  testupdate::Bytes offer;
  // The offer's header comes first, with the partner's money of 60 in its third field. The item
  // entry that follows is for wire slot 2, counted from 0.
  offer.u8(1).u32(2).u32(60).u32(0);
  offer.u8(2).u32(25).u32(0).u32(1).u32(0).u64(0).u32(0).u64(0).u32(0).u32(0).u32(0);
  Deliver(TradeOnTradeStatusExtended, SMSG_TRADE_STATUS_EXTENDED, offer);
  // The acceptances fall one at a time, the player's first: "0,1" still shows the partner's, then
  // "0,0". Wire slot 2 is reported as 3 because scripts count slots from 1.
  EXPECT_EQ(Events(),
            "TRADE_ACCEPT_UPDATE:0,1;TRADE_ACCEPT_UPDATE:0,0;TRADE_TARGET_ITEM_CHANGED:3;TRADE_MONEY_CHANGED;");
  // Withdrawing the player's acceptance has to be told to the server, once; the partner's is
  // cleared locally.
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{Request(CMSG_UNACCEPT_TRADE)}));
  EXPECT_EQ(TradeFrameGetTargetAccept(), 0u);
  Status(8);
  EXPECT_EQ(Events(), "TRADE_CLOSED;");
  EXPECT_EQ(TradeFrameGetTrader(), 0u);
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
  // The window sends a cancel as it closes, even though here the server's status closed it.
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{Request(CMSG_CANCEL_TRADE)}));
}

TEST_F(TradeFrameTest, AnIgnoredPlayersRequestIsRefused) {
  // Has to exist before the request arrives, because the ignore list is consulted when status 1 is
  // handled. The answer is then an ignore instead of a begin, and no window or event follows.
  UiTestIgnoreList ignored({kPartner});
  Status(1);
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{Request(CMSG_IGNORE_TRADE)}));
  EXPECT_EQ(Events(), "");
  EXPECT_EQ(TradeFrameGetTrader(), 0u);
}

namespace {

// What each status does beyond the window (the player asked for the trade).
struct StatusCase {
  uint32_t status;
  // The events expected first, in order; an empty string expects none in particular.
  const char* events;
  uint32_t targetAccept;
  // Whether a partner is still set once the status has been handled.
  bool open;
};

}  // namespace

TEST_F(TradeFrameTest, EachStatusHasItsEffect) {
  // The cases share one trade, so their order matters: 4 sets the partner's acceptance, 9 takes it
  // back, and 3 comes last because it ends the trade the others need.
  const StatusCase cases[] = {
      {4, "TRADE_ACCEPT_UPDATE:0,1;", 1, true},
      {9, "TRADE_ACCEPT_UPDATE:0,0;", 0, true},
      {7, "", 0, true},
      {6, "UI_ERROR_MESSAGE:ERR_GENERIC_NO_TARGET;", 0, true},
      {10, "UI_ERROR_MESSAGE:ERR_TRADE_TOO_FAR;", 0, true},
      {11, "UI_ERROR_MESSAGE:ERR_PLAYER_WRONG_FACTION;", 0, true},
      {13, "UI_ERROR_MESSAGE:ERR_TRADE_TARGET_DEAD;", 0, true},
      {14, "", 0, true},
      {3, "TRADE_REQUEST_CANCEL;TRADE_CLOSED;UI_INFO_MESSAGE:ERR_TRADE_CANCELLED;", 0, false},
  };
  // The player starts this trade, so the partner is known from here and no status 1 is needed.
  TradeSendInitiate(kPartner, false);
  Status(2);
  EventsOf({"TRADE_", "UI_"});
  for (const StatusCase& c : cases) {
    Status(c.status);
    std::string events = EventsOf({"TRADE_", "UI_ERROR_MESSAGE", "UI_INFO_MESSAGE"});
    // Compares just the beginning of what was signalled, so events after the expected ones do not
    // fail a case.
    EXPECT_EQ(events.substr(0, std::string(c.events).size()), c.events) << c.status;
    EXPECT_EQ(TradeFrameGetTargetAccept(), c.targetAccept) << c.status;
    EXPECT_EQ(TradeFrameGetTrader() != 0, c.open) << c.status;
  }
}

TEST_F(TradeFrameTest, TheScriptsAcceptAndReadTheOffers) {
  Status(1);
  Status(2);
  TakeSent();
  // An empty slot, and slot 8 beyond the seven there are, answer a count of 0 and no name instead
  // of an error. A click without a slot number does raise one.
  EXPECT_EQ(Value("GetTradeTargetItemInfo(1)", 3), "0");
  EXPECT_EQ(Value("GetTradeTargetItemInfo(1)", 1), "nil");
  EXPECT_EQ(Value("GetTradeTargetItemInfo(8)", 3), "0");
  EXPECT_EQ(Value("GetTradePlayerItemInfo(1)", 3), "0");
  EXPECT_EQ(Value("GetPlayerTradeMoney()"), "0");
  EXPECT_EQ(Value("ClickTradeButton()"), "<error>");
  Run("AcceptTrade()");
  EXPECT_EQ(TradeFrameGetPlayerAccept(), 1u);
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{testupdate::Bytes().u32(CMSG_ACCEPT_TRADE).u32(1).b}));
  // The player has already accepted, so a second acceptance sends nothing.
  Run("AcceptTrade()");
  EXPECT_TRUE(TakeSent().empty());
  Run("CancelTradeAccept()");
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{Request(CMSG_UNACCEPT_TRADE)}));
  // Lowering the offer by more than is offered does nothing.
  Run("PickupTradeMoney(5)");
  EXPECT_TRUE(TakeSent().empty());
  Run("CloseTrade()");
  EXPECT_EQ(TradeFrameGetTrader(), 0u);
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{Request(CMSG_CANCEL_TRADE)}));
}

TEST_F(TradeFrameTest, ThePlayersItemGoesIntoASlotAndLeavesWithIt) {
  const uint64_t kRing = 0x4000000000000021ull;
  const uint32_t kRingEntry = 3011;
  AddItem(kRingEntry, "Ring");
  CreateItem(kRing, kRingEntry, meleetest::kPlayer);
  PutInSlot(24, kRing);
  Status(1);
  Status(2);
  TakeSent();
  EventsOf({"TRADE_"});
  CursorPickupItem(kRing, meleetest::kPlayer, 24, false, 1);
  Run("ClickTradeButton(2)");
  // The script's slot 2 is sent as 1, since the wire counts from 0. It is followed by 255 for the
  // bag and 24 for the slot where the ring lies.
  EXPECT_EQ(TakeSent(),
            (std::vector<std::vector<uint8_t>>{testupdate::Bytes().u32(CMSG_SET_TRADE_ITEM).u8(1).u8(255).u8(24).b}));
  EXPECT_EQ(EventsOf({"TRADE_PLAYER"}), "TRADE_PLAYER_ITEM_CHANGED:2;");
  EXPECT_EQ(Value("GetTradePlayerItemInfo(2)", 1), "Ring");
  EXPECT_EQ(TradeWindowSlotsPlayerItem(1), kRing);
  ASSERT_NE(ItemClientHooks().tradeFrameRefreshItem, nullptr);
  // A refresh of an item lying in the trade sends one more message, so the server's view follows
  // the changed item.
  ItemClientHooks().tradeFrameRefreshItem(kRing);
  EXPECT_EQ(TakeSent().size(), 1u);
  // Finds the slot by the item's guid and empties it; the clear message names wire slot 1 again.
  ItemClientHooks().tradeFrameClearItem(kRing);
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{testupdate::Bytes().u32(CMSG_CLEAR_TRADE_ITEM).u8(1).b}));
  EXPECT_EQ(TradeFrameGetPlayerItem(1, nullptr, nullptr), 0u);
  g_itemCache.RemoveRecord(int32_t(kRingEntry));
}

TEST_F(TradeFrameTest, ABoundItemIsRefused) {
  const uint64_t kBound = 0x4000000000000022ull;
  const uint32_t kBoundEntry = 3012;
  AddItem(kBoundEntry, "Bound", 1);
  // The object is assembled by hand because its flags word has to carry ITEM_FLAG_BOUND when it is
  // created.
  testupdate::Fields fields = {{OBJECT_FIELD_ENTRY, kBoundEntry}};
  fields[kItemWord + ITEM_WORD_OWNER] = uint32_t(meleetest::kPlayer);
  fields[kItemWord + ITEM_WORD_CONTAINED] = uint32_t(meleetest::kPlayer);
  fields[kItemWord + ITEM_WORD_STACK_COUNT] = 1;
  fields[kItemWord + ITEM_WORD_FLAGS] = ITEM_FLAG_BOUND;
  objtest::DispatchUpdate(&m_client, {testupdate::Create(kBound, 1, testupdate::Move(), fields)});
  PutInSlot(25, kBound);
  Status(1);
  Status(2);
  TakeSent();
  EventsOf({"UI_ERROR_MESSAGE"});
  CursorPickupItem(kBound, meleetest::kPlayer, 25, false, 1);
  Run("ClickTradeButton(2)");
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(EventsOf({"UI_ERROR_MESSAGE"}), "UI_ERROR_MESSAGE:ERR_TRADE_BOUND_ITEM;");
  // A refused item stays on the cursor, which also lets the next click try it in another slot.
  EXPECT_EQ(CursorGetItemGuid(), kBound);
  // Slot 7 is not traded: the bound item goes there without the check.
  Run("ClickTradeButton(7)");
  EXPECT_EQ(TakeSent().size(), 1u);
  g_itemCache.RemoveRecord(int32_t(kBoundEntry));
}

TEST_F(TradeFrameTest, AnInventoryFailureNamesWhoseBagIsFull) {
  // The code 4 is the same in both cases; the flag alone decides whose bag is named, 0 for the
  // partner and 1 for the player.
  const struct {
    uint32_t value;
    uint8_t flag;
    const char* error;
  } cases[] = {{4, 0, "ERR_TRADE_TARGET_BAG_FULL"}, {4, 1, "ERR_TRADE_BAG_FULL"}};
  for (const auto& c : cases) {
    // Each pass opens a new trade, because the failure closes the one it arrives in.
    Status(1);
    Status(2);
    EventsOf({"UI_"});
    testupdate::Bytes body;
    body.u32(12).u32(c.value).u8(c.flag).u32(0);
    Deliver(TradeOnTradeStatus, SMSG_TRADE_STATUS, body);
    EXPECT_EQ(EventsOf({"UI_ERROR_MESSAGE"}), std::string("UI_ERROR_MESSAGE:") + c.error + ";") << c.flag;
    EXPECT_EQ(TradeFrameGetTrader(), 0u);
  }
}
