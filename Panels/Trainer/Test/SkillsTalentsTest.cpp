// The skill and talent windows over the melee tests' world: a player of race 1 and
// class 3 at level 10, written SkillLine, SkillLineCategory, SkillRaceClassInfo,
// skill-cost, skill-tier, TalentTab, Talent, Spell and SpellIcon tables, skill slots
// written into the player's fields and a recorded set of known spells.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DBClient.h"
#include "FrameScript.h"
#include "MeleeTestSupport.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "PlayerWords.h"
#include "SkillInfo.h"
#include "SpellTable.h"
#include "TableRows.h"
#include "TalentInfo.h"
#include "TrainerPanelsInstall.h"
#include "TrainerPanelsTestJoins.h"
#include "UnitSpellHooks.h"

namespace {

using tablerows::Load;
using tablerows::Row;

enum : int32_t {
  kWeapons = 6701,
  kProfessions = 6702,
  kSwords = 6710,
  kAxes = 6711,
  kTailoring = 6712,
  // The player holds this skill in StandardSkills, but its entry's flags keep it out of the
  // window.
  kSecret = 6713,
  // Has a SkillLine row and no SkillRaceClassInfo row, so the window must leave it out even when
  // the player has it.
  kNoEntry = 6714,
  kCosts = 6790,
  kTiers = 6795,
  kTab = 6720,
  kOtherClassTab = 6721,
  kAnyRaceTab = 6722,
  kMight = 6730,
  kFury = 6731,
  kLast = 6732,
  kOther = 6733,
  kMight1 = 6740,
  kMight2 = 6741,
  kMight3 = 6742,
  kFury1 = 6743,
  kFury2 = 6744,
  kLast1 = 6745,
  kOther1 = 6746,
  kIcon1 = 6750,
  kIcon2 = 6751,
};
// A class is bit class - 1 of a mask: class 3 gives 1 << 2, which is 4.
const uint32_t kRace = 1, kClass = 3, kClassMask = 1u << (kClass - 1);

// Writes the text into eight neighbouring columns, so that it is found whichever language's column
// is read. Loc(3, "axes") fills columns 3 to 10.
std::map<size_t, std::string> Loc(size_t first, const std::string& text) {
  std::map<size_t, std::string> texts;
  for (size_t c = first; c < first + 8; ++c) texts[c] = text;
  return texts;
}

// Where both maps have a column, the text of the first one stays, since insert doesn't overwrite.
std::map<size_t, std::string> Joined(std::map<size_t, std::string> a, const std::map<size_t, std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// The rows refer to each other by id: a skill line to its category and cost group, its entry to a
// tier row, a talent to its tab, its rank spells and the talent it needs, and a spell to its icon.
void LoadTables() {
  dbtest::KdbcWriter categories(SkillLineCategoryRec::kColumnKinds);
  // Column 10 is the category's place in the window: Professions has 1 and comes first, although
  // its id is the higher one.
  Row(categories, {{0, kWeapons}, {10, 2}}, Loc(1, "Weapon Skills"));
  Row(categories, {{0, kProfessions}, {10, 1}}, Loc(1, "Professions"));
  Load(&g_skillLineCategoryDB, categories);
  dbtest::KdbcWriter lines(SkillLineRec::kColumnKinds);
  Row(lines, {{0, kSwords}, {1, kWeapons}, {2, kCosts}}, Joined(Loc(3, "Swords"), Loc(12, "Blades.")));
  // In lower case on purpose: by bytes "axes" would follow "Swords", and the tests expect it
  // before.
  Row(lines, {{0, kAxes}, {1, kWeapons}, {2, kCosts}}, Loc(3, "axes"));
  Row(lines, {{0, kTailoring}, {1, kProfessions}, {2, kCosts}}, Loc(3, "Tailoring"));
  Row(lines, {{0, kSecret}, {1, kWeapons}}, Loc(3, "Secret"));
  Row(lines, {{0, kNoEntry}, {1, kWeapons}}, Loc(3, "Nobody's"));
  Load(&g_skillLineDB, lines);
  // id, skill line, race mask, class mask, flags, minimum level, tier, cost column.
  dbtest::KdbcWriter entries(SkillRaceClassInfoRec::kColumnKinds);
  Row(entries, {{0, 1}, {1, kSwords}, {3, kClassMask}, {4, 0x20 | 0x8}, {6, kTiers}, {7, 1}});
  // Both masks are left at zero, and the skill is still listed for race 1 and class 3: an empty
  // mask shuts nobody out.
  Row(entries, {{0, 2}, {1, kAxes}, {4, 0x1}});
  Row(entries, {{0, 3}, {1, kTailoring}, {4, 0x4}, {5, 10}, {6, kTiers}});
  // Shares 0x1 with the Axes entry, so 0x2 is the flag that hides this skill.
  Row(entries, {{0, 4}, {1, kSecret}, {4, 0x2 | 0x1}});
  Load(&g_skillRaceClassInfoDB, entries);
  // Ranks 1-300 of the cost group: 1 point each in column 0, 2 in column 1.
  dbtest::KdbcWriter costs(SkillCostsDataRec::kColumnKinds);
  for (int32_t rank = 1; rank <= 300; ++rank) Row(costs, {{0, rank}, {1, kCosts}, {2, 1}, {3, 2}});
  Load(&g_skillCostsDataDB, costs);
  dbtest::KdbcWriter tiers(SkillTiersRec::kColumnKinds);
  // The columns go by step: a skill at step 0 pays 5 for its next tier, and one at step 1 pays 9.
  Row(tiers, {{0, kTiers}, {1, 5}, {2, 9}});
  Load(&g_skillTiersDB, tiers);

  dbtest::KdbcWriter tabs(TalentTabRec::kColumnKinds);
  Row(tabs, {{0, kTab}, {10, kIcon1}, {12, int32_t(kClassMask)}}, Joined(Loc(1, "Arms"), {{14, "ArmsBack"}}));
  // Mask 1 is class 1, so the player of class 3 doesn't get this tab until the last test changes
  // the class.
  Row(tabs, {{0, kOtherClassTab}, {12, 1}}, Loc(1, "Other"));
  Row(tabs, {{0, kAnyRaceTab}, {11, 0}, {12, int32_t(kClassMask)}}, Loc(1, "Any"));
  Load(&g_talentTabDB, tabs);
  dbtest::KdbcWriter talents(TalentRec::kColumnKinds);
  Row(talents, {{0, kMight}, {1, kTab}, {4, kMight1}, {5, kMight2}, {6, kMight3}});
  // Columns 2 and 3 are the place in the grid, counted from 0. Column 13 names the talent needed
  // and column 16 its rank index, so 1 asks for Might's second rank.
  Row(talents, {{0, kFury}, {1, kTab}, {2, 1}, {3, 1}, {4, kFury1}, {5, kFury2}, {13, kMight}, {16, 1}});
  // The 1 in column 19 comes back as the seventh result of GetTalentInfo, which is nil for Might.
  Row(talents, {{0, kLast}, {1, kTab}, {2, 2}, {4, kLast1}, {13, kFury}, {16, 1}, {19, 1}});
  Row(talents, {{0, kOther}, {1, kOtherClassTab}, {4, kOther1}});
  Load(&g_talentDB, talents);
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  Row(spells, {{0, kMight1}, {108, kIcon1}}, Joined(Loc(111, "Might"), Loc(120, "Rank 1")));
  Row(spells, {{0, kMight2}, {108, kIcon2}}, Joined(Loc(111, "Might II"), Loc(120, "Rank 2")));
  Row(spells, {{0, kMight3}, {108, kIcon2}}, Loc(111, "Might III"));
  for (int32_t spell : {kFury1, kFury2, kLast1, kOther1}) Row(spells, {{0, spell}}, Loc(111, "Talent"));
  Load(&g_spellDB, spells);
  dbtest::KdbcWriter icons(SpellIconRec::kColumnKinds);
  Row(icons, {{0, kIcon1}}, {{1, "Interface\\Icons\\One"}});
  Row(icons, {{0, kIcon2}}, {{1, "Interface\\Icons\\Two"}});
  Load(&g_spellIconDB, icons);
}

std::set<uint32_t> s_known;

// Joins the skill and talent windows to a player whose fields the tests write directly. A test
// changes fields or s_known, calls the window's update or entry function, and then reads the
// result through script calls, events and sent messages.
class SkillsTalentsTest : public meleetest::MeleeWorld {
protected:
  void SetUp() override {
    // The tables are global and outlive the fixture, so the first test fills them for the later
    // ones.
    if (!g_skillLineDB.IsLoaded()) LoadTables();
    MeleeWorld::SetUp();
    // The hooks in place before the test are kept here, and TearDown puts exactly these back.
    m_spellHooks = UnitSpellHooks();
    UNITSPELLHOOKS hooks = m_spellHooks;
    hooks.activePlayerKnowsSpell = [](uint32_t spell) { return s_known.count(spell) != 0; };
    UnitSpellSetHooks(&hooks);
    s_known.clear();
    SpellTableInitialize();
    // The race is the lowest byte of the word and the class the next one: 1 | 3 << 8 is 0x301.
    m_player = AddActivePlayer({{UNIT_FIELD_BYTES_0, kRace | kClass << 8}, {UNIT_FIELD_LEVEL, 10}});
    TrainerPanelsTestInstall();
    SkillInfoInitialize();
    SkillInfoRegisterScriptFunctions();
    TalentInfoRegisterScriptFunctions();
  }
  void TearDown() override {
    // Takes things down against the order of SetUp: script functions first, then the windows, the
    // joins, the spell table and the hooks, so a part goes before what it was set up on.
    TalentInfoUnregisterScriptFunctions();
    SkillInfoUnregisterScriptFunctions();
    TalentInfoShutdown();
    SkillInfoShutdown();
    TrainerPanelsRemove();
    SpellTableShutdown();
    UnitSpellSetHooks(&m_spellHooks);
    MeleeWorld::TearDown();
  }
  // A skill slot: line and step, current and maximum value, bonuses.
  void SetSkill(uint32_t slot, uint32_t line, uint32_t step, uint32_t current, uint32_t maximum, int16_t temp = 0,
                uint16_t perm = 0) {
    // A slot is three words long, so slot 2 starts 6 words after the first one.
    uint32_t* words = m_player->m_playerData + PLAYER_SKILL_INFO_1_1 + 3 * slot;
    words[0] = line | step << 16;
    words[1] = current | maximum << 16;
    // The cast to 16 bits keeps a negative bonus in its own half: -5 becomes 0xFFFB, where a plain
    // widening would fill the upper half that holds the permanent bonus.
    words[2] = uint16_t(temp) | uint32_t(perm) << 16;
  }
  // The free points as the server would send them. Pending points are not taken off here;
  // GetAdjustedSkillPoints does that when it answers.
  void SetFreePoints(uint32_t points) { m_player->m_playerData[601] = points; }
  std::string Value(const std::string& call, int result = 1) {
    // The results are gathered in a table, so a missing one reads "nil" and can be told from
    // "<error>", which stands for a call that raised an error.
    if (!Run("local r = {" + call + "} probe = tostring(r[" + std::to_string(result) + "])")) return "<error>";
    const char* text = nullptr;
    return FrameScript_GetGlobalString("probe", &text) && text ? text : "nil";
  }
  // The number of results of a call.
  std::string Count(const std::string& call) { return Value("(function(...) return arg.n end)(" + call + ")"); }
  // The names of the visible rows, headers in brackets.
  std::string Rows() {
    std::string out;
    int count = std::stoi(Value("GetNumSkillLines()"));
    for (int i = 1; i <= count; ++i) {
      std::string index = std::to_string(i);
      std::string name = Value("GetSkillLineInfo(" + index + ")");
      // The second result is "1" for a header and nil for a skill.
      out += Value("GetSkillLineInfo(" + index + ")", 2) == "1" ? "[" + name + "]" : name;
      out += ";";
    }
    return out;
  }
  std::string SkillEvents() {
    std::string all = m_events.Take(), kept;
    // 19 is the length of the event's name, which moves the search past the match. Other events
    // are dropped, and Take has emptied the record for the next call.
    for (size_t at = 0; (at = all.find("SKILL_LINES_CHANGED", at)) != std::string::npos; at += 19) kept += "S;";
    return kept;
  }
  // The world messages the windows sent since the last call: opcode, then body words.
  std::vector<std::vector<uint32_t>> Sent() {
    std::vector<std::vector<uint32_t>> out;
    for (const std::vector<uint8_t>& m : m_uiSent) {
      std::vector<uint32_t> words;
      // Words are put together with the low byte first; a rest shorter than four bytes is left
      // out.
      for (size_t i = 0; i + 4 <= m.size(); i += 4)
        words.push_back(uint32_t(m[i] | m[i + 1] << 8 | m[i + 2] << 16 | uint32_t(m[i + 3]) << 24));
      out.push_back(words);
    }
    // Emptied here, so the next call gives just what was sent after this one.
    m_uiSent.clear();
    return out;
  }
  void StandardSkills() {
    // The slots are filled in neither the order of the categories nor that of the names, so the
    // order of the rows must come from the window's own sorting.
    SetSkill(0, kAxes, 0, 20, 50);
    SetSkill(1, kTailoring, 0, 0, 75);
    SetSkill(2, kSwords, 1, 30, 30, -5, 10);
    SetSkill(3, kSecret, 0, 5, 10);
    SetSkill(4, kNoEntry, 0, 5, 10);
    // Writing the fields tells the window nothing; the list is built from them in this call.
    SkillInfoUpdateList();
  }

  CGPlayer_C* m_player = nullptr;
  UNITSPELLHOOKS m_spellHooks = {};
};

TEST_F(SkillsTalentsTest, SkillsAreGroupedByCategoryOrderWithValuedSkillsFirst) {
  StandardSkills();
  // Tailoring (0x4, level 10) is listed with no value; the never-listed and the
  // entry-less skills are not.
  EXPECT_EQ(Rows(), "[Professions];Tailoring;[Weapon Skills];axes;Swords;");
  EXPECT_EQ(SkillEvents(), "S;");
  EXPECT_EQ(Count("GetSkillLineInfo(1)"), "12");
  EXPECT_EQ(Count("GetSkillLineInfo(2)"), "13");
  // A row beyond the list answers with as many results as a skill has, with a rank of 0; a header
  // gives one fewer.
  EXPECT_EQ(Count("GetSkillLineInfo(99)"), "13");
  EXPECT_EQ(Value("GetSkillLineInfo(99)", 4), "0");
  // Swords: rank 30 + 10, bonus -5, maximum 40; abandonable, tier cost of step 1,
  // rank cost 2 (cost column 1), level 0, column 1 + 1, the description.
  const char* swords[] = {"Swords", "nil", "nil", "40", "0", "-5", "40", "1", "9", "2", "0", "2", "Blades."};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(Value("GetSkillLineInfo(5)", i + 1), swords[i]) << i;
  // Tailoring's first tier is buyable (0x4 at step 0).
  EXPECT_EQ(Value("GetSkillLineInfo(2)", 9), "5");
  EXPECT_EQ(Value("GetSkillLineInfo(1)", 3), "1");
}

TEST_F(SkillsTalentsTest, SkillUpsStopAtTheFreePointsAndAtTheMaximumRank) {
  // Axes cost 1 point a rank and swords 2, so the two ranks axes can still gain (48 to 50) leave
  // just enough for one sword rank.
  SetFreePoints(4);
  SetSkill(0, kAxes, 0, 48, 50);
  SetSkill(1, kSwords, 0, 10, 50);
  SkillInfoUpdateList();
  SkillEvents();
  ASSERT_EQ(Rows(), "[Weapon Skills];axes;Swords;");
  Run("AddSkillUp(2) AddSkillUp(2)");
  EXPECT_EQ(SkillEvents(), "S;S;");
  // The third request has points to spend, but 48 + 2 is already the maximum of 50, so nothing
  // changes and no event is fired.
  Run("AddSkillUp(2)");
  EXPECT_EQ(SkillEvents(), "") << "axes are at their maximum rank";
  EXPECT_EQ(Value("GetAdjustedSkillPoints()"), "2");
  // A sword rank costs 2 (cost column 1): the second would pass the free points.
  Run("AddSkillUp(3) AddSkillUp(3)");
  // The fifth result is the row's pending points: the second request was refused because the first
  // had used the last two points.
  EXPECT_EQ(Value("GetSkillLineInfo(3)", 5), "1");
  EXPECT_EQ(Value("GetAdjustedSkillPoints()"), "0");
  EXPECT_EQ(SkillEvents(), "S;");
  Run("RemoveSkillUp(3) RemoveSkillUp(3)");
  EXPECT_EQ(SkillEvents(), "S;") << "a row without pending points does nothing";
  EXPECT_EQ(Value("GetAdjustedSkillPoints()"), "2");
  // Gives back the two points still pending on axes, which restores the full 4.
  Run("CancelSkillUps()");
  EXPECT_EQ(SkillEvents(), "S;");
  EXPECT_EQ(Value("GetAdjustedSkillPoints()"), "4");
}

TEST_F(SkillsTalentsTest, AcceptingSendsEveryPendingPointAlsoOfCollapsedCategories) {
  SetFreePoints(10);
  SetSkill(0, kAxes, 0, 10, 50);
  SetSkill(1, kTailoring, 0, 3, 75);
  SkillInfoUpdateList();
  Run("AcceptSkillUps()");
  EXPECT_TRUE(Sent().empty()) << "nothing spent, nothing sent";
  ASSERT_EQ(Rows(), "[Professions];Tailoring;[Weapon Skills];axes;");
  // Collapsing row 1 hides Tailoring while it has a pending point, so the sending has to work from
  // the whole list and not from the visible rows.
  Run("AddSkillUp(2) AddSkillUp(4) AddSkillUp(4) CollapseSkillHeader(1)");
  EXPECT_EQ(Rows(), "[Professions];[Weapon Skills];axes;");
  Run("AcceptSkillUps()");
  std::vector<std::vector<uint32_t>> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  // After the opcode comes the number of pairs, here 2, then the pairs themselves, each a skill
  // and its points. Their order isn't fixed by the test, which just searches for Tailoring.
  std::vector<uint32_t> pairs(sent[0].begin() + 2, sent[0].end());
  EXPECT_EQ(sent[0][0], uint32_t(CMSG_SKILL_BUY_RANK));
  EXPECT_EQ(sent[0][1], 2u);
  EXPECT_EQ(pairs.size(), 4u);
  EXPECT_NE(std::find(pairs.begin(), pairs.end(), uint32_t(kTailoring)), pairs.end());
  // Back to 10, since accepting clears the pending points and the test never lowers the free
  // points as a server would.
  EXPECT_EQ(Value("GetAdjustedSkillPoints()"), "10");
}

TEST_F(SkillsTalentsTest, CollapsingHidesTheSelectedSkillAndAChangeExpandsEverything) {
  StandardSkills();
  Run("SetSelectedSkill(5)");
  EXPECT_EQ(Value("GetSelectedSkill()"), "5");
  Run("CollapseSkillHeader(3)");
  EXPECT_EQ(Rows(), "[Professions];Tailoring;[Weapon Skills];");
  EXPECT_EQ(Value("GetSkillLineInfo(3)", 3), "nil");
  // The selected row 5 is now hidden, and the selection reads 0 instead of pointing at another
  // row.
  EXPECT_EQ(Value("GetSelectedSkill()"), "0");
  Run("ExpandSkillHeader(0)");
  EXPECT_EQ(Rows(), "[Professions];Tailoring;[Weapon Skills];axes;Swords;");
  Run("CollapseSkillHeader(0)");
  EXPECT_EQ(Rows(), "[Professions];[Weapon Skills];");
  // A single value goes from 20 to 21; that is enough for the rebuilt list to open all categories
  // again.
  SetSkill(0, kAxes, 0, 21, 50);
  SkillInfoUpdateList();
  EXPECT_EQ(Rows(), "[Professions];Tailoring;[Weapon Skills];axes;Swords;");
  EXPECT_EQ(Value("GetSkillLineInfo()"), "<error>");
}

TEST_F(SkillsTalentsTest, TiersAndAbandonSendTheRowsSkill) {
  StandardSkills();
  // Swords stand at step 1, whose next tier costs 9, so 8 points fall short by one.
  SetFreePoints(8);
  Run("BuySkillTier(5)");
  EXPECT_TRUE(Sent().empty()) << "the tier costs 9";
  SetFreePoints(9);
  // Two of the four calls send nothing: axes in row 4 have no tier row, and there is no row 9.
  Run("BuySkillTier(5) BuySkillTier(4) AbandonSkill(5) AbandonSkill(9)");
  EXPECT_EQ(Sent(), (std::vector<std::vector<uint32_t>>{{uint32_t(CMSG_SKILL_BUY_STEP), uint32_t(kSwords)},
                                                        {uint32_t(CMSG_UNLEARN_SKILL), uint32_t(kSwords)}}));
}

TEST_F(SkillsTalentsTest, TalentTabsOfTheClassWithRanksAndPrerequisites) {
  // Fury's second rank is known without its first, so the reached rank must come from the highest
  // known spell and not from counting the known ones.
  s_known = {kMight1, kMight2, kFury2};
  TalentInfoEnterWorld();
  EXPECT_EQ(Value("GetNumTalentTabs()"), "2");
  EXPECT_EQ(Value("GetTalentTabInfo(1)"), "Arms");
  EXPECT_EQ(Value("GetTalentTabInfo(1)", 2), "Interface\\Icons\\One");
  // Might at rank 2 and Fury at rank 2 make 4 points, although just three spells are known.
  EXPECT_EQ(Value("GetTalentTabInfo(1)", 3), "4");
  EXPECT_EQ(Value("GetTalentTabInfo(1)", 4), "ArmsBack");
  EXPECT_EQ(Value("GetTalentTabInfo(2)"), "Any");
  EXPECT_EQ(Value("GetTalentTabInfo(3)", 3), "0");
  EXPECT_EQ(Value("GetNumTalents(1)"), "3");
  EXPECT_EQ(Value("GetNumTalents(2)"), "0");
  // Name and icon are those of the reached rank. The grid place 0, 0 is given as 1, 1, then come
  // rank 2 of 3 and no mark from column 19.
  const char* might[] = {"Might II", "Interface\\Icons\\Two", "1", "1", "2", "3", "nil"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Value("GetTalentInfo(1, 1)", i + 1), might[i]) << i;
  EXPECT_EQ(Value("GetTalentInfo(1, 3)", 7), "1");
  EXPECT_EQ(Value("GetTalentInfo(1, 9)", 3), "1");
  // Fury needs rank index 1 of Might (held); Last needs rank index 1 of Fury: rank 2 is known.
  EXPECT_EQ(Value("GetTalentPrereqs(1, 2)"), "1");
  EXPECT_EQ(Value("GetTalentPrereqs(1, 2)", 3), "1");
  EXPECT_EQ(Value("GetTalentPrereqs(1, 3)", 2), "2");
  EXPECT_EQ(Value("GetTalentPrereqs(1, 3)", 3), "1");
  s_known = {kMight1};
  // With the first rank alone, Might's rank index is 0 and below the 1 Fury needs. The change
  // shows without any update call, so the ranks are looked up when asked.
  EXPECT_EQ(Value("GetTalentPrereqs(1, 2)", 3), "nil");
  EXPECT_EQ(Count("GetTalentPrereqs(1, 1)"), "0");
  EXPECT_EQ(Value("GetTalentInfo(1)"), "<error>");
}

TEST_F(SkillsTalentsTest, LearningAsksForTheNextRankOnly) {
  s_known = {kMight1, kMight2};
  TalentInfoEnterWorld();
  // Only the first call names a listed talent: tab 1 has no ninth one, and tab 2 has none at all.
  Run("LearnTalent(1, 1) LearnTalent(1, 9) LearnTalent(2, 1)");
  // The rank in the message is an index from 0: with two ranks known, the next is 2, Might's
  // third.
  EXPECT_EQ(Sent(), (std::vector<std::vector<uint32_t>>{{uint32_t(CMSG_LEARN_TALENT), uint32_t(kMight), 2}}));
  s_known.insert(kMight3);
  Run("LearnTalent(1, 1)");
  EXPECT_TRUE(Sent().empty()) << "at the maximum rank";
  Run("LearnTalent(1, 2)");
  EXPECT_EQ(Sent(), (std::vector<std::vector<uint32_t>>{{uint32_t(CMSG_LEARN_TALENT), uint32_t(kFury), 0}}));
  // Points spent are kept per tab from the last count, so the newly known third rank needs this
  // call before it is included.
  TalentInfoUpdatePoints();
  EXPECT_EQ(TalentInfoGetPointsSpent(kTab), 3u);
  // A tab of another class isn't listed, and its points read 0 instead of failing.
  EXPECT_EQ(TalentInfoGetPointsSpent(kOtherClassTab), 0u);
}

// The tabs follow the character: another class entering the world gets its own.
TEST_F(SkillsTalentsTest, AnotherClassRebuildsTheTabs) {
  TalentInfoEnterWorld();
  EXPECT_EQ(Value("GetNumTalentTabs()"), "2");
  // The same player object now has class 1 in its second byte, with the race unchanged, so the
  // class alone must cause the rebuild at the next entry.
  m_player->m_obj[UNIT_FIELD_BYTES_0] = kRace | 1u << 8;
  TalentInfoEnterWorld();
  EXPECT_EQ(Value("GetNumTalentTabs()"), "1");
  EXPECT_EQ(Value("GetTalentTabInfo(1)"), "Other");
  EXPECT_EQ(Value("GetNumTalents(1)"), "1");
}

}  // namespace
