// The text unit over written tables and name records: subject tokens, spell tokens,
// chat target tokens (of a target in a real object manager) and drunk speech, with the
// shared random source injected.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "GameUIServices.h"
#include "Net/NetClient.h"
#include "ObjectFields.h"
#include "ObjectTestUtil.h"
#include "QuestTextParser.h"
#include "TableRows.h"
#include "TestConsole.h"

namespace {

using tablerows::FloatBits;
using tablerows::Load;
using tablerows::Row;

const uint64_t kArdan = 0x0000000000000101ull;  // male human warrior, known only by name
const uint64_t kMira = 0x0000000000000102ull;   // female
// Has neither an object nor a name record, so the parser can learn nothing about this subject.
const uint64_t kStranger = 0x0000000000000103ull;

// The numbers are the ids of the spell rows written in LoadTables.
enum : int32_t {
  SPELL_SPREAD = 10,     // effect 0: 10 to 20
  SPELL_OVER_TIME = 11,  // 5 points, period 0, 15 s
  SPELL_LONG = 12,       // 90 s
  SPELL_SHORT = 13,      // 30 s
  SPELL_CHARGES = 14,    // column 152 is 1
  SPELL_REACH = 15,      // radius 8, range 30
};

// The tables are globals shared by all tests here, so a loaded spell table means that the others
// are there too. Each pair is a column and its value.
void LoadTables() {
  if (g_spellDB.IsLoaded()) return;
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  Row(spells, {{0, SPELL_SPREAD}, {62, 10}, {59, 2}});
  // Column 26 points to a duration row, here row 1. In the row of SPELL_REACH, 80 points to a
  // radius row and 32 to a range row.
  Row(spells, {{0, SPELL_OVER_TIME}, {71, 5}, {26, 1}});
  Row(spells, {{0, SPELL_LONG}, {26, 2}});
  Row(spells, {{0, SPELL_SHORT}, {26, 3}});
  Row(spells, {{0, SPELL_CHARGES}, {152, 1}});
  Row(spells, {{0, SPELL_REACH}, {80, 5}, {32, 6}});
  Load(&g_spellDB, spells);
  dbtest::KdbcWriter durations(SpellDurationRec::kColumnKinds);
  // Durations are in milliseconds: 15000 is the 15 s of SPELL_OVER_TIME.
  Row(durations, {{0, 1}, {1, 15000}, {3, 15000}});
  Row(durations, {{0, 2}, {1, 90000}, {3, 90000}});
  Row(durations, {{0, 3}, {1, 30000}, {3, 30000}});
  Load(&g_spellDurationDB, durations);
  dbtest::KdbcWriter radii(SpellRadiusRec::kColumnKinds);
  // Row takes whole numbers, so a float goes in as its bits.
  Row(radii, {{0, 5}, {1, FloatBits(8.0f)}});
  Load(&g_spellRadiusDB, radii);
  dbtest::KdbcWriter ranges(SpellRangeRec::kColumnKinds);
  Row(ranges, {{0, 1}, {2, FloatBits(5.0f)}});
  Row(ranges, {{0, 6}, {2, FloatBits(30.0f)}});
  Load(&g_spellRangeDB, ranges);
  dbtest::KdbcWriter classes(ChrClassesRec::kColumnKinds);
  Row(classes, {{0, 1}}, {{5, "Warrior"}});
  Load(&g_chrClassesDB, classes);
  dbtest::KdbcWriter races(ChrRacesRec::kColumnKinds);
  Row(races, {{0, 1}}, {{17, "Human"}});
  Load(&g_chrRacesDB, races);
}

// Race 1 and class 1 are the "Human" and "Warrior" rows. Sex 0 picks the first form of a $G token
// and 1 the second.
void AddName(uint64_t guid, const char* name, uint32_t sex) {
  NameCache record;
  std::memset(static_cast<void*>(&record), 0, sizeof(record));
  std::strncpy(record.m_name, name, sizeof(record.m_name) - 1);
  record.m_guid = guid;
  record.m_race = 1;
  record.m_class = 1;
  record.m_sex = sex;
  g_nameCache.AddRecord(&record, guid);
}

uint64_t s_target = 0;
// What every draw of the random source gives. A test sets it to choose the outcome of each roll.
uint32_t s_randomBits = 0;

class QuestTextParserTest : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    LoadTables();
    AddName(kArdan, "Ardan", 0);
    AddName(kMira, "Mira", 1);
    FrameScript_Initialize();
    FrameScript_ExecuteText(
        "TARGET_TOKEN_NOT_FOUND = '<none>' SPELL_POINTS_SPREAD_TEMPLATE = '%g to %g' "
        "SPELL_DURATION_MIN = '%.2f min' SPELL_DURATION_SEC = '%.2f sec' "
        "SPELL_DURATION_UNTIL_CANCELLED = 'until cancelled' HOME_INN = 'home' "
        "function GetPluralIndex(n) if n == 1 then return 1 end return 2 end",
        "setup");
    GAMEUIWORLDHOOKS h = {};
    // Reads s_target at each call, so a test can change or drop the target midway.
    h.targetGuid = [] { return s_target; };
    GameUIWorldSetHooks(&h);
    s_target = 5;
    s_randomBits = 0;
    QuestTextSetRandomSource([] { return s_randomBits; });
  }
  void TearDown() override {
    // The random source, hooks and name records are shared with other tests, so each is taken back
    // before the script state goes.
    QuestTextSetRandomSource(nullptr);
    g_nameCache.RemoveRecord(kArdan);
    g_nameCache.RemoveRecord(kMira);
    GameUIWorldSetHooks(nullptr);
    FrameScript_Destroy();
    ConsoleTestBase::TearDown();
  }
  // A size below 1024 tests the cut. It must lie between 1 and 1024: a larger one would overrun
  // out, and 0 would leave it unwritten.
  static std::string Quest(const char* text, uint64_t subject = kArdan, bool* all = nullptr, uint32_t size = 1024) {
    char out[1024];
    bool result = ParseQuestText(text, out, size, subject, false);
    if (all) *all = result;
    return out;
  }
  // Works on a copy, so the shared row keeps its own text. The description goes into every element
  // of m_col129, so it does not matter which one the parser reads.
  static std::string Spell(int32_t id, const char* description, bool* all = nullptr) {
    SpellRec spell = *g_spellDB.GetRecord(id);
    for (const char*& column : spell.m_col129) column = description;
    char out[256];
    bool result = ParseSpellDescription(&spell, out, sizeof(out), false, 1, false, 1, false);
    if (all) *all = result;
    return out;
  }
};

