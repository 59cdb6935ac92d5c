// The name checks over table fixtures: letters, scripts, lengths, profanity
// expressions and reserved names.
#include "NameFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CurrentLocale.h"
#include "NameChars.h"
#include "NameRegex.h"
#include "TestClientDB.h"

using dbtest::Bytes;
using dbtest::KdbcWriter;

namespace {

// UTF-8 of a list of code points.
std::string U8(std::initializer_list<uint32_t> codePoints) {
  // Picks the length by the size of the code point and puts six bits in each continuation byte:
  // 0xEB becomes C3 AB, 0xAC00 becomes EA B0 80 and 0x1F600 becomes F0 9F 98 80. Surrogates and
  // values above 0x10FFFF are not checked for.
  std::string out;
  for (uint32_t c : codePoints) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The count is in units, not bytes: eight times kGa is eight characters but 24 bytes. Zero or less
// gives an empty string.
std::string Repeat(const std::string& unit, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += unit;
  return out;
}

// These strings must stay above the case tables. Objects of one source file are initialised in the
// order of their definition, and the tables copy these strings while they are being built.
const std::string kGa = U8({0xAC00});     // a KS X 1001 syllable
const std::string kGak = U8({0xAC01});    // another
const std::string kGakk = U8({0xAC02});   // a syllable outside KS X 1001
const std::string kJamo = U8({0x1100});   // Hangul Jamo: Hangul, never a letter
const std::string kCJamo = U8({0x3131});  // compatibility Jamo

// Gives the texts ids from 1 in the order listed, so a text's row position is its id - 1. An empty
// list makes a loaded table without rows.
template <class T>
void Load(KelClientDB<T>* table, const std::vector<std::string>& texts) {
  KdbcWriter w(T::kColumnKinds);
  int32_t id = 1;
  for (const std::string& text : texts) w.Row().I32(id++).Str(text);
  Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table->LoadFrom(&file));
}

// The filter over fixture tables; the expressions' warnings are kept in m_stderr.
class NameFilterTest : public testing::Test {
protected:
  // Fills both tables before the filter is built from them. Stderr is captured around the
  // initialisation alone, so m_stderr holds its warnings and nothing that a later check prints.
  void Start(const std::vector<std::string>& profanity, const std::vector<std::string>& reserved) {
    Load(&m_profanity, profanity);
    Load(&m_reserved, reserved);
    testing::internal::CaptureStderr();
    NameFilterInitialize(m_profanity, m_reserved);
    m_stderr = testing::internal::GetCapturedStderr();
  }
  // The filter's state is global and would otherwise reach the next test. Some tests have already
  // destroyed it by then, so a second call has to do nothing. The fixture's tables still exist
  // here, as members go after TearDown.
  void TearDown() override { NameFilterDestroy(); }

