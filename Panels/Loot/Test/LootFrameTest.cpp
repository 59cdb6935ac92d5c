// The loot window over the player's loot answers: the money slot and the item
// slots, the wait for item records, taking slots by click and by the server, the
// bind confirmation and closing, the links and what the tooltip reads of a slot.
#include <gtest/gtest.h>

#include "DBCacheInstances.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "LootFrame.h"
#include "LootPanelInstall.h"
#include "LootPanelTestJoins.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "PanelsTestSupport.h"

namespace {

const uint32_t kTusk = 3005, kHide = 3011, kRing = 3012;

// A message as the client sends it: the opcode in four bytes, lowest first, then the body. An
// opcode of 0x0102 starts it with 02 01 00 00.
std::vector<uint8_t> Message(uint32_t opcode, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> message;
  for (int i = 0; i < 4; ++i) message.push_back(uint8_t(opcode >> (8 * i)));
  for (uint8_t byte : body) message.push_back(byte);
  return message;
}

// The body is the looted object's guid, lowest byte first: 0xF130000000000200.
const std::vector<uint8_t> kRelease = Message(CMSG_LOOT_RELEASE, {0x00, 0x02, 0, 0, 0, 0, 0x30, 0xF1});

class LootFrameTest : public PanelsTest {
protected:
  // The loot slots are filled before the loop, which calls through them. The hide gets no record
  // here, so a test can hold a loot back by leaving it out.
  void SetUp() override {
    PanelsTest::SetUp();
    LootPanelTestInstall();
    for (GAMEUISCRIPTMODULE module : kLootScripts) GameUIScriptModule(module).registerFunctions();
    AddItem(kTusk, "Sample Tusk");
    // The 1 makes the ring the item that asks before it is taken.
    AddItem(kRing, "Ring", 1);
  }
  void TearDown() override {
    // The window closes while its script functions are still registered, and those are
    // unregistered before LootPanelRemove empties the slots the loop reads. The records go too,
    // because the cache is global: a hide left over from one test would let the next loot open
    // without waiting.
    LootFrameSetLoot(0, 0, 0);
    for (GAMEUISCRIPTMODULE module : kLootScripts) GameUIScriptModule(module).unregisterFunctions();
    LootPanelRemove();
    for (uint32_t item : {kTusk, kHide, kRing}) g_itemCache.RemoveRecord(int32_t(item));
    PanelsTest::TearDown();
  }
  // A loot answer whose slots carry a unique value and a suffix.
  void ReceiveLootWithProperties(uint32_t money) {
    // With the hide's record present the loot opens as soon as the answer arrives.
    AddItem(kHide, "Hide");
    testupdate::Bytes body;
    body.u64(meleetest::kBoar).u8(2).u32(money).u8(2);
    // After the loot slot and the item id, the last two numbers of an entry are its unique value
    // and its suffix: 11 and 21 for the tusk, 12 and 22 for the hide.
    body.u8(0).u32(kTusk).u32(1).u32(7).u32(11).u32(21);
    body.u8(5).u32(kHide).u32(2).u32(7).u32(12).u32(22);
    Receive(SMSG_LOOT_RESPONSE, body.b);
  }

  static constexpr GAMEUISCRIPTMODULE kLootScripts[] = {GAMEUISCRIPT_LOOT_BUTTON_METHODS, GAMEUISCRIPT_LOOT};
};

}  // namespace

TEST_F(LootFrameTest, MoneyAndItemSlotsOpenOnceEveryRecordIsKnown) {
  // 10203 copper reads as 1 gold, 2 silver and 3 copper. The money takes script slot 1, so server
  // slots 0 and 3 become script slots 2 and 3, with no gap for the unused ones.
  ReceiveLoot(10203, {{0, kTusk, 1}, {3, kHide, 4}});
  EXPECT_EQ(Events(), "");  // the hide's record is asked for
  AddItem(kHide, "Hide");
  EXPECT_EQ(Events(), "LOOT_OPENED;");
  EXPECT_EQ(LootFrameGetGuid(), meleetest::kBoar);
  EXPECT_EQ(m_player->m_lootGUID, meleetest::kBoar);
  // Each case names a call, which of its results to read and the text expected. Script slot 4 is
  // one past the end and answers with an empty name and a quality of -1 instead of an error.
  const struct {
    const char* call;
    int result;
    const char* value;
  } cases[] = {
      {"GetNumLootItems()", 1, "3"},  {"GetLootSlotInfo(1)", 2, "1 Gold\n2 Silver\n3 Copper"},
      {"GetLootSlotInfo(1)", 3, "0"}, {"GetLootSlotInfo(2)", 2, "Sample Tusk"},
      {"GetLootSlotInfo(3)", 3, "4"}, {"GetLootSlotInfo(3)", 4, "1"},
      {"GetLootSlotInfo(4)", 2, ""},  {"GetLootSlotInfo(4)", 4, "-1"},
      {"LootSlotIsCoin(1)", 1, "1"},  {"LootSlotIsCoin(2)", 1, "nil"},
      {"LootSlotIsItem(3)", 1, "1"},  {"LootSlotIsItem(1)", 1, "nil"},
      {"IsFishingLoot()", 1, "nil"},
  };
  for (const auto& c : cases) EXPECT_EQ(Value(c.call, c.result), c.value) << c.call << " " << c.result;
}

