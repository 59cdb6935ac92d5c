// Trades: every request byte for byte, what each status does to the trade state
// and hands the window, and the offers read from the extended status (one side at
// a time, never past the seven slots, refused whole when cut).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientServices/ClientConnection.h"
#include "ClientServices/ClientServices.h"
#include "DBCacheInstances.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "Net/NetClient.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerPanelHooks.h"
#include "PlayerWords.h"
#include "ScriptEventRecorder.h"
#include "ScriptEvents.h"
#include "Trade.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
// The window strings print this guid in decimal, as "target 9".
const uint64_t kOther = 0x0000000000000009ull;
const uint64_t kBag = 0x4000000000000100ull;  // in inventory slot 19
const uint64_t kItem = 0x4000000000000001ull;
// Word 164, the base to which the PLAYER_FIELD offsets are added when an update is built.
const uint32_t kPlayerWord = 6 + 158;
// The player's purse, the upper limit for any offer of money in these tests.
const uint32_t kMoney = 1000;

std::vector<std::vector<uint8_t>> s_sent;
// One string per call of a panel hook, in order. Like s_sent it is global because the hooks are
// lambdas without captures.
std::vector<std::string> s_window;

// A guid takes two words of the object's fields, the low half first.
void Put(Fields& fields, uint32_t word, uint64_t guid) {
  fields[word] = uint32_t(guid);
  fields[word + 1] = uint32_t(guid >> 32);
}

// The captured messages include their id, so an expected request starts with it as four bytes.
Bytes Request(NETMESSAGE msgId) { return Bytes().u32(uint32_t(msgId)); }

// One slot's record: the slot byte and ten values.
Bytes SlotRecord(uint8_t slot, uint32_t itemId) {
  // The values differ from each other so that a field read from the wrong place shows up. The
  // record is 49 bytes long: the slot byte, eight 32-bit values and two 64-bit ones.
  return Bytes().u8(slot).u32(itemId).u32(0).u32(3).u32(4).u64(5).u32(6).u64(7).u32(8).u32(9).u32(10);
}

// The header of an extended status, 13 bytes. Side 0 is the player's own offer and side 1 the
// partner's; the closing 77 is the enchant spell.
Bytes Offer(uint8_t side, uint32_t serial, uint32_t money) { return Bytes().u8(side).u32(serial).u32(money).u32(77); }

class TradeTest : public ::testing::Test {
protected:
  void SetUp() override {
    objtest::EnterWorld(&m_client);
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    FrameScript_ExecuteText("ERR_INITIATE_TRADE_S = 'Trading with %s.'", "texts");
    m_events.Start({"CHAT_MSG_SYSTEM"});
    // The connection must exist before the trade messages are registered, since the handlers are
    // kept in its table.
    ClientServices_Initialize(nullptr);
    TradeRegisterMessages();
    NETCLIENTDOUBLE net = {};
    net.send = [](const CDataStore* msg) { s_sent.emplace_back(msg->m_data, msg->m_data + msg->m_size); };
    NetClientDoubleSet(&net);
    PLAYERPANELHOOKS panels = {};
    panels.tradeFrameOnStatus = [](uint32_t status, uint32_t value, bool flag, uint32_t value2) {
      // Pending and target are read during the call, so each string records the trade as the
      // window finds it, before the status takes effect.
      s_window.push_back("status " + std::to_string(status) + " " + std::to_string(value) + " " + std::to_string(flag) +
                         " " + std::to_string(value2) + " pending " + std::to_string(TradeIsPending()) + " target " +
                         std::to_string(TradeGetTargetGUID()));
    };
    panels.tradeFrameOnTargetItems = [](const TRADESTATE* state) {
      // Reports the partner's money whichever side the offer was for, so an offer of the player's
      // own can give "update 0".
      s_window.push_back("update " + std::to_string(state->sides[1].money));
    };
    PlayerSetPanelHooks(&panels);
    NameCache name = {};
    strcpy(name.m_name, "Bo");
    name.m_guid = kOther;
    // With this name known, a trade with kOther is announced at once; the last test uses a guid
    // without a record to get the delayed case.
    g_nameCache.AddRecord(&name, kOther);
    Fields player = {{kPlayerWord + PLAYER_FIELD_COINAGE, kMoney}};
    // Each inventory slot holds a guid of two words, hence 2 * 19. This entry is what lets a
    // request name the bag as 19.
    Put(player, kPlayerWord + PLAYER_FIELD_INV_SLOT_HEAD + 2 * 19, kBag);
    // The item exists as an object because TradeSendSetItem refuses one that is not there. The bag
    // is present only as a guid in the player's slot.
    objtest::DispatchUpdate(&m_client, {Create(kPlayer, 4, Move(), player, 0x1), Create(kItem, 1, Move(), {})});
    s_sent.clear();
    s_window.clear();
    // The connection log runs on across tests, so NewLogLines counts from this mark.
    m_logLines = objtest::ConnectionLog().size();
  }
  void TearDown() override {
    PlayerSetPanelHooks(nullptr);
    NetClientDoubleSet(nullptr);
    // The handlers come off while the connection still exists; ClientServices_Destroy follows.
    TradeUnregisterMessages();
    ClientServices_Destroy();
    m_events.Stop();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    objtest::LeaveWorld();
    // The cache is global: a name added by one test would otherwise be known to the next.
    g_nameCache.Clear();
  }
  // Calls the registered handler directly, with the body alone because the id is passed beside it.
  // The handler must return 1 even for a malformed body. The result is the read position, which
  // tells a test how much of the message was consumed.
  uint32_t Deliver(NETMESSAGE msgId, const Bytes& body) {
    MESSAGE_HANDLER handler = g_clientConnection->m_handlers[msgId];
    EXPECT_NE(handler, nullptr) << msgId;
    CDataStore msg;
    msg.PutData(body.b.data(), uint32_t(body.b.size()));
    msg.Finalize();
    if (handler) {
      EXPECT_EQ(handler(nullptr, msgId, 0, &msg), 1);
    }
    return msg.m_read;
  }
  std::vector<std::vector<uint8_t>> Take() {
    std::vector<std::vector<uint8_t>> sent;
    // The swap leaves s_sent empty, so the next call returns just what was sent in between.
    sent.swap(s_sent);
    return sent;
  }
  size_t NewLogLines() const { return objtest::ConnectionLog().size() - m_logLines; }