// $c and $r give lower case, $C and $R the name as the table has it, while $N and $n are the same.
// Spaces around the two forms of $G are trimmed. The result is true when every token was known.
TEST_F(QuestTextParserTest, SubjectTokensNameRaceClassAndSex) {
  struct Case {
    const char* text;
    uint64_t subject;
    const char* expected;
  } cases[] = {
      {"Hello $N!", kArdan, "Hello Ardan!"},
      {"Hello $n!", kArdan, "Hello Ardan!"},
      {"$Ghis:her; horse", kArdan, "his horse"},
      {"$Ghis:her; horse", kMira, "her horse"},
      {"$G his : her ;", kArdan, "his"},
      {"$G his : her ;", kMira, "her"},
      {"a $c, a $C", kArdan, "a warrior, a Warrior"},
      {"the $r $R", kMira, "the human Human"},
      {"one$btwo", kArdan, "one\ntwo"},
      // Tokens inside the chosen alternative are replaced as well.
      {"$Gsir $N:lady $N;", kMira, "lady Mira"},
      // A form without its ';' is known and shows nothing.
      {"x$Ghis:her y", kArdan, "xhis:her y"},
  };
  for (const Case& c : cases) {
    bool all = false;
    EXPECT_EQ(Quest(c.text, c.subject, &all), c.expected) << c.text;
    EXPECT_TRUE(all) << c.text;
  }
}