  KelClientDB<NamesProfanityRec> m_profanity;
  KelClientDB<NamesReservedRec> m_reserved;
  std::string m_stderr;
};

// Three of the seven do not compile: "[unclosed", "(" and the empty text, which counts as invalid
// too. They stand between good ones to show that the rows after them still work.
const std::vector<std::string> kProfanity = {"ogre+", "^zz", "gr(i|y)m$", "[unclosed", "", "(", "m.+dy"};
// "Grim" also matches the expression "gr(i|y)m$" and so shows which of the two checks comes first.
const std::vector<std::string> kReserved = {"Guardian", "Grim", "Keeper"};

// Chooses between NameValidateCharacter and NameValidateGuild for a row.
enum Check { CHARACTER, GUILD };

struct NameCase {
  Check check;
  // Also takes values that name no locale, such as 99 and -1; those are judged by the enUS
  // letters.
  int32_t locale;
  // The bytes handed to the check, not always valid UTF-8. One row writes "A\x80" and "b" as two
  // literals because a hex escape takes in every hex digit after it, and b is one.
  std::string text;
  uint32_t result;
};

// Some rows fix which result wins when several apply. A single Hangul syllable in enUS is an
// invalid character rather than too short, "Ogre1" is invalid rather than profane, and "Ogre" with
// a long tail of e is profane rather than too long. A guild name of spaces alone is no name,
// although the space is allowed there. A stray continuation byte inside the text is an invalid
// character, while a sequence cut off at the end fails the conversion.
const NameCase kNameCases[] = {
    // Empty, short, plain.
    {CHARACTER, LOCALE_ENUS, "", CHAR_NAME_NO_NAME},
    {CHARACTER, LOCALE_ENUS, "A", CHAR_NAME_TOO_SHORT},
    {CHARACTER, LOCALE_ENUS, kGa, CHAR_NAME_INVALID_CHARACTER},
    {CHARACTER, LOCALE_KOKR, kGa, CHAR_NAME_TOO_SHORT},
    {CHARACTER, LOCALE_ENUS, "Ab", CHAR_NAME_SUCCESS},
    {GUILD, LOCALE_ENUS, "", CHAR_NAME_NO_NAME},
    {GUILD, LOCALE_ENUS, "Ab", CHAR_NAME_SUCCESS},
    // Letters and extra characters.
    {CHARACTER, LOCALE_ENUS, "Ab1", CHAR_NAME_INVALID_CHARACTER},
    {CHARACTER, LOCALE_ENUS, "O'Neal", CHAR_NAME_INVALID_CHARACTER},
    {CHARACTER, LOCALE_ENUS, "Iron Fist", CHAR_NAME_INVALID_CHARACTER},
    {GUILD, LOCALE_ENUS, "Iron Fist", CHAR_NAME_SUCCESS},
    {GUILD, LOCALE_ENUS, "Iron-Fist", CHAR_NAME_INVALID_CHARACTER},
    {GUILD, LOCALE_ENUS, "Iron Fist 2", CHAR_NAME_INVALID_CHARACTER},
    {GUILD, LOCALE_ENUS, " ", CHAR_NAME_NO_NAME},
    {GUILD, LOCALE_ENUS, "    ", CHAR_NAME_NO_NAME},
    {CHARACTER, LOCALE_ENUS, U8({'Z', 'o', 0xEB}), CHAR_NAME_SUCCESS},
    {CHARACTER, LOCALE_ENUS, U8({0xC0, 0xDD, 0xE0, 0xFF}), CHAR_NAME_SUCCESS},
    {CHARACTER, LOCALE_ENUS, U8({'A', 0xD7, 'b', 0xF7}), CHAR_NAME_SUCCESS},
    {CHARACTER, LOCALE_ENUS, U8({'A', 0xDE}), CHAR_NAME_INVALID_CHARACTER},
    {CHARACTER, LOCALE_ENUS, U8({'A', 0xDF}), CHAR_NAME_INVALID_CHARACTER},
    {CHARACTER, LOCALE_ENUS, U8({'A', 0xBF}), CHAR_NAME_INVALID_CHARACTER},
    {CHARACTER, LOCALE_ENUS, U8({'A', 0x100}), CHAR_NAME_INVALID_CHARACTER},
    {CHARACTER, LOCALE_ENUS, U8({'A', 0x1F600}), CHAR_NAME_INVALID_CHARACTER},
    {CHARACTER, LOCALE_ENUS,
     "A\x80"
     "b",
     CHAR_NAME_INVALID_CHARACTER},
    // Hangul and mixed scripts.
    {CHARACTER, LOCALE_KOKR, kGa + kGak, CHAR_NAME_SUCCESS},
    {CHARACTER, LOCALE_ENUS, kGa + kGak, CHAR_NAME_INVALID_CHARACTER},
    {CHARACTER, LOCALE_DEDE, kGa + kGak, CHAR_NAME_INVALID_CHARACTER},
    {CHARACTER, 99, kGa + kGak, CHAR_NAME_INVALID_CHARACTER},
    {CHARACTER, -1, "Ab", CHAR_NAME_SUCCESS},
    {CHARACTER, LOCALE_KOKR, "Ab" + kGa, CHAR_NAME_MIXED_LANGUAGES},
    {CHARACTER, LOCALE_KOKR, kGa + "Ab", CHAR_NAME_MIXED_LANGUAGES},
    {CHARACTER, LOCALE_KOKR, kGa + kGakk, CHAR_NAME_INVALID_CHARACTER},
    {CHARACTER, LOCALE_KOKR, kGa + kJamo, CHAR_NAME_INVALID_CHARACTER},
    {CHARACTER, LOCALE_KOKR, kGa + kCJamo, CHAR_NAME_INVALID_CHARACTER},
    {CHARACTER, LOCALE_KOKR, "Ab", CHAR_NAME_SUCCESS},
    {GUILD, LOCALE_KOKR, kGa + " " + kGak, CHAR_NAME_SUCCESS},
    {GUILD, LOCALE_KOKR, "Ab " + kGak, CHAR_NAME_MIXED_LANGUAGES},
    // Lengths.
    {CHARACTER, LOCALE_ENUS, Repeat("a", 12), CHAR_NAME_SUCCESS},
    {CHARACTER, LOCALE_ENUS, Repeat("a", 13), CHAR_NAME_TOO_LONG},
    {CHARACTER, LOCALE_ENUS, Repeat(U8({0xE9}), 12), CHAR_NAME_SUCCESS},
    {CHARACTER, LOCALE_ENUS, Repeat(U8({0xE9}), 13), CHAR_NAME_TOO_LONG},
    {CHARACTER, LOCALE_KOKR, Repeat(kGa, 8), CHAR_NAME_SUCCESS},
    {CHARACTER, LOCALE_KOKR, Repeat(kGa, 9), CHAR_NAME_TOO_LONG},
    {CHARACTER, LOCALE_KOKR, Repeat("a", 12), CHAR_NAME_SUCCESS},
    {GUILD, LOCALE_ENUS, Repeat("a", 11) + " " + Repeat("b", 12), CHAR_NAME_SUCCESS},
    {GUILD, LOCALE_ENUS, Repeat("a", 12) + " " + Repeat("b", 12), CHAR_NAME_TOO_LONG},
    {GUILD, LOCALE_KOKR, Repeat(kGa, 24), CHAR_NAME_SUCCESS},
    {GUILD, LOCALE_KOKR, Repeat(kGa, 25), CHAR_NAME_TOO_LONG},
    {CHARACTER, LOCALE_ENUS, Repeat("a", 1023), CHAR_NAME_TOO_LONG},
    // Text that cannot be converted: too long for the buffer, or cut UTF-8.
    {CHARACTER, LOCALE_ENUS, Repeat("a", 1024), CHAR_NAME_FAILURE},
    {GUILD, LOCALE_ENUS, Repeat("a", 5000), CHAR_NAME_FAILURE},
    {CHARACTER, LOCALE_ENUS, "Ab\xE9", CHAR_NAME_FAILURE},
    {CHARACTER, LOCALE_ENUS, "Ab\xEA\xB0", CHAR_NAME_FAILURE},
    // Profanity: any position, without case; anchors hold; bad expressions take no part.
    {CHARACTER, LOCALE_ENUS, "Ogre", CHAR_NAME_PROFANE},
    {CHARACTER, LOCALE_ENUS, "SmallOGREE", CHAR_NAME_PROFANE},
    {CHARACTER, LOCALE_ENUS, "Ogr", CHAR_NAME_SUCCESS},
    {CHARACTER, LOCALE_ENUS, "Zzak", CHAR_NAME_PROFANE},
    {CHARACTER, LOCALE_ENUS, "Azz", CHAR_NAME_SUCCESS},
    {CHARACTER, LOCALE_ENUS, "Muddy", CHAR_NAME_PROFANE},
    {CHARACTER, LOCALE_ENUS, "Grym", CHAR_NAME_PROFANE},
    {CHARACTER, LOCALE_ENUS, "Grima", CHAR_NAME_SUCCESS},
    {CHARACTER, LOCALE_ENUS, "Unclosed", CHAR_NAME_SUCCESS},
    {GUILD, LOCALE_ENUS, "The Ogres", CHAR_NAME_PROFANE},
    {CHARACTER, LOCALE_ENUS, "Ogre1", CHAR_NAME_INVALID_CHARACTER},
    {CHARACTER, LOCALE_ENUS, "Ogreeeeeeeeeeee", CHAR_NAME_PROFANE},
    // Reserved names: the whole name, without case; profanity is checked first.
    {CHARACTER, LOCALE_ENUS, "Guardian", CHAR_NAME_RESERVED},
    {CHARACTER, LOCALE_ENUS, "gUARDIAN", CHAR_NAME_RESERVED},
    {CHARACTER, LOCALE_ENUS, "Guardians", CHAR_NAME_SUCCESS},
    {CHARACTER, LOCALE_ENUS, "Guardia", CHAR_NAME_SUCCESS},
    {CHARACTER, LOCALE_ENUS, "KEEPER", CHAR_NAME_RESERVED},
    {CHARACTER, LOCALE_ENUS, "Grim", CHAR_NAME_PROFANE},
};

TEST_F(NameFilterTest, NameRules) {
  Start(kProfanity, kReserved);
  // All rows run against one filter, so a check must leave nothing behind that changes the next
  // result.
  for (const NameCase& t : kNameCases) {
    uint32_t result = t.check == CHARACTER ? NameValidateCharacter(t.locale, t.text.c_str())
                                           : NameValidateGuild(t.locale, t.text.c_str());
    EXPECT_EQ(result, t.result) << (t.check == CHARACTER ? "character \"" : "guild \"") << t.text << "\" locale "
                                << t.locale;
  }
  // A null name is reported as too short, unlike the empty text, which is no name.
  EXPECT_EQ(NameValidateCharacter(LOCALE_ENUS, nullptr), uint32_t(CHAR_NAME_TOO_SHORT));
  EXPECT_EQ(NameValidateGuild(LOCALE_ENUS, nullptr), uint32_t(CHAR_NAME_TOO_SHORT));
}

TEST_F(NameFilterTest, InvalidExpressionsAreReportedAndSkipped) {
  Start(kProfanity, {});
  // One line for each bad row, in row order, with the expression in quotes; the empty one shows as
  // two quotes.
  EXPECT_EQ(m_stderr,
            "Warning: invalid profanity filter expression: \"[unclosed\"\n"
            "Warning: invalid profanity filter expression: \"\"\n"
            "Warning: invalid profanity filter expression: \"(\"\n");
}

TEST_F(NameFilterTest, LongExpressionWarningIsCut) {
  // The group is never closed, so the expression does not compile, and with its 401 characters it
  // is longer than the warning can hold.
  std::string pattern = "(" + Repeat("a", 400);
  Start({pattern}, {});
  std::string expected = "Warning: invalid profanity filter expression: \"" + pattern;
  // The message is cut at 255 characters and the newline added after the cut. The text up to the
  // opening quote takes 47, which leaves 208 for the expression: the parenthesis and 207 letters.
  // The closing quote is lost.
  EXPECT_EQ(m_stderr, expected.substr(0, 255) + "\n");
}

struct ValidateCase {
  int32_t locale;
  // Characters allowed besides letters, as UTF-16 units ended by 0. Null allows none, the same as
  // a list holding only the 0.
  const uint16_t* extra;
  std::string text;
  uint32_t result;
  // Characters counted up to where the check stopped, the rejected one included.
  uint32_t length;
  // The script of the letters met before the stop; extra characters do not set it.
  uint32_t script;
};

const uint16_t kHyphenApostrophe[] = {'-', '\'', 0};
const uint16_t kNoExtras[] = {0};

// "Jean Luc" stops at the space, the fifth character, so its length is 5 and its script is already
// Latin. "-'" is allowed throughout but has no letter: length 2, no script, and therefore no name.
// The general check has no upper limit of its own, so 1023 letters pass; with 1024 the conversion
// fails before anything is counted and the length is 0.
const ValidateCase kValidateCases[] = {
    {LOCALE_ENUS, kHyphenApostrophe, "Jean-Luc", CHAR_NAME_SUCCESS, 8, NAME_SCRIPT_LATIN},
    {LOCALE_ENUS, kHyphenApostrophe, "O'Neal", CHAR_NAME_SUCCESS, 6, NAME_SCRIPT_LATIN},
    {LOCALE_ENUS, kHyphenApostrophe, "-'", CHAR_NAME_NO_NAME, 2, NAME_SCRIPT_NONE},
    {LOCALE_ENUS, kHyphenApostrophe, "Jean Luc", CHAR_NAME_INVALID_CHARACTER, 5, NAME_SCRIPT_LATIN},
    {LOCALE_ENUS, kNoExtras, "Jean-Luc", CHAR_NAME_INVALID_CHARACTER, 5, NAME_SCRIPT_LATIN},
    {LOCALE_ENUS, nullptr, "", CHAR_NAME_NO_NAME, 0, NAME_SCRIPT_NONE},
    {LOCALE_ENUS, nullptr, Repeat("a", 1023), CHAR_NAME_SUCCESS, 1023, NAME_SCRIPT_LATIN},
    {LOCALE_KOKR, nullptr, "Ab" + kGa + "c", CHAR_NAME_MIXED_LANGUAGES, 3, NAME_SCRIPT_LATIN},
    {LOCALE_KOKR, nullptr, kGa + kGak + kGa, CHAR_NAME_SUCCESS, 3, NAME_SCRIPT_HANGUL},
    {LOCALE_ENUS, nullptr, U8({'A', 0x1F600}), CHAR_NAME_INVALID_CHARACTER, 2, NAME_SCRIPT_LATIN},
    {LOCALE_ENUS, nullptr, Repeat("a", 1024), CHAR_NAME_FAILURE, 0, NAME_SCRIPT_NONE},
};

TEST_F(NameFilterTest, ValidateReportsLengthAndScript) {
  Start({}, {});
  for (const ValidateCase& t : kValidateCases) {
    // No row expects a length of 99, so an output left unwritten on a failing name would show.
    uint32_t length = 99;
    uint32_t script = 99;
    EXPECT_EQ(NameValidate(t.locale, t.extra, t.text.c_str(), &length, &script), t.result) << t.text;
    EXPECT_EQ(length, t.length) << t.text;
    EXPECT_EQ(script, t.script) << t.text;
    // Both outputs are optional, and leaving them out must not change the result.
    EXPECT_EQ(NameValidate(t.locale, t.extra, t.text.c_str(), nullptr, nullptr), t.result) << t.text;
  }
  uint32_t length = 99;
  uint32_t script = 99;
  // Even for a null name both outputs are written, as 0.
  EXPECT_EQ(NameValidate(LOCALE_ENUS, nullptr, nullptr, &length, &script), uint32_t(CHAR_NAME_TOO_SHORT));
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(script, 0u);
}

// Works on expressions directly, without the filter or its tables.
TEST(NameRegex, FindReportsTheFirstMatchAtOrAfterAPosition) {
  // The leftmost match wins over a longer one further on: "z*" in "abzzc" from 1 gives the empty
  // match at 1, not the "zz" at 2. A search may begin at the terminator, where "z*" still matches
  // empty (from 3 in "abc"), but not past it (from 4). "^a" fails from 1 because the byte before
  // still counts as context.
  const struct {
    const char* pattern;
    const char* text;
    uint32_t from;
    int32_t start, end;  // -1: no match
  } cases[] = {
      {"bad", "a bad BAD day", 0, 2, 5},
      {"bad", "a bad BAD day", 3, 6, 9},
      {"bad", "a bad BAD day", 7, -1, -1},
      {"z*", "abc", 0, 0, 0},
      {"z*", "abzzc", 1, 1, 1},
      {"z*", "abc", 3, 3, 3},
      {"z*", "abc", 4, -1, -1},
      {"^a", "aa", 0, 0, 1},
      {"^a", "aa", 1, -1, -1},
      {"o+", "foooo", 2, 2, 5},
      {"a*", "", 0, 0, 0},
      {"d$", "dd", 0, 1, 2},
  };
  for (const auto& c : cases) {
    NAMEREGEX* regex = NameRegexCompile(c.pattern);
    // Leaving the test here leaks nothing, since the expression is null when this fails.
    ASSERT_TRUE(regex) << c.pattern;
    uint32_t start = 99, end = 99;
    bool found = NameRegexFind(regex, c.text, c.from, &start, &end);
    EXPECT_EQ(found, c.start >= 0) << c.pattern << " in " << c.text << " from " << c.from;
    // Offsets are compared only when a match was both expected and found. A disagreement is
    // already reported above, and the -1 of a row without a match must not be cast to unsigned.
    if (found && c.start >= 0) {
      EXPECT_EQ(start, uint32_t(c.start)) << c.pattern << " in " << c.text << " from " << c.from;
      EXPECT_EQ(end, uint32_t(c.end)) << c.pattern << " in " << c.text << " from " << c.from;
    }
    EXPECT_FALSE(NameRegexFind(regex, nullptr, 0, &start, &end));
    NameRegexFree(regex);
  }
  uint32_t start = 0, end = 0;
  EXPECT_FALSE(NameRegexFind(nullptr, "text", 0, &start, &end));
}

TEST_F(NameFilterTest, ChatFindsMatchesOfEachRowAndNoneOfABadRow) {
  Start({"ogre", "(", "t+"}, {});
  // The row that does not compile is counted too, so an index here is the row's position in the
  // table and the third expression keeps index 2.
  EXPECT_EQ(NameFilterExpressionCount(), 3u);
  uint32_t start = 0, end = 0;
  // Byte 4 lies inside "OGRE", which starts at 3, so that word is passed over and the match is the
  // one at 12 to 16.
  ASSERT_TRUE(NameFilterFind(0, "an OGRE, an ogre", 4, &start, &end));
  EXPECT_EQ(start, 12u);
  EXPECT_EQ(end, 16u);
  EXPECT_FALSE(NameFilterFind(1, "(((", 0, &start, &end));  // did not compile
  ASSERT_TRUE(NameFilterFind(2, "attt", 0, &start, &end));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 4u);
  // An index equal to the count is out of range and finds nothing.
  EXPECT_FALSE(NameFilterFind(3, "t", 0, &start, &end));
  NameFilterDestroy();
  EXPECT_EQ(NameFilterExpressionCount(), 0u);
}