  NetClient m_client;
  ScriptEventRecorder m_events;
  size_t m_logLines = 0;
};

}  // namespace

TEST_F(TradeTest, RequestsByteForByte) {
  // The other side's serial, as its last offer gave it.
  Deliver(SMSG_TRADE_STATUS_EXTENDED, Offer(1, 42, 0));
  // The player's own side, with serial 1 and 300 copper. Accepting must send 42, the partner's
  // serial, and the money rows below start from 300.
  Deliver(SMSG_TRADE_STATUS_EXTENDED, Offer(0, 1, 300));
  struct Case {
    const char* what;
    void (*send)();
    std::vector<Bytes> sent;
  };
  // The rows run in order on one trade. Setting money sends a request but leaves the stored offer
  // at 300: adding 700 asks for 1000, yet taking 100 afterwards asks for 200. Adding 701 would
  // make 1001, more than the purse, and taking 301 exceeds the offer, so neither sends anything.
  // An item in the backpack goes out with 255 as its bag and the player as its container.
  const Case cases[] = {
      {"initiate", [] { TradeSendInitiate(kOther, false); }, {Request(CMSG_INITIATE_TRADE).u64(kOther)}},
      {"begin", TradeSendBegin, {Request(CMSG_BEGIN_TRADE)}},
      {"busy", TradeSendBusy, {Request(CMSG_BUSY_TRADE)}},
      {"ignore", TradeSendIgnore, {Request(CMSG_IGNORE_TRADE)}},
      {"accept the offer seen", TradeSendAccept, {Request(CMSG_ACCEPT_TRADE).u32(42)}},
      {"unaccept", TradeSendUnaccept, {Request(CMSG_UNACCEPT_TRADE)}},
      {"cancel", TradeSendCancel, {Request(CMSG_CANCEL_TRADE)}},
      {"set an item from a bag",
       [] { EXPECT_TRUE(TradeSendSetItem(kItem, kBag, 3, 2)); },
       {Request(CMSG_SET_TRADE_ITEM).u8(2).u8(19).u8(3)}},
      {"set an item of the backpack",
       [] { EXPECT_TRUE(TradeSendSetItem(kItem, kPlayer, 24, 0)); },
       {Request(CMSG_SET_TRADE_ITEM).u8(0).u8(255).u8(24)}},
      {"set an item not there", [] { EXPECT_FALSE(TradeSendSetItem(0x4000000000000999ull, kBag, 3, 2)); }, {}},
      {"clear an item", [] { TradeSendClearItem(4); }, {Request(CMSG_CLEAR_TRADE_ITEM).u8(4)}},
      {"add to the offer", [] { EXPECT_TRUE(TradeAddMoney(700)); }, {Request(CMSG_SET_TRADE_GOLD).u32(1000)}},
      {"add more than the purse", [] { EXPECT_FALSE(TradeAddMoney(701)); }, {}},
      {"add nothing", [] { EXPECT_TRUE(TradeAddMoney(0)); }, {}},
      {"take from the offer", [] { TradeRemoveMoney(100); }, {Request(CMSG_SET_TRADE_GOLD).u32(200)}},
      {"take more than offered", [] { TradeRemoveMoney(301); }, {}},
      {"set the offer", [] { EXPECT_TRUE(TradeSetMoney(kMoney)); }, {Request(CMSG_SET_TRADE_GOLD).u32(kMoney)}},
      {"set more than the purse", [] { EXPECT_FALSE(TradeSetMoney(kMoney + 1)); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.send();
    std::vector<std::vector<uint8_t>> sent = Take();
    // Stops before the loop below could index past the expected messages.
    ASSERT_EQ(sent.size(), c.sent.size());
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], c.sent[i].b);
  }
  // Still pending although the cancel row has run: sending a cancel does not end the trade on this
  // side.
  EXPECT_TRUE(TradeIsPending());
  EXPECT_FALSE(TradeIsPendingFromCursor());
  EXPECT_EQ(TradeGetTargetGUID(), kOther);
  // The name was known: the request is announced at once.
  EXPECT_EQ(m_events.Take(), "CHAT_MSG_SYSTEM:Trading with Bo.;");
}

