// The trade-skill window: opening by the profession's cast, craftable counts from
// the backpack, groups and their order, the filters, collapsing, the waits for item
// records and the cast of a recipe.
#include <gtest/gtest.h>

#include "DBCacheInstances.h"
#include "DBServerRecords.h"
#include "Net/Opcodes.h"
#include "SpellCast.h"
#include "TradeSkillFrame.h"
#include "TradeSkillTestSupport.h"

namespace {

// Turns the whole list into one line of text, so a test compares order, headers, difficulties and
// counts in a single check.
class TradeSkillFrameTest : public TradeSkillTest {
protected:
  void SetUp() override {
    // The base class starts the interpreter, so it has to run before the script helpers are
    // defined. The count helper tells a call with no result from one that answers nil, which Value
    // reports alike.
    TradeSkillTest::SetUp();
    // The visible rows as "name/difficulty/count" (headers "[name]"), and the count.
    Run("function rows() local t = '' for i = 1, GetNumTradeSkills() do "
        "local n, kind, count = GetTradeSkillInfo(i) "
        "if kind == 'header' then t = t .. '[' .. tostring(n) .. ']' else t = t .. n .. '/' .. kind .. '/' .. count "
        "end "
        "t = t .. ';' end return t end "
        "function count(...) return arg.n end");
  }
  // The player with the backpack, knowing every recipe, the window open.
  void Open(const std::vector<std::pair<uint32_t, uint32_t>>& backpack = {}) {
    MakePlayer(backpack);
    Learn({TS_RING, TS_TRINKET, TS_POUCH, TS_POTION});
    // The skill line works as a switch: setting the one already open closes the window, so this
    // expects it closed.
    TradeSkillSetSkillLine(TS_LINE);
    // Drops what learning and opening recorded, so a test sees just the events of its own calls.
    Events();
  }
  std::string Rows() { return Value("rows()"); }
};

// The list with an empty backpack and no filter. Tests address rows by their place here: 1, 3 and
// 5 are the headers, 2 the potion, 4 the pouch, 6 the ring and 7 the trinket.
const char kAllRows[] =
    "[Consumable];Minor Potion/easy/0;[Bag];Small Pouch/trivial/0;[Jewelry];Copper Ring/optimal/0;"
    "Brass Trinket/medium/0;";

TEST_F(TradeSkillFrameTest, TheProfessionsCastOpensTheWindowAndASecondCastClosesIt) {
  MakePlayer({});
  Learn({TS_RING});
  Events();
  EXPECT_FALSE(SpellCastSpell(TS_PROFESSION, nullptr, 0));
  EXPECT_EQ(Events(), "TRADE_SKILL_UPDATE;TRADE_SKILL_SHOW;");
  EXPECT_EQ(Value("GetTradeSkillLine()"), "Tinkering");
  SpellCastSpell(TS_PROFESSION, nullptr, 0);
  EXPECT_EQ(Events(), "TRADE_SKILL_CLOSE;");
  EXPECT_EQ(TradeSkillGetSkillLine(), 0);
  EXPECT_EQ(Value("GetTradeSkillLine()"), "UNKNOWN");
}

// Classes 0, 1 and 4 give the order of the groups. In the last one the ring, optimal, stands
// before the trinket, medium.
TEST_F(TradeSkillFrameTest, GroupsSortByClassAndRecipesByDifficultyThenLevel) {
  Open();
  EXPECT_EQ(Value("GetNumTradeSkills()"), "7");
  EXPECT_EQ(Rows(), kAllRows);
  EXPECT_EQ(Value("GetTradeSkillSubClasses()", 1) + Value("GetTradeSkillSubClasses()", 2) +
                Value("GetTradeSkillSubClasses()", 3),
            "ConsumableBagJewelry");
  EXPECT_EQ(Value("GetFirstTradeSkill()"), "2");
  EXPECT_EQ(Value("GetTradeSkillInfo(1)", 4), "1");  // an expanded header
}

TEST_F(TradeSkillFrameTest, CraftableCountsStopAtTheScarcestReagent) {
  // The pouch takes 1 B and counts 1 with no hammer in the backpack, so the count goes by reagents
  // and leaves tools out.
  Open({{TS_REAGENT_A, 4}, {TS_REAGENT_B, 1}});
  // The trinket needs 2 A (4: twice) and 3 B (1: never); the ring 2 A; the potion 1 A.
  EXPECT_EQ(Rows(),
            "[Consumable];Minor Potion/easy/4;[Bag];Small Pouch/trivial/1;[Jewelry];Copper Ring/optimal/2;"
            "Brass Trinket/medium/0;");
  EXPECT_EQ(Value("GetTradeSkillNumReagents(7)"), "2");
  // Results 3 and 4 are the number needed and the number held: 3 B against 1.
  EXPECT_EQ(Value("GetTradeSkillReagentInfo(7, 2)", 1) + "," + Value("GetTradeSkillReagentInfo(7, 2)", 3) + "," +
                Value("GetTradeSkillReagentInfo(7, 2)", 4),
            "Linen Cloth,3,1");
  EXPECT_EQ(Value("GetTradeSkillReagentInfo(7, 3)", 1), "nil");
}

// The types behind the names are 11, 12, 18 and 0. The order rises with the type, but 0, the
// potion's, comes last.
TEST_F(TradeSkillFrameTest, EachSlotNameComesOnceInSlotOrder) {
  Run("FINGER0SLOT = 'Finger' TRINKETSLOT = 'Trinket' BAGSLOT = 'Bag' NONEQUIPSLOT = 'None'");
  Open();
  EXPECT_EQ(Value("count(GetTradeSkillInvSlots())"), "4");
  std::string names;
  for (int i = 1; i <= 4; ++i) names += Value("GetTradeSkillInvSlots()", i) + ";";
  EXPECT_EQ(names, "Finger;Trinket;Bag;None;");
}

TEST_F(TradeSkillFrameTest, AnExclusiveSubClassFilterLeavesOneGroup) {
  Open();
  ASSERT_TRUE(Run("SetTradeSkillSubClassFilter(2, 1, 1)"));
  EXPECT_EQ(Events(), "TRADE_SKILL_UPDATE;");
  EXPECT_EQ(Rows(), "[Bag];Small Pouch/trivial/0;");
  // Index 0 stands for all groups: nil while one of them is off, and setting it turns them all on
  // again.
  EXPECT_EQ(Value("GetTradeSkillSubClassFilter(0)"), "nil");
  EXPECT_EQ(Value("GetTradeSkillSubClassFilter(2)"), "1");
  ASSERT_TRUE(Run("SetTradeSkillSubClassFilter(0)"));
  EXPECT_EQ(Rows(), kAllRows);
  EXPECT_EQ(Value("GetTradeSkillSubClassFilter(0)"), "1");
  // Clearing one group's bit keeps the others.
  ASSERT_TRUE(Run("SetTradeSkillSubClassFilter(1, 0)"));
  EXPECT_EQ(Value("GetNumTradeSkills()"), "5");
}

TEST_F(TradeSkillFrameTest, AGroupWithoutAPassingRecipeLosesItsHeader) {
  Open();
  // Present slots: 1 finger, 2 trinket, 3 bag, 4 none.
  ASSERT_TRUE(Run("SetTradeSkillInvSlotFilter(1, 1, 1)"));
  EXPECT_EQ(Rows(), "[Jewelry];Copper Ring/optimal/0;");
  EXPECT_EQ(Value("GetTradeSkillInvSlotFilter(0)"), "nil");
  EXPECT_EQ(Value("GetTradeSkillInvSlotFilter(1)"), "1");
  ASSERT_TRUE(Run("SetTradeSkillInvSlotFilter(0)"));
  EXPECT_EQ(Rows(), kAllRows);
}

TEST_F(TradeSkillFrameTest, FilterArgumentsAreChecked) {
  Open();
  // There are three groups and four slots here, so 4 and 5 are the first indexes out of range. The
  // texts are compared whole and differ between a setter and its getter, as in "inv slot" and "inv
  // type".
  struct CASE {
    const char* call;
    const char* error;
  } cases[] = {
      {"SetTradeSkillSubClassFilter()", "Usage: SetTradeSkillSubClassFilter(index [, on\\off, exclusive])"},
      {"SetTradeSkillSubClassFilter(4, 1)", "Bad sub class in SetTradeSkillSubClassFilter"},
      {"SetTradeSkillSubClassFilter(1)", "Missing on//off parameter in SetTradeSkillSubClassFilter"},
      {"GetTradeSkillSubClassFilter(4)", "Bad sub class in GetTradeSkillSubClassFilter"},
      {"SetTradeSkillInvSlotFilter(5, 1)", "Bad inv slot in SetTradeSkillInvSlotFilter"},
      {"SetTradeSkillInvSlotFilter(1, 'on')", "Missing on//off parameter in SetTradeSkillInvSlotFilter"},
      {"GetTradeSkillInvSlotFilter(5)", "Bad inv type in GetTradeSkillInvSlotFilter"},
      {"GetTradeSkillInfo('x')", "Usage: GetTradeSkillInfo(index)"},
      {"GetTradeSkillReagentInfo(1)", "Usage: GetTradeSkillReagentInfo(index, reagentIndex)"},
      {"DoTradeSkill()", "Usage: DoTradeSkill(index)"},
  };
  for (const CASE& c : cases) {
    EXPECT_FALSE(Run(c.call)) << c.call;
    EXPECT_EQ(Error(), c.error) << c.call;
  }
  EXPECT_EQ(Rows(), kAllRows);
  EXPECT_EQ(Events(), "");
}

TEST_F(TradeSkillFrameTest, CollapsingNeedsAHeaderAndZeroExpandsEveryGroup) {
  Open();
  EXPECT_FALSE(Run("CollapseTradeSkillSubClass(2)"));
  EXPECT_EQ(Error(), "Bad sub class in CollapseTradeSkillSubClass");
  EXPECT_FALSE(Run("ExpandTradeSkillSubClass(2)"));
  EXPECT_EQ(Error(), "Bad skill line in ExpandTradeSkillSubClass");
  ASSERT_TRUE(Run("CollapseTradeSkillSubClass(5)"));
  EXPECT_EQ(Rows(), "[Consumable];Minor Potion/easy/0;[Bag];Small Pouch/trivial/0;[Jewelry];");
  EXPECT_EQ(Value("GetTradeSkillInfo(5)", 4), "nil");
  ASSERT_TRUE(Run("CollapseTradeSkillSubClass(0)"));
  EXPECT_EQ(Rows(), "[Consumable];[Bag];[Jewelry];");
  ASSERT_TRUE(Run("ExpandTradeSkillSubClass(0)"));
  EXPECT_EQ(Rows(), kAllRows);
}

TEST_F(TradeSkillFrameTest, ANewGroupKeepsTheOtherGroupsSettings) {
  MakePlayer({});
  Learn({TS_RING, TS_POTION});
  TradeSkillSetSkillLine(TS_LINE);
  ASSERT_TRUE(Run("CollapseTradeSkillSubClass(1)"));  // Consumable
  EXPECT_EQ(Rows(), "[Consumable];[Jewelry];Copper Ring/optimal/0;");
  Learn({TS_POUCH});  // Bag sorts between them
  // The open window takes up the learned recipe without being opened again. Jewelry moves from
  // second to third group and stays expanded, while Consumable stays collapsed.
  EXPECT_EQ(Rows(), "[Consumable];[Bag];Small Pouch/trivial/0;[Jewelry];Copper Ring/optimal/0;");
}

TEST_F(TradeSkillFrameTest, ReopeningKeepsTheFiltersAndAnotherProfessionResetsThem) {
  Open();
  // Row 6 is the ring. With group 3 alone it moves to row 2, and the selection follows the recipe,
  // not the row number.
  ASSERT_TRUE(Run("SelectTradeSkill(6) SetTradeSkillSubClassFilter(3, 1, 1)"));
  TradeSkillSetSkillLine(TS_LINE);  // closes
  TradeSkillSetSkillLine(TS_LINE);
  EXPECT_EQ(Rows(), "[Jewelry];Copper Ring/optimal/0;Brass Trinket/medium/0;");
  EXPECT_EQ(Value("GetTradeSkillSelectionIndex()"), "2");
  TradeSkillSetSkillLine(TS_LINE_BEASTS);  // no recipes of it: no show
  // The first update is the filter's, then come the close and the reopening. The line without
  // recipes adds no event, yet it is enough to drop the filters and the selection, as the checks
  // below show.
  EXPECT_EQ(Events(), "TRADE_SKILL_UPDATE;TRADE_SKILL_CLOSE;TRADE_SKILL_UPDATE;TRADE_SKILL_SHOW;");
  TradeSkillSetSkillLine(TS_LINE);
  EXPECT_EQ(Rows(), kAllRows);
  EXPECT_EQ(Value("GetTradeSkillSelectionIndex()"), "0");
}

TEST_F(TradeSkillFrameTest, TheListWaitsForItsItemRecordsAndAMissingOneCountsAsArrived) {
  // SetUp has filled the cache; emptied before the recipes are learned, it makes the list wait.
  g_itemCache.Clear();
  MakePlayer({});
  Learn({TS_RING, TS_POTION, TS_POUCH});
  TradeSkillSetSkillLine(TS_LINE);
  // Shown with the previous (empty) list; no update until the records are in.
  EXPECT_EQ(Events(), "TRADE_SKILL_SHOW;");
  EXPECT_EQ(Value("GetNumTradeSkills()"), "0");
  g_itemCache.RecordNotFound(int32_t(TS_ITEM_POUCH));
  EXPECT_EQ(Events(), "");
  AddItemRecords();
  EXPECT_EQ(Events(), "TRADE_SKILL_UPDATE;");
  // The pouch stands under no header, among the first group; it is not asked for again.
  EXPECT_EQ(Rows(), "[Consumable];Minor Potion/easy/0;Small Pouch/trivial/0;[Jewelry];Copper Ring/optimal/0;");
  TradeSkillUpdateList(true);
  EXPECT_EQ(Events(), "TRADE_SKILL_UPDATE;");
}

TEST_F(TradeSkillFrameTest, HeaderRowsAnswerTheirOwnResults) {
  Open();
  // No result at all for a header, where Value alone would show the same text as for nil.
  EXPECT_EQ(Value("count(GetTradeSkillItemLink(1))"), "0");
  EXPECT_EQ(Value("count(GetTradeSkillItemLink(2))"), "1");
  EXPECT_EQ(Value("GetTradeSkillInfo(1)", 2), "header");
  EXPECT_EQ(Value("GetTradeSkillInfo(99)", 3), "0");
  EXPECT_EQ(Value("GetTradeSkillNumMade(1)", 2), "1");
}

TEST_F(TradeSkillFrameTest, TheTooltipsListGivesTheShownRowsInOrder) {
  Open();
  ASSERT_TRUE(Run("CollapseTradeSkillSubClass(3)"));  // Bag
  uint32_t shown = 0, rows = 0;
  // The array holds the shown rows first and those of collapsed groups after them: shown counts
  // the first part, rows both.
  TRADESKILLINFO* const* list = TradeSkillList(&shown, &rows);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(shown, 6u);
  EXPECT_EQ(rows, 7u);
  // Headers carry spell -1. The pouch of the collapsed Bag group comes last, after the 6 shown
  // rows.
  const int32_t expected[] = {-1, TS_POTION, -1, -1, TS_RING, TS_TRINKET, TS_POUCH};
  for (uint32_t i = 0; i < rows; ++i) EXPECT_EQ(list[i]->spellId, expected[i]) << i;
  TradeSkillClose();
  // After closing and entering the world again there is no list, so the call answers null and a
  // count of 0.
  TradeSkillFrameEnterWorld();
  EXPECT_EQ(TradeSkillList(&shown, &rows), nullptr);
  EXPECT_EQ(shown, 0u);
}

TEST_F(TradeSkillFrameTest, ToolsNameTheFocusFirstAndFlagTheHammersPresence) {
  Open({{TS_ITEM_HAMMER, 1}});
  // Two pairs of name and flag. The anvil is flagged 1 though no such object was created, the
  // hammer with one in the backpack.
  EXPECT_EQ(Value("count(GetTradeSkillTools(4))"), "4");
  EXPECT_EQ(Value("GetTradeSkillTools(4)", 1) + "," + Value("GetTradeSkillTools(4)", 2) + "," +
                Value("GetTradeSkillTools(4)", 3) + "," + Value("GetTradeSkillTools(4)", 4),
            "Anvil,1,Smith Hammer,1");
}

// The reagent and tool functions give nothing for a header and an index beyond the rows.
TEST_F(TradeSkillFrameTest, AHeaderOrAMissingRowHasNoReagentsNorTools) {
  Open({{TS_ITEM_HAMMER, 1}});
  for (const std::string index : {"1", "99"}) {
    EXPECT_EQ(Value("GetTradeSkillNumReagents(" + index + ")"), "0") << index;
    // The reagent call keeps its four results, with nil in the first, while the tools call answers
    // with none.
    EXPECT_EQ(Value("count(GetTradeSkillReagentInfo(" + index + ", 1))"), "4") << index;
    EXPECT_EQ(Value("GetTradeSkillReagentInfo(" + index + ", 1)"), "nil") << index;
    EXPECT_EQ(Value("count(GetTradeSkillTools(" + index + "))"), "0") << index;
  }
}

TEST_F(TradeSkillFrameTest, DoTradeSkillCastsTheRecipe) {
  Open({{TS_REAGENT_A, 4}});
  m_sent.clear();
  ASSERT_TRUE(Run("DoTradeSkill(6)"));
  ASSERT_EQ(m_sent.size(), 1u);
  const std::vector<uint8_t>& msg = m_sent[0];
  // Guards the reads below: the opcode and the spell take four bytes each, lowest byte first.
  ASSERT_GE(msg.size(), 8u);
  EXPECT_EQ(uint32_t(msg[0] | msg[1] << 8 | msg[2] << 16 | msg[3] << 24), uint32_t(CMSG_CAST_SPELL));
  EXPECT_EQ(uint32_t(msg[4] | msg[5] << 8 | msg[6] << 16 | msg[7] << 24), uint32_t(TS_RING));
  ASSERT_TRUE(Run("DoTradeSkill(1)"));  // a header casts nothing
  EXPECT_EQ(m_sent.size(), 1u);
}

}  // namespace