TEST_F(QuestTextParserTest, UnknownTokensStayAsPlainText) {
  bool all = true;
  EXPECT_EQ(Quest("Cost: 5$", kArdan, &all), "Cost: 5$");
  EXPECT_FALSE(all);
  // One unknown token is enough to make the result false, and its text stays, sign included.
  EXPECT_EQ(Quest("$Q", kArdan, &all), "$Q");
  EXPECT_FALSE(all);
  // Without the object or a name record every token is unknown.
  EXPECT_EQ(Quest("Hi $N$B", kStranger, &all), "Hi $N$B");
  EXPECT_FALSE(all);
}

TEST_F(QuestTextParserTest, OutputStaysWithinTheBuffer) {
  // Nine bytes hold eight characters and the closing zero, so the name is cut after "Ar".
  EXPECT_EQ(Quest("Hello $N, brave $C", kArdan, nullptr, 9), "Hello Ar");
  char out[4] = "xyz";
  ParseQuestText("abc", out, 0, kArdan, false);
  EXPECT_STREQ(out, "xyz");  // a buffer of no size is left alone
}

// A factor before the token applies to each number: "$/10;s1" turns 10 to 20 into 1 to 2, and
// "$*2;m1" turns 10 into 20. $m without a digit means the first effect. 5 points over 15 s with
// period 0 total 15, as much as a tick every 5 s would give. 90 s is shown in minutes, 30 s in
// seconds, and a spell without a duration row lasts until cancelled.
TEST_F(QuestTextParserTest, SpellTokensComputeTheirNumbers) {
  struct Case {
    int32_t spell;
    const char* text;
    const char* expected;
  } cases[] = {
      {SPELL_SPREAD, "$s1", "10 to 20"},
      {SPELL_SPREAD, "$/10;s1", "1 to 2"},
      {SPELL_SPREAD, "$*2;m1", "20"},
      {SPELL_SPREAD, "$M1 and $m", "20 and 10"},
      {SPELL_OVER_TIME, "$o1", "15"},
      {SPELL_LONG, "$d", "1.50 min"},
      {SPELL_SHORT, "$d", "30.00 sec"},
      {SPELL_SPREAD, "$d", "until cancelled"},
      {SPELL_CHARGES, "$i $lcharge:charges;", "1 charge"},
      {SPELL_REACH, "$a1 yards, $r yards", "8 yards, 30 yards"},
      // Another spell's row by its id.
      {SPELL_REACH, "$13d", "30.00 sec"},
      {SPELL_SPREAD, "$t1", "0"},
  };
  // In "$i $lcharge:charges;" the number just shown, 1, goes to GetPluralIndex, which picks the
  // first form. "$13d" takes its duration from spell 13, not from the spell being described.
  for (const Case& c : cases) {
    bool all = false;
    EXPECT_EQ(Spell(c.spell, c.text, &all), c.expected) << c.text;
    EXPECT_TRUE(all) << c.text;
  }
}

// A token that cannot be resolved stays whole, digits and factor included, and makes the result
// false. The fourteen-digit id does not fit in 32 bits and must not wrap round to a spell that
// exists.
TEST_F(QuestTextParserTest, BadSpellTokensStayAndBadTemplatesShowAsTheyStand) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"$q and $j", "$q and $j"},
      {"$/10s1", "$/10s1"},      // a factor without its ';'
      {"$99999s1", "$99999s1"},  // a spell the table lacks
      {"$99999999999999s1", "$99999999999999s1"},
      {"end $", "end $"},
  };
  for (const Case& c : cases) {
    bool all = true;
    EXPECT_EQ(Spell(SPELL_SPREAD, c.text, &all), c.expected) << c.text;
    EXPECT_FALSE(all) << c.text;
  }
  // An add-on's template asking for strings is never handed the numbers.
  FrameScript_ExecuteText("SPELL_POINTS_SPREAD_TEMPLATE = '%s to %s'", "test");
  // A number read by %s would be taken for the address of a text, so a template that does not fit
  // is shown unformatted.
  EXPECT_EQ(Spell(SPELL_SPREAD, "$s1"), "%s to %s");
}