// The window sees each status with the state before the trade ends.
TEST_F(TradeTest, StatusesChangeTheStateAfterTheWindowSawThem) {
  TradeSendInitiate(kOther, true);
  EXPECT_TRUE(TradeIsPendingFromCursor());
  struct Case {
    const char* what;
    Bytes body;
    const char* window;
    bool pendingAfter;
  };
  // The order matters, as busy ends the trade and has to come last. Status 16 reaches the window
  // with zero values and changes nothing, and the extra byte after busy is ignored.
  const Case cases[] = {
      {"accepted", Bytes().u32(4), "status 4 0 0 0 pending 1 target 9", true},
      {"beyond the table", Bytes().u32(16), "status 16 0 0 0 pending 1 target 9", true},
      {"busy, with an extra byte", Bytes().u32(0).u8(1), "status 0 0 0 0 pending 1 target 9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Deliver(SMSG_TRADE_STATUS, c.body);
    ASSERT_EQ(s_window.size(), 1u);
    EXPECT_EQ(s_window[0], c.window);
    EXPECT_EQ(TradeIsPending(), c.pendingAfter);
    s_window.clear();
  }
  // The window was still shown target 9 for the busy status; the target is cleared after that
  // call.
  EXPECT_EQ(TradeGetTargetGUID(), 0u);
  // A request stores the asker and leaves pending as it was.
  Deliver(SMSG_TRADE_STATUS, Bytes().u32(1).u64(kOther));
  EXPECT_FALSE(TradeIsPending());
  EXPECT_EQ(TradeGetTargetGUID(), kOther);
  // The window opens with empty offers and serial 1; a failure carries its values.
  Deliver(SMSG_TRADE_STATUS_EXTENDED, Offer(1, 5, 900).add(SlotRecord(0, 33)));
  // The offer before this gave the partner's side serial 5, 900 copper, spell 77 and item 33.
  // Opening must wipe them all, so nothing of an earlier offer is carried into the new trade.
  Deliver(SMSG_TRADE_STATUS, Bytes().u32(2));
  EXPECT_EQ(TradeGetTargetMoney(), 0u);
  EXPECT_EQ(TradeGetEnchantSpell(1), 0u);
  EXPECT_EQ(TradeGetState().sides[1].serial, 1u);
  EXPECT_EQ(TradeGetState().sides[1].items[0].itemId, 0u);
  s_window.clear();
  Deliver(SMSG_TRADE_STATUS, Bytes().u32(12).u32(4).u8(1).u32(6));
  ASSERT_EQ(s_window.size(), 1u);
  // The three values follow the status in the order they were sent: 4, 1 and 6. Pending is 0
  // because the partner's request did not set it, while the target lasts until the window has been
  // told.
  EXPECT_EQ(s_window[0], "status 12 4 1 6 pending 0 target 9");
  EXPECT_EQ(TradeGetTargetGUID(), 0u);
  // Neither the unknown status 16 nor the extra byte counts as a protocol error.
  EXPECT_EQ(NewLogLines(), 0u);
}

TEST_F(TradeTest, CutStatusesAreProtocolErrors) {
  // A status shorter than its four bytes, a request with half of its guid, and a failure without
  // its last value.
  const Bytes cases[] = {Bytes().u8(1), Bytes().u32(1).u32(9), Bytes().u32(12).u32(4).u8(1)};
  // The read position ends at the body's size, so nothing of a refused message is left unread.
  for (const Bytes& body : cases) EXPECT_EQ(Deliver(SMSG_TRADE_STATUS, body), body.b.size());
  EXPECT_TRUE(s_window.empty());
  EXPECT_EQ(NewLogLines(), 3u);
}

TEST_F(TradeTest, AnOfferFillsOneSideWithinItsSevenSlots) {
  // Slot 6 is the last of the seven, which are counted from 0.
  Deliver(SMSG_TRADE_STATUS_EXTENDED, Offer(0, 3, 50).add(SlotRecord(6, 11)));
  // Slot 9 has no place in the state: it is skipped, the rest is read.
  Bytes other = Offer(1, 4, 60).add(SlotRecord(2, 22)).add(SlotRecord(9, 99)).add(SlotRecord(0, 20));
  // The whole body is consumed: 13 bytes of header and three records of 49, 160 in all.
  EXPECT_EQ(Deliver(SMSG_TRADE_STATUS_EXTENDED, other), other.b.size());
  const TRADESTATE& state = TradeGetState();
  EXPECT_EQ(state.sides[0].items[6].itemId, 11u);
  EXPECT_EQ(state.sides[0].money, 50u);
  EXPECT_EQ(state.sides[1].items[2].itemId, 22u);
  // The record's last value and, below, its second guid: both come out right only if all the
  // fields before them were read at their proper width.
  EXPECT_EQ(state.sides[1].items[2].randomProperty, 10u);
  EXPECT_EQ(state.sides[1].items[2].guid2, 7u);
  EXPECT_EQ(state.sides[1].items[0].itemId, 20u);
  EXPECT_EQ(state.sides[1].enchantSpell, 77u);
  EXPECT_EQ(TradeGetPlayerMoney(), 50u);
  EXPECT_EQ(TradeGetTargetMoney(), 60u);
  // The first offer was the player's own, so the partner's money was still 0 when the window heard
  // of it.
  EXPECT_EQ(s_window, (std::vector<std::string>{"update 0", "update 60"}));
  EXPECT_EQ(NewLogLines(), 0u);
}

// A side the trade does not have, a cut header or a cut record: nothing changes
// and the window hears nothing.
TEST_F(TradeTest, CutOrUnknownOffersChangeNothing) {
  Bytes cut = Offer(1, 8, 70).add(SlotRecord(1, 5));
  // One byte short in the last record: the header is whole, yet its serial and money must not be
  // stored either.
  cut.b.pop_back();
  // A good offer first, so that there are values to keep: serial 2 and 30 copper against the 8 and
  // 70 of the refused ones.
  Deliver(SMSG_TRADE_STATUS_EXTENDED, Offer(1, 2, 30));
  s_window.clear();
  const Bytes cases[] = {Offer(2, 8, 70), Bytes().u8(1).u32(8), cut};
  for (const Bytes& body : cases) EXPECT_EQ(Deliver(SMSG_TRADE_STATUS_EXTENDED, body), body.b.size());
  EXPECT_TRUE(s_window.empty());
  EXPECT_EQ(TradeGetTargetMoney(), 30u);
  EXPECT_EQ(TradeGetState().sides[1].serial, 2u);
  // The cut record was for slot 1, so a part of it stored before the end was noticed would show
  // here.
  EXPECT_EQ(TradeGetState().sides[1].items[1].itemId, 0u);
  EXPECT_EQ(NewLogLines(), 3u);
}

TEST_F(TradeTest, RegisteringClearsTheTrade) {
  // Starts a trade so that there is a pending flag and a target to clear.
  TradeSendInitiate(kOther, true);
  TradeUnregisterMessages();
  EXPECT_EQ(g_clientConnection->m_handlers[SMSG_TRADE_STATUS], nullptr);
  TradeRegisterMessages();
  EXPECT_FALSE(TradeIsPending());
  EXPECT_EQ(TradeGetTargetGUID(), 0u);
}

// A partner whose name is not known yet is named once the name arrives.
TEST_F(TradeTest, AnUnknownPartnerIsNamedWhenTheNameArrives) {
  const uint64_t kStranger = 0x000000000000000Bull;
  TradeSendInitiate(kStranger, false);
  EXPECT_EQ(m_events.Take(), "");
  NameCache name = {};
  strcpy(name.m_name, "Cy");
  name.m_guid = kStranger;
  // Adding the record stands in for the server's answer and sets off the announcement that was
  // held back.
  g_nameCache.AddRecord(&name, kStranger);
  EXPECT_EQ(m_events.Take(), "CHAT_MSG_SYSTEM:Trading with Cy.;");
  // The request went first, then the name's query.
  std::vector<std::vector<uint8_t>> sent = Take();
  // Guards the access to the first message. How many follow it is left open.
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0], Request(CMSG_INITIATE_TRADE).u64(kStranger).b);
}