TEST_F(LootFrameTest, WithoutMoneyTheFirstSlotIsTheFirstItem) {
  // Server slot 2 is shown as script slot 1, since neither money nor an empty server slot takes a
  // number.
  ReceiveLoot(0, {{2, kTusk, 1}});
  EXPECT_EQ(Events(), "LOOT_OPENED;");
  EXPECT_EQ(Value("GetNumLootItems()"), "1");
  EXPECT_EQ(Value("GetLootSlotInfo(1)", 2), "Sample Tusk");
  EXPECT_EQ(Value("LootSlotIsCoin(1)"), "nil");
}

TEST_F(LootFrameTest, ClickingTakesTheMoneyAndTheItemsUntilTheLootIsReleased) {
  ReceiveLoot(10203, {{0, kTusk, 1}});
  Events();
  TakeSent();
  // LootSlot only confirms; the buttons take their slots.
  Run("LootSlot(2)");
  EXPECT_TRUE(TakeSent().empty());
  // Index 1 is script slot 2, the tusk, but the message carries its server slot, 0. No event
  // follows yet: the entry stays until the server says it was taken.
  LootFrameClickSlot(1);
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{Message(CMSG_AUTOSTORE_LOOT_ITEM, {0})}));
  LootFrameClickSlot(0);
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{Message(CMSG_LOOT_MONEY, {})}));
  // The money slot is cleared by the click itself, before any answer from the server.
  EXPECT_EQ(Events(), "LOOT_SLOT_CLEARED:1;");
  // The money slot keeps its number after the money is gone.
  EXPECT_EQ(Value("GetNumLootItems()"), "2");
  EXPECT_EQ(Value("LootSlotIsCoin(1)"), "nil");
  LootFrameClickSlot(0);
  EXPECT_TRUE(TakeSent().empty());
  // The server takes the tusk: the last thing, so the loot is released.
  Receive(SMSG_LOOT_REMOVED, {0});
  EXPECT_EQ(Events(), "LOOT_SLOT_CLEARED:2;LOOT_CLOSED;");
  // The release goes out without a script asking for it, once neither money nor items are left.
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{kRelease}));
  EXPECT_EQ(LootFrameGetGuid(), 0u);
  EXPECT_EQ(Value("GetNumLootItems()"), "0");
}

TEST_F(LootFrameTest, TheServerClearingTheMoneyKeepsTheItems) {
  ReceiveLoot(35, {{1, kTusk, 1}});
  Events();
  // The server's word gives the same event as a click on the money, and the tusk keeps script slot
  // 2.
  Receive(SMSG_LOOT_CLEAR_MONEY, {});
  EXPECT_EQ(Events(), "LOOT_SLOT_CLEARED:1;");
  EXPECT_EQ(Value("GetLootSlotInfo(2)", 2), "Sample Tusk");
  Receive(SMSG_LOOT_REMOVED, {7});  // no entry of that slot
  EXPECT_EQ(Events(), "");
}

TEST_F(LootFrameTest, ABindOnPickupItemWaitsForItsConfirmation) {
  ReceiveLoot(35, {{0, kTusk, 1}, {5, kRing, 1}});
  Events();
  TakeSent();
  // Index 2 is the ring, after the money and the tusk. The click only raises the event, and
  // nothing is sent until LootSlot is called with the number the event carried.
  LootFrameClickSlot(2);
  EXPECT_EQ(Events(), "LOOT_BIND_CONFIRM:2;");
  EXPECT_TRUE(TakeSent().empty());
  // Another number sends nothing and leaves the question open, so the right one still works
  // afterwards and sends the ring's server slot, 5.
  Run("LootSlot(3)");
  EXPECT_TRUE(TakeSent().empty());
  Run("LootSlot(2)");
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{Message(CMSG_AUTOSTORE_LOOT_ITEM, {5})}));
}