TEST_F(QuestTextParserTest, ChatTargetTokens) {
  // The target is a creature of the object mirror, named by its creature record.
  const int32_t kBoarEntry = 300;
  static char s_boar[] = "Boar";
  CreatureStats_C record;
  std::memset(static_cast<void*>(&record), 0, sizeof(record));
  record.m_name[0] = s_boar;
  g_creatureCache.AddRecord(&record, kBoarEntry);
  objtest::InitLogs();
  NetClient client;
  objtest::EnterWorld(&client);
  // The entry field links object 5 to creature record 300, which is where the name "Boar" comes
  // from.
  objtest::DispatchUpdate(
      &client, {testupdate::Create(s_target, 3, testupdate::Move(), {{OBJECT_FIELD_ENTRY, uint32_t(kBoarEntry)}})});
  char out[256];
  EXPECT_TRUE(ParseChatTargetTokens("hit %t and %T, %n %N", out, sizeof(out)));
  EXPECT_STREQ(out, "hit Boar and Boar, Boar Boar");
  // False means that no target token was found. The text is still copied, with "%" and "%d"
  // untouched.
  EXPECT_FALSE(ParseChatTargetTokens("100% %d", out, sizeof(out)));
  EXPECT_STREQ(out, "100% %d");
  // Seven bytes leave room for six characters, so the second name is cut.
  EXPECT_TRUE(ParseChatTargetTokens("%t%t%t", out, 7));
  EXPECT_STREQ(out, "BoarBo");
  // A token without a target still counts as found: the result is true and the text comes from
  // TARGET_TOKEN_NOT_FOUND.
  s_target = 0;
  EXPECT_TRUE(ParseChatTargetTokens("at %t", out, sizeof(out)));
  EXPECT_STREQ(out, "at <none>");
  EXPECT_FALSE(ParseChatTargetTokens(nullptr, out, sizeof(out)));
  // The creature goes before the record that names it.
  objtest::LeaveWorld();
  g_creatureCache.RemoveRecord(kBoarEntry);
}

TEST_F(QuestTextParserTest, DrunkSpeechSlursWordEdgesAndKeepsColours) {
  char out[256];
  s_randomBits = 0;  // every draw is 0: below any strength
  // A slur adds an 'h' after an 's' at the start or end of a word: "sass" becomes "shassh", its
  // inner 's' unchanged. The coloured "sos" is left as it is, and the hiccup comes last.
  EXPECT_EQ(SlurDrunkText("so sass is |cffff0000sos|r", out, sizeof(out), 1.0f), 1);
  EXPECT_STREQ(out, "sho shassh ish |cffff0000sos|r ...hic!");
  // These 23 set bits make a draw above the strength of 0.5, so neither a slur nor the hiccup
  // follows.
  s_randomBits = 0x7FFFFF;  // every draw is just below 1
  SlurDrunkText("so sass", out, sizeof(out), 0.5f);
  EXPECT_STREQ(out, "so sass");
  // A draw must be below the strength, not equal to it, so with strength 0 even a draw of 0
  // changes nothing.
  s_randomBits = 0;
  SlurDrunkText("so sass", out, sizeof(out), 0.0f);
  EXPECT_STREQ(out, "so sass");
  // Room runs out: the text is cut, the slur needs room for its 'h'.
  SlurDrunkText("so", out, 2, 1.0f);
  EXPECT_STREQ(out, "s");
  // Three bytes are just enough for 's', its 'h' and the closing zero.
  SlurDrunkText("so", out, 3, 1.0f);
  EXPECT_STREQ(out, "sh");
  std::string many(300, 'x');
  // 300 characters are cut to 255 plus the closing zero, and the hiccup gets no room beyond that.
  SlurDrunkText(many.c_str(), out, sizeof(out), 1.0f);
  EXPECT_EQ(std::string(out).size(), 255u);
  EXPECT_EQ(SlurDrunkText(nullptr, out, sizeof(out), 1.0f), 0);
}

}  // namespace
