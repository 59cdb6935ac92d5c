// The spell tooltip's lines over a tooltip of eight line pairs loaded from XML and an
// active player made by an update block.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CSimpleFontString.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FrameWidgets.h"
#include "FrameXML.h"
#include "GameUIFormat.h"
#include "Net/NetClient.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "ScriptEvents.h"
#include "SimpleFrameRegistry.h"
#include "TestConsole.h"
#include "TestRegion.h"
#include "Tooltip.h"
#include "TooltipSpellTestTables.h"
#include "UpdateBuilder.h"

namespace {

// The settings entering the world registers end with the program.
const bool s_console = (ConsoleTestDestroyAtExit(), true);

// The id the update block creates the player under; the tests never look the player up by it.
const uint64_t kPlayer = 0x7;

// Every test builds a tooltip of its own, while the client tables are loaded once per process, so
// a test may read their records but must not change them.
class TooltipSpellBuildTest : public RegionTest {
protected:
  void SetUp() override {
    FrameWidgets_Install();
    RegionTest::SetUp();
    std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(font)), std::istreambuf_iterator<char>());
    // A missing font file gives an empty string, so the set-up stops here and not at some later
    // text check. TearDown still runs after a stop here, with m_tip null and m_inWorld false.
    ASSERT_FALSE(bytes.empty());
    Write("Fonts\\Mono.ttf", bytes);
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    FrameXMLRegisterFactory("GameTooltip", CGTooltip::Create);
    TooltipSpellTestLoadTables();
    // The global strings live in the interpreter, not in the tables, so they are run for each test
    // although the tables are loaded only once.
    ASSERT_TRUE(Run(kTooltipSpellStrings));
    std::string strings;
    // Makes sixteen font strings, from $parentTextLeft1 to $parentTextRight8, where $parent
    // becomes the tooltip's own name.
    for (int n = 1; n <= 8; ++n) {
      for (const char* side : {"Left", "Right"}) {
        strings += std::string("<FontString name=\"$parentText") + side + std::to_string(n) +
                   "\" font=\"Fonts\\Mono.ttf\" hidden=\"true\"><FontHeight><AbsValue val=\"12\"/></FontHeight>"
                   "</FontString>";
      }
    }
    // UIParent is written first because the tooltip names it as its parent.
    Load(
        "<Frame name=\"UIParent\" setAllPoints=\"true\"/><GameTooltip name=\"GameTooltip\" parent=\"UIParent\" "
        "hidden=\"true\"><Layers><Layer level=\"ARTWORK\">" +
        strings + "</Layer></Layers></GameTooltip>");
    CSimpleFrame* frame = SimpleFrameRegistry_FindFrame("GameTooltip", 0);
    // The registry returns a plain frame, so its script class is checked before the cast down to
    // the tooltip.
    ASSERT_TRUE(frame && frame->IsScriptClass(&CGTooltip::s_class));
    m_tip = static_cast<CGTooltip*>(frame);
    ASSERT_EQ(m_tip->m_maxLines, 8u);
  }
  void TearDown() override {
    // Only a test that called AddActivePlayer has a world to leave, and it is left before the base
    // fixture is taken down.
    if (m_inWorld) objtest::LeaveWorld();
    RegionTest::TearDown();
    FrameScript_SetEventNames(nullptr, 0);
  }
  void AddActivePlayer() {
    objtest::EnterWorld(&m_client);
    m_inWorld = true;
    testupdate::Move move;
    objtest::DispatchUpdate(&m_client, {testupdate::Create(kPlayer, 4, move, {}, 0x1)});
    ASSERT_TRUE(ClntObjMgrGetActivePlayerObject());
  }
  // "left|right" of every line shown.
  std::vector<std::string> Lines() const {
    // Reads only the first m_numLines pairs. A null text counts as empty, so a line with left text
    // alone reads "kept|".
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < m_tip->m_numLines; ++i) {
      const char* left = m_tip->m_leftStrings[i]->GetText();
      const char* right = m_tip->m_rightStrings[i]->GetText();
      lines.push_back(std::string(left ? left : "") + "|" + (right ? right : ""));
    }
    return lines;
  }

  CGTooltip* m_tip = nullptr;
  NetClient m_client;
  bool m_inWorld = false;
};

TEST_F(TooltipSpellBuildTest, NothingWithoutAPlayerOrARecord) {
  // The first call has a valid spell but no player; the next two have a player but ids without a
  // row. The line added beforehand survives all three, so a refused build must leave the tooltip's
  // lines alone.
  m_tip->AddDefaultLine("kept", nullptr, false);
  EXPECT_FALSE(m_tip->BuildSpell(kFire, false, 0, false, nullptr));
  AddActivePlayer();
  EXPECT_FALSE(m_tip->BuildSpell(0, false, 0, false, nullptr));
  EXPECT_FALSE(m_tip->BuildSpell(999, false, 0, false, nullptr));
  EXPECT_EQ(Lines(), std::vector<std::string>{"kept|"});
}

