// The tooltip's window methods over the panels' answers: a merchant's item, the
// partner's trade slot, action slots of each kind, the quest log's items and spell,
// and indexes past a window's table, which change nothing.
#include <cstring>

#include "ActionBarFrame.h"
#include "Base/CDataStore.h"
#include "DBCacheInstances.h"
#include "DBQuestRecord.h"
#include "MerchantFrame.h"
#include "Net/Opcodes.h"
#include "PlayerSpells.h"
#include "QuestLog.h"
#include "TooltipContentTestSupport.h"
#include "Trade.h"
#include "TradeFrame.h"
#include "UIMacros.h"

namespace {

using Lines = std::vector<std::string>;

const std::string W = "#ffffff";
const int32_t kApple = 9301, kPear = 9302, kQuest = 77;
const uint64_t kVendor = 0xF130000000000042ull;

class TooltipScriptPanelsTest : public TooltipContentTest {
protected:
  void SetUp() override {
    TooltipContentTest::SetUp();
    CacheItem(kApple, MakeItem({kApple, "Apple"}));
    CacheItem(kPear, MakeItem({kPear, "Pear"}));
    SetText("ATTACK", "Attack");
    SetText("USE_ITEM", "Use item");
  }
  void TearDown() override {
    MerchantFrameEnterWorld();
    SetButtons({});
    QuestLogSetSelectedQuest(0);
    g_questCache.RemoveRecord(kQuest);
    TooltipContentTest::TearDown();
  }
  // The action bar's 120 buttons: the given values first, the rest empty.
  static void SetButtons(const std::vector<uint32_t>& values) {
    for (uint32_t slot = 0; slot < NUM_ACTION_BUTTONS; ++slot)
      ActionBarSetActionFromServer(slot, slot < values.size() ? values[slot] : 0, false);
  }
  // The result of a script call on the tooltip as text ("<error>" when it fails).
  std::string Call(const std::string& call) {
    Run("errors = {} result = '<error>'");
    Run("local r = Tip:" + call + " if r == nil then result = 'nil' else result = r end");
    return Global("result");
  }
  // A tooltip that shows one line, to see a method leave it alone.
  void Keep() {
    m_tip->ClearLines();
    m_tip->AddColoredLine("kept", &TOOLTIP_COLOR_WHITE, false);
  }
};

TEST_F(TooltipScriptPanelsTest, AMerchantsRowShowsItsItemWhileTheWindowIsOpen) {
  PLAYERVENDORROW rows[2] = {};
  rows[0].values[0] = 1, rows[0].values[1] = uint32_t(kApple);
  rows[1].values[0] = 2, rows[1].values[1] = uint32_t(kPear);
  MerchantShow(kVendor, rows, 2);
  EXPECT_EQ(Call("SetMerchantItem(2)"), "nil");
  EXPECT_EQ(TipLines(), (Lines{"Pear" + W, "Consumable" + W}));
  for (const char* past : {"SetMerchantItem(3)", "SetMerchantItem(0)", "SetMerchantItem(-4)"}) {
    Keep();
    EXPECT_EQ(Call(past), "nil") << past;
    EXPECT_EQ(TipLines(), (Lines{"kept" + W})) << past;
  }
  CloseMerchantWindow();
  EXPECT_EQ(Call("SetMerchantItem(1)"), "nil");
  EXPECT_EQ(TipLines(), (Lines{"kept" + W}));
  EXPECT_EQ(Call("SetMerchantItem('x')"), "<error>");
}

TEST_F(TooltipScriptPanelsTest, ThePartnersTradeSlotShowsTheItemTheServerListed) {
  CDataStore msg;
  msg.Put8(uint8_t(1)).Put32(3).Put32(0).Put32(0);
  // Slot 2: the apple, wrapped, with an enchantment, seed and random property.
  msg.Put8(uint8_t(2))
      .Put32(uint32_t(kApple))
      .Put32(0)
      .Put32(1)
      .Put32(1)
      .Put64(uint64_t(0x99))
      .Put32(0)
      .Put64(uint64_t(0x55))
      .Put32(4)
      .Put32(6)
      .Put32(0);
  msg.Finalize();
  TradeOnTradeStatusExtended(nullptr, SMSG_TRADE_STATUS_EXTENDED, 0, &msg);
  EXPECT_EQ(Call("SetTradeTargetItem(3)"), "nil");
  EXPECT_EQ(m_tip->m_itemId, kApple);
  EXPECT_EQ(m_tip->m_itemGiftCreatorGUID, 0x99u);
  EXPECT_EQ(m_tip->m_itemCreatorGUID, 0x55u);
  EXPECT_EQ(m_tip->m_itemFlags, 1);
  EXPECT_EQ(m_tip->m_itemCharges, 4);
  EXPECT_EQ(m_tip->m_itemPropertySeed, 6);
  for (const char* nothing : {"SetTradeTargetItem(1)", "SetTradeTargetItem(8)", "SetTradeTargetItem(0)"}) {
    Keep();
    EXPECT_EQ(Call(nothing), "nil") << nothing;
    EXPECT_EQ(TipLines(), (Lines{"kept" + W})) << nothing;
  }
  // The player's own trade slots hold nothing.
  Keep();
  EXPECT_EQ(Call("SetTradePlayerItem(3)"), "nil");
  EXPECT_EQ(TipLines(), (Lines{"kept" + W}));
  EXPECT_EQ(Call("SetTradeTargetItem()"), "<error>");
  EXPECT_EQ(Call("SetTradePlayerItem()"), "<error>");
}

TEST_F(TooltipScriptPanelsTest, ActionSlotsOfEachKind) {
  UIMacrosInitialize();
  UIMacrosCreate("Hi", nullptr, "/wave", 1);
  const uint32_t macro = 0x40000000u | uint32_t(UIMacrosLastId());
  SetButtons({uint32_t(TT_SPELL_STRIKE), macro, 0x80000000u | uint32_t(kApple), 0x20000000u});
  // A spell, for the active player.
  Keep();
  EXPECT_EQ(Call("SetAction(1)"), "nil");
  EXPECT_EQ(TipLines(), (Lines{"Strike" + W}));
  EXPECT_EQ(Call("SetAction(2)"), "nil");
  EXPECT_EQ(TipLines(), (Lines{"Hi" + W}));
  // No player carries the apple: the bar holds no such item, and another kind, an
  // empty slot and slots past the bar clear the tooltip.
  for (const char* empty : {"SetAction(3)", "SetAction(4)", "SetAction(5)", "SetAction(121)", "SetAction(0)"}) {
    Keep();
    EXPECT_EQ(Call(empty), "nil") << empty;
    EXPECT_TRUE(TipLines().empty()) << empty;
  }
  EXPECT_EQ(Call("SetAction('one')"), "<error>");
  UIMacrosShutdown();
}

TEST_F(TooltipScriptPanelsTest, TheQuestLogsSelectedQuestGivesItsItemsAndSpell) {
  QuestCache quest = {};
  quest.m_questId = kQuest;
  quest.m_rewardItem[3] = kApple;
  quest.m_choiceItem[5] = kPear;
  quest.m_rewardSpell = TT_SPELL_STRIKE;
  g_questCache.AddRecord(&quest, kQuest);
  EXPECT_EQ(Call("SetQuestLogItem('reward', 4)"), "<error>");  // nothing selected
  QuestLogSetSelectedQuest(kQuest);
  EXPECT_EQ(Call("SetQuestLogItem('REWARD', 4)"), "nil");
  EXPECT_EQ(TipLines(), (Lines{"Apple" + W, "Consumable" + W}));
  EXPECT_EQ(Call("SetQuestLogItem('choice', 6)"), "nil");
  EXPECT_EQ(TipLines(), (Lines{"Pear" + W, "Consumable" + W}));
  for (const char* bad :
       {"SetQuestLogItem('reward', 5)", "SetQuestLogItem('choice', 7)", "SetQuestLogItem('required', 1)",
        "SetQuestLogItem('reward', 1)", "SetQuestLogItem('choice', 0)", "SetQuestLogItem(1)"})
    EXPECT_EQ(Call(bad), "<error>") << bad;
  EXPECT_EQ(Call("SetQuestLogRewardSpell()"), "nil");
}

TEST_F(TooltipScriptPanelsTest, BuffAndLootIndexesPastTheirTablesChangeNothing) {
  for (const char* past :
       {"SetPlayerBuff(56)", "SetPlayerBuff(-1)", "SetPlayerBuff(1e12)", "SetPlayerBuff(0)", "SetLootItem(17)",
        "SetLootItem(18)", "SetLootItem(0)", "SetLootItem(-1e12)", "SetLootItem(1)"}) {
    Keep();
    EXPECT_EQ(Call(past), "nil") << past;
    EXPECT_EQ(TipLines(), (Lines{"kept" + W})) << past;
  }
  EXPECT_EQ(Call("SetPlayerBuff()"), "<error>");
  EXPECT_EQ(Call("SetLootItem('a')"), "<error>");
}

}  // namespace