TEST_F(NameFilterTest, DestroyAndReinitialize) {
  Start({"ogre"}, {"Keeper"});
  EXPECT_EQ(NameValidateCharacter(LOCALE_ENUS, "Ogre"), uint32_t(CHAR_NAME_PROFANE));
  // A second initialisation replaces the expressions.
  KelClientDB<NamesProfanityRec> other;
  Load(&other, {"troll"});
  // Called without NameFilterDestroy in between. Afterwards "Ogre" must pass, which shows that the
  // old expressions are gone and not merely added to.
  NameFilterInitialize(other, m_reserved);
  EXPECT_EQ(NameValidateCharacter(LOCALE_ENUS, "Ogre"), uint32_t(CHAR_NAME_SUCCESS));
  EXPECT_EQ(NameValidateCharacter(LOCALE_ENUS, "Trolls"), uint32_t(CHAR_NAME_PROFANE));
  EXPECT_EQ(NameValidateCharacter(LOCALE_ENUS, "Keeper"), uint32_t(CHAR_NAME_RESERVED));
  // Without expressions, and over the (unloaded) client tables.
  NameFilterDestroy();
  EXPECT_EQ(NameValidateCharacter(LOCALE_ENUS, "Trolls"), uint32_t(CHAR_NAME_SUCCESS));
  // Destroying drops the reserved names along with the expressions, though m_reserved itself is
  // still loaded.
  EXPECT_EQ(NameValidateCharacter(LOCALE_ENUS, "Keeper"), uint32_t(CHAR_NAME_SUCCESS));
  // A second destroy in a row must be harmless.
  NameFilterDestroy();
  NameFilterInitialize();  // empty client tables: no expressions, no message
  EXPECT_EQ(NameValidateCharacter(LOCALE_ENUS, "Keeper"), uint32_t(CHAR_NAME_SUCCESS));
}

}  // namespace