TEST_F(LootFrameTest, CloseLootReleasesAndShowsTheErrorWhenAsked) {
  Run("ERR_LOOT_NO_UI = 'no loot window'");
  // The argument is read as a flag: 0 counts as false, although Lua itself treats 0 as true, and
  // the text 'TRUE' counts as true.
  const struct {
    const char* call;
    bool error;
  } cases[] = {{"CloseLoot()", false}, {"CloseLoot(0)", false}, {"CloseLoot(1)", true}, {"CloseLoot('TRUE')", true}};
  for (const auto& c : cases) {
    // Each pass needs a fresh loot because the call closes it. Money alone is enough to open the
    // window.
    ReceiveLoot(35, {});
    m_events.Take();
    TakeSent();
    Run(c.call);
    EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{kRelease})) << c.call;
    // The events are taken once into a string, since both checks below search them.
    std::string events = m_events.Take();
    EXPECT_NE(events.find("LOOT_CLOSED;"), std::string::npos) << c.call;
    EXPECT_EQ(events.find("UI_ERROR_MESSAGE") != std::string::npos, c.error) << c.call << " " << events;
  }
}

TEST_F(LootFrameTest, UsageErrors) {
  // Each call lacks its argument or passes one of the wrong type, and has to end in a script
  // error, which Run reports as false.
  for (const char* call : {"GetLootSlotInfo()", "LootSlot('x')", "LootSlotIsItem()", "LootSlotIsCoin()",
                           "GetLootSlotLink()", "SetLootPortrait(1)", "SetLootPortrait({})"}) {
    EXPECT_FALSE(Run(call)) << call;
  }
}

TEST_F(LootFrameTest, TheMoneyNameSkipsZeroCoinsAndTakenMoneyHasNone) {
  // 10005 copper is 1 gold, 0 silver and 5 copper, so the name has no silver line.
  ReceiveLoot(10005, {{0, kTusk, 1}});
  EXPECT_EQ(Value("GetLootSlotInfo(1)", 2), "1 Gold\n5 Copper");
  EXPECT_NE(Value("GetLootSlotInfo(1)", 1), "nil");  // the coin icon
  // Taking the money empties its icon and name but not its place, so the tusk is still script slot
  // 2.
  LootFrameClickSlot(0);
  EXPECT_EQ(Value("GetLootSlotInfo(1)", 1), "nil");
  EXPECT_EQ(Value("GetLootSlotInfo(1)", 2), "");
  EXPECT_EQ(Value("GetLootSlotInfo(2)", 2), "Sample Tusk");
}

TEST_F(LootFrameTest, SlotLinksNameTheEntryItsSuffixAndUniqueValue) {
  ReceiveLootWithProperties(35);
  EXPECT_EQ(Value("GetLootSlotLink(1)"), "nil");  // the money slot
  // The link puts the suffix before the unique value, the reverse of their order in the loot
  // answer: 21, then 11.
  EXPECT_EQ(Value("GetLootSlotLink(2)"), "|Hitem:3005:0:21:11|h[Sample Tusk]|h");
  EXPECT_EQ(Value("GetLootSlotLink(3)"), "|Hitem:3011:0:22:12|h[Hide]|h");
  // Three slots are in use, so 0 and 4 lie just outside them; 17 is the highest number a full loot
  // with money could have, and -3 checks a negative one.
  for (const char* past : {"GetLootSlotLink(0)", "GetLootSlotLink(4)", "GetLootSlotLink(17)", "GetLootSlotLink(-3)"})
    EXPECT_EQ(Value(past), "nil") << past;
  // A record missing from the cache gives no link.
  g_itemCache.RemoveRecord(int32_t(kHide));
  EXPECT_EQ(Value("GetLootSlotLink(3)"), "nil");
}

TEST_F(LootFrameTest, TheHooksCloseTheWindowOnLeavingAndStartClosed) {
  ReceiveLoot(35, {{0, kTusk, 1}});
  Events();
  TakeSent();
  // Called through the slot, so this also checks that leaving the world stands in the right place
  // of the hook table.
  GameUIModule(GAMEUIMODULE_LOOT).leaveWorld();
  EXPECT_EQ(Events(), "LOOT_CLOSED;");
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{kRelease}));
  EXPECT_EQ(LootFrameGetGuid(), 0u);
  // Leaving again with nothing open sends nothing.
  GameUIModule(GAMEUIMODULE_LOOT).leaveWorld();
  EXPECT_TRUE(TakeSent().empty());
  ReceiveLoot(35, {});
  // The window is open at this point, so the start has to clear a loot left from before.
  GameUIModule(GAMEUIMODULE_LOOT).initialize();
  EXPECT_EQ(LootFrameGetGuid(), 0u);
  EXPECT_EQ(Value("GetNumLootItems()"), "0");
  // The hub reaches the window through the world table.
  EXPECT_EQ(GameUIWorld().lootGuid, &LootFrameGetGuid);
}