TEST_F(TooltipSpellBuildTest, CastTimesInSecondsOrMinutesAndNoneWhenPassive) {
  // The expected lines need "%.1f" filled with a real number, so the test is skipped where the
  // checked formatter does not accept one.
  if (!GameUIFormatMatches("%.1f", "F")) GTEST_SKIP() << "checked formats without real numbers";
  AddActivePlayer();
  m_tip->BuildSpell(kFire, false, 0, false, nullptr);
  // Cast time row 1 holds 1500 ms, which is 1.5 sec, and range row 2 holds 30 yards. The spell has
  // no recast, so the right side stays empty.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Flame|", "1.5 sec cast|", "30 yd range|"}));
  m_tip->BuildSpell(kLongCast, false, 0, false, nullptr);
  // 90000 ms / 60000 is 1.5 min, and the 300000 ms recast is 5 min on the right of the same line.
  // The Flame lines are gone because a successful build replaces what was shown.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Ritual|", "1.5 min cast|5 min cooldown"}));
  // This spell has a cast time row and a 30 s recast, yet being passive it shows its name alone.
  m_tip->BuildSpell(kPassive, false, 0, false, nullptr);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Toughness|"});
}

TEST_F(TooltipSpellBuildTest, CooldownLeftOnlyForLongRecasts) {
  AddActivePlayer();
  // With 20 s left of a 30 s recast the short form adds no cooldown line, and the result is false.
  EXPECT_FALSE(m_tip->BuildSpell(kPassive, true, 20000, false, nullptr));  // 30 s recast
  EXPECT_EQ(Lines(), std::vector<std::string>{"Toughness|"});
  // 61000 ms is one second over a minute and shows as 2 min, so minutes are rounded up. The 59000
  // ms below falls under a minute and uses the seconds text.
  EXPECT_TRUE(m_tip->BuildSpell(kLongCast, true, 61000, false, nullptr));  // 5 min recast
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Ritual|", "Cooldown remaining: 2 min|"}));
  EXPECT_TRUE(m_tip->BuildSpell(kLongCast, true, 59000, false, nullptr));
  EXPECT_EQ(Lines().back(), "Cooldown remaining: 59 sec|");
}

TEST_F(TooltipSpellBuildTest, RageCostShownInDisplayUnits) {
  AddActivePlayer();
  m_tip->BuildSpell(kRage, false, 0, false, nullptr);
  // Stops the test before Lines()[1] is read when the cost line is missing.
  ASSERT_GE(Lines().size(), 2u);
  // The record stores 150, ten times the 15 that is shown.
  EXPECT_EQ(Lines()[1], "15 Rage|");
}

TEST_F(TooltipSpellBuildTest, ReagentsNotCarriedAreRed) {
  AddActivePlayer();
  for (int32_t id : {50, 51}) {
    ItemStats_C item = {};
    // Eight bytes hold the longer name, "Ember", with its terminator.
    char name[8];
    snprintf(name, sizeof(name), "%s", id == 50 ? "Ash" : "Ember");
    item.m_name[0] = name;
    g_itemCache.AddRecord(&item, id);
  }
  // The update block gives the player no items, so both names are wrapped in the red colour code.
  // A count follows only when more than one is needed: Ash needs 1, Ember 2. The final bar is the
  // separator added by Lines(), not part of the text.
  const std::string list = "Reagents: |cffff2020Ash|r, |cffff2020Ember (2)|r|";
  m_tip->BuildSpell(kReagents, false, 0, false, nullptr);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Conjure|", "Instant|", list}));
  // The short form shows the list too while something is missing.
  m_tip->BuildSpell(kReagents, true, 0, false, nullptr);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Conjure|", list}));
}

TEST_F(TooltipSpellBuildTest, ATalentNotLearntShowsItsRanksRequirementsAndFirstRank) {
  AddActivePlayer();
  const TalentRec* talent = g_talentDB.GetRecord(kTalent);
  ASSERT_TRUE(talent);
  // Five rank columns are filled, hence 0/5. The prerequisite's rank column is 0 and reads as 1
  // point, its name being that of the kRage spell. Tier 1 asks for 5 points in the tab. The last
  // line is the description of the first rank's spell, kTriggered.
  m_tip->BuildTalent(talent);
  // No points unspent: no learn line.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Spark|", "Rank 0/5|", "Requires 1 point in Strike|",
                                               "Requires 5 points in Fire Tab|", "Sparks fly.|"}));
  // The result tells whether the requirements are met: here both are missing, while a talent of
  // tier 0 without a prerequisite has none to fail.
  EXPECT_FALSE(m_tip->AddTalentRequirements(talent));
  EXPECT_TRUE(m_tip->AddTalentRequirements(g_talentDB.GetRecord(kPrerequisite)));  // tier 0, no prerequisite
}

}  // namespace
