// The craft window: opening by type, headers per skill line (none for one), the
// order by difficulty, rank and name, the "used" lessons, collapsing.
#include <gtest/gtest.h>

#include "CraftInfo.h"
#include "SpellCast.h"
#include "TradeSkillTestSupport.h"

namespace {

// Gives the player a fixed set of craft spells and reads the window through two script helpers.
// The tests open it either by casting an opening spell or directly with CraftSetType.
class CraftInfoTest : public TradeSkillTest {
protected:
  void SetUp() override {
    TradeSkillTest::SetUp();
    Run("function rows() local t = '' for i = 1, GetNumCrafts() do "
        "local n, rank, kind = GetCraftInfo(i) "
        "if kind == 'header' then t = t .. '[' .. tostring(n) .. ']' else t = t .. n .. '/' .. kind end "
        "t = t .. ';' end return t end "
        "function count(...) return arg.n end");
    // Five of the reagent at 2 a craft are enough for two crafts, the number the sorting test
    // expects.
    MakePlayer({{TS_REAGENT_A, 5}});
    Learn({TS_OPEN_TRAIN, TS_OPEN_DISGUISE, TS_CRAFT_BITE, TS_CRAFT_MASK, TS_CRAFT_CLAW, TS_CRAFT_TEACH,
           TS_CRAFT_DISGUISE});
    // Empties the record, so a test starts without the events of the learning.
    Events();
  }
  std::string Rows() { return Value("rows()"); }
};

TEST_F(CraftInfoTest, TheOpeningSpellTogglesItsTypeAndAnotherTypeExpandsEverything) {
  SpellCastSpell(TS_OPEN_TRAIN, nullptr, 0);
  EXPECT_EQ(Events(), "CRAFT_UPDATE;CRAFT_SHOW;");
  EXPECT_EQ(Value("GetCraftName()"), "Beast Training");
  EXPECT_EQ(Value("GetCraftButtonToken()"), "TRAIN");
  // Row 0 collapses all groups, so that the later count can show whether they opened again.
  ASSERT_TRUE(Run("CollapseCraftSkillLine(0)"));
  SpellCastSpell(TS_OPEN_DISGUISE, nullptr, 0);
  // The first update is the collapse; the other two events are the change of type, which happens
  // without a CRAFT_CLOSE in between.
  EXPECT_EQ(Events(), "CRAFT_UPDATE;CRAFT_UPDATE;CRAFT_SHOW;");
  SpellCastSpell(TS_OPEN_TRAIN, nullptr, 0);
  // Three headers and four crafts: changing the type has undone the collapse.
  EXPECT_EQ(Value("GetNumCrafts()"), "7");
  SpellCastSpell(TS_OPEN_TRAIN, nullptr, 0);
  // The first two events belong to the opening before. The second cast of the same spell closes
  // the window, and the type returns to 0.
  EXPECT_EQ(Events(), "CRAFT_UPDATE;CRAFT_SHOW;CRAFT_CLOSE;");
  EXPECT_EQ(CraftGetType(), 0);
}

TEST_F(CraftInfoTest, OneSkillLineHasNoHeader) {
  CraftSetType(2);
  EXPECT_EQ(Value("GetNumCrafts()"), "1");
  EXPECT_EQ(Rows(), "Peasant/none;");
  EXPECT_EQ(Value("GetCraftButtonToken()"), "DISGUISE");
}

TEST_F(CraftInfoTest, RowsSortByDifficultyThenRankTextForTrainingAndUsedLessonsLast) {
  CraftSetType(1);
  // Skill line 0 (Teach Growl, no ability) has no name; Beasts' spells are optimal
  // and order by rank before name; the lesson the player knows is "used".
  EXPECT_EQ(Rows(), "[Beasts];Claw/optimal;Bite/optimal;[Masks];Mask/none;[nil];Teach Growl/used;");
  // Claw has rank 1 and so stands above Bite, which would come first by name.
  EXPECT_EQ(Value("GetCraftInfo(2)", 2), "Rank 1");
  EXPECT_EQ(Value("GetCraftInfo(3)", 4), "2");  // 5 A, 2 each
  EXPECT_EQ(Value("GetCraftSkillLine(2)"), "Beasts");
  // A row beyond the list still gives a fixed number of results, one fewer than a real row.
  EXPECT_EQ(Value("count(GetCraftInfo(99))"), "4");
  EXPECT_EQ(Value("count(GetCraftInfo(2))"), "5");
}

TEST_F(CraftInfoTest, CollapsingHidesAGroupsRowsAndNeedsAHeader) {
  CraftSetType(1);
  ASSERT_TRUE(Run("CollapseCraftSkillLine(1)"));
  EXPECT_EQ(Rows(), "[Beasts];[Masks];Mask/none;[nil];Teach Growl/used;");
  EXPECT_EQ(Value("GetCraftInfo(1)", 5), "nil");
  // With Beasts collapsed, row 3 is Mask, which is no header.
  EXPECT_FALSE(Run("CollapseCraftSkillLine(3)"));
  EXPECT_EQ(Error(), "Bad skill line in CollapseCraftSkillLine");
  EXPECT_FALSE(Run("GetCraftInfo()"));
  EXPECT_EQ(Error(), "Usage: GetCraftInfo(index)");
  ASSERT_TRUE(Run("ExpandCraftSkillLine(0)"));
  EXPECT_EQ(Value("GetNumCrafts()"), "7");
}

// The reagent and focus functions give nothing for a header and an index beyond the rows.
TEST_F(CraftInfoTest, AHeaderOrAMissingRowHasNoReagentsNorFocus) {
  CraftSetType(1);
  for (const std::string index : {"1", "99"}) {
    EXPECT_EQ(Value("GetCraftNumReagents(" + index + ")"), "0") << index;
    // The number of results is checked apart from their value: the reagent function gives four
    // nils, while the focus function gives no result at all.
    EXPECT_EQ(Value("count(GetCraftReagentInfo(" + index + ", 1))"), "4") << index;
    EXPECT_EQ(Value("GetCraftReagentInfo(" + index + ", 1)"), "nil") << index;
    EXPECT_EQ(Value("count(GetCraftSpellFocus(" + index + "))"), "0") << index;
  }
}

TEST_F(CraftInfoTest, DescriptionsComeFromTheSpellOrWhatItTeaches) {
  CraftSetType(1);
  EXPECT_EQ(Value("GetCraftDescription(5)"), "Wears a mask.");
  // Row 7 is the lesson, and its text is that of the spell it teaches. Row 2, Claw, has no text
  // and gives nil.
  EXPECT_EQ(Value("GetCraftDescription(7)"), "Growls.");
  EXPECT_EQ(Value("GetCraftDescription(2)"), "nil");
  ASSERT_TRUE(Run("SelectCraft(3)"));
  EXPECT_EQ(Value("GetCraftSelectionIndex()"), "3");
}

}  // namespace