TEST_F(LootFrameTest, ANewLootClosesTheOldOneFirst) {
  ReceiveLoot(0, {{0, kTusk, 1}});
  Events();
  ReceiveLoot(20, {{1, kRing, 1}});
  // The second answer arrives with the first loot still open. The order matters to scripts: a
  // close after the open would hide the new loot.
  EXPECT_EQ(Events(), "LOOT_CLOSED;LOOT_OPENED;");
  EXPECT_EQ(Value("GetLootSlotInfo(2)", 2), "Ring");
  EXPECT_EQ(Value("IsFishingLoot()"), "nil");
}

TEST_F(LootFrameTest, SlotsGiveTheTooltipTheirItemUniqueValueAndSuffixAndNothingPastThem) {
  ReceiveLootWithProperties(0);
  ASSERT_EQ(LootFrameGetGuid(), meleetest::kBoar);
  EXPECT_EQ(LootFrameGetSlotItem(0), kTusk);
  EXPECT_EQ(LootFrameGetSlotItem(1), kHide);
  EXPECT_EQ(LootFrameGetSlotUniqueValue(1), 12);
  EXPECT_EQ(LootFrameGetSlotSuffix(1), 22);
  // 2 is the first index past the two entries, 15 the last of the sixteen the window can hold, 16
  // and 17 lie past those, and the largest value would wrap to 0 if one were added to it.
  for (uint32_t past : {2u, 15u, 16u, 17u, 0xFFFFFFFFu}) {
    EXPECT_EQ(LootFrameGetSlotItem(past), 0u) << past;
    EXPECT_EQ(LootFrameGetSlotUniqueValue(past), 0) << past;
    EXPECT_EQ(LootFrameGetSlotSuffix(past), 0) << past;
  }
  LootFrameSetLoot(0, 0, 0);
  EXPECT_EQ(LootFrameGetSlotItem(0), 0u);
}

TEST_F(LootFrameTest, WithMoneyTheFirstSlotHoldsNoItemForTheTooltip) {
  // The same entries as above, now one index later because the money holds index 0.
  ReceiveLootWithProperties(50);
  EXPECT_EQ(LootFrameGetSlotItem(0), 0u);
  EXPECT_EQ(LootFrameGetSlotItem(1), kTusk);
  EXPECT_EQ(LootFrameGetSlotUniqueValue(1), 11);
  EXPECT_EQ(LootFrameGetSlotSuffix(1), 21);
  EXPECT_EQ(LootFrameGetSlotItem(2), kHide);
  // With money, index 16 is the sixteenth item's place, empty here, and 17 is the first index past
  // every possible slot.
  EXPECT_EQ(LootFrameGetSlotItem(16), 0u);
  EXPECT_EQ(LootFrameGetSlotItem(17), 0u);
}

TEST_F(LootFrameTest, ACutLootAnswerOpensNothingAndAFullCountIsClamped) {
  testupdate::Bytes full;
  full.u64(meleetest::kBoar).u8(2).u32(35).u8(2);
  for (uint8_t slot : {0, 1}) full.u8(slot).u32(kTusk).u32(1).u32(7).u32(0).u32(0);
  // The answer is 56 bytes long, 14 for the head and 21 for each entry, and every shorter length
  // is tried. A cut at 35 leaves one whole entry where two were announced, and still nothing
  // opens.
  for (size_t cut = 0; cut < full.b.size(); ++cut) {
    Receive(SMSG_LOOT_RESPONSE, std::vector<uint8_t>(full.b.begin(), full.b.begin() + cut));
    EXPECT_EQ(LootFrameGetGuid(), 0u) << cut;
  }
  EXPECT_EQ(Events(), "");
  // 255 entries announced, 16 sent: the window holds the 16 and no more.
  testupdate::Bytes many;
  many.u64(meleetest::kBoar).u8(2).u32(35).u8(255);
  for (uint8_t slot = 0; slot < 16; ++slot) many.u8(slot).u32(kTusk).u32(1).u32(7).u32(0).u32(0);
  Receive(SMSG_LOOT_RESPONSE, many.b);
  EXPECT_EQ(Events(), "LOOT_OPENED;");
  // Sixteen items and the money slot.
  EXPECT_EQ(Value("GetNumLootItems()"), "17");
  EXPECT_EQ(Value("GetLootSlotInfo(17)", 2), "Sample Tusk");
  EXPECT_EQ(Value("GetLootSlotInfo(18)", 2), "");
}
