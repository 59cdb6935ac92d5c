// Letters and scripts of name characters, and the KS X 1001 syllable table.
#include "NameChars.h"

#include <gtest/gtest.h>

#include "CurrentLocale.h"
#include "NameHangulTable.h"

namespace {

// One UTF-16 unit with the answers expected for it. The script does not depend on the locale, so
// it has one column.
struct CharCase {
  uint16_t c;
  bool letterEnUS;
  bool letterKoKR;
  uint32_t script;
};

// The rows sit on both sides of each range's edge. Up to 255 everything is Latin script, digits
// and space included, but letters are only A to Z, a to z, 192 to 221 and 224 to 255; the signs
// 215 and 247 fall inside and count as letters. 0xAC02 is Hangul by script and still no letter in
// koKR, because the syllable table lacks it.
const CharCase kCharCases[] = {
    {'@', false, false, NAME_SCRIPT_LATIN},     {'A', true, true, NAME_SCRIPT_LATIN},
    {'Z', true, true, NAME_SCRIPT_LATIN},       {'[', false, false, NAME_SCRIPT_LATIN},
    {'`', false, false, NAME_SCRIPT_LATIN},     {'a', true, true, NAME_SCRIPT_LATIN},
    {'z', true, true, NAME_SCRIPT_LATIN},       {'{', false, false, NAME_SCRIPT_LATIN},
    {'0', false, false, NAME_SCRIPT_LATIN},     {' ', false, false, NAME_SCRIPT_LATIN},
    {'\'', false, false, NAME_SCRIPT_LATIN},    {191, false, false, NAME_SCRIPT_LATIN},
    {192, true, true, NAME_SCRIPT_LATIN},       {215, true, true, NAME_SCRIPT_LATIN},
    {221, true, true, NAME_SCRIPT_LATIN},       {222, false, false, NAME_SCRIPT_LATIN},
    {223, false, false, NAME_SCRIPT_LATIN},     {224, true, true, NAME_SCRIPT_LATIN},
    {247, true, true, NAME_SCRIPT_LATIN},       {255, true, true, NAME_SCRIPT_LATIN},
    {256, false, false, NAME_SCRIPT_NONE},      {0x10FF, false, false, NAME_SCRIPT_NONE},
    {0x1100, false, false, NAME_SCRIPT_HANGUL}, {0x11FF, false, false, NAME_SCRIPT_HANGUL},
    {0x1200, false, false, NAME_SCRIPT_NONE},   {0x312F, false, false, NAME_SCRIPT_NONE},
    {0x3131, false, false, NAME_SCRIPT_HANGUL}, {0x318F, false, false, NAME_SCRIPT_HANGUL},
    {0x3190, false, false, NAME_SCRIPT_NONE},   {0xABFF, false, false, NAME_SCRIPT_NONE},
    {0xAC00, false, true, NAME_SCRIPT_HANGUL},  {0xAC01, false, true, NAME_SCRIPT_HANGUL},
    {0xAC02, false, false, NAME_SCRIPT_HANGUL}, {0xD79D, false, true, NAME_SCRIPT_HANGUL},
    {0xD79E, false, false, NAME_SCRIPT_HANGUL}, {0xD7A3, false, false, NAME_SCRIPT_HANGUL},
    {0xD7A4, false, false, NAME_SCRIPT_NONE},   {0xD800, false, false, NAME_SCRIPT_NONE},
    {0xFFFF, false, false, NAME_SCRIPT_NONE},
};

TEST(NameChars, LettersAndScripts) {
  for (const CharCase& t : kCharCases) {
    EXPECT_EQ(NameCharIsLetter(LOCALE_ENUS, t.c), t.letterEnUS) << t.c;
    EXPECT_EQ(NameCharIsLetter(LOCALE_KOKR, t.c), t.letterKoKR) << t.c;
    EXPECT_EQ(NameCharScript(t.c), t.script) << t.c;
    // Every locale but koKR, also indices outside 0 to 7, has the enUS letters.
    for (int32_t locale : {2, 3, 4, 5, 6, 7, -1, 8, 1000}) EXPECT_EQ(NameCharIsLetter(locale, t.c), t.letterEnUS);
  }
}

TEST(NameChars, SyllableTableIsTheAscendingKsx1001Set) {
  // One below the first syllable, so that 0xAC00 passes the strict comparison. Being strict, it
  // also rules out duplicates.
  uint16_t previous = 0xABFF;
  for (uint16_t c : g_nameHangulSyllables) {
    EXPECT_GT(c, previous);
    EXPECT_LE(c, 0xD7A3);
    previous = c;
  }
  // Asks the lookup about every code of the syllable block and counts the hits. A search that
  // misses an entry, for example the first or the last, gives a total below the table's size.
  uint32_t found = 0;
  for (uint32_t c = 0xAC00; c <= 0xD7A3; ++c) found += NameCharIsKsx1001Syllable(uint16_t(c));
  EXPECT_EQ(found, uint32_t(NAME_HANGUL_SYLLABLES));
  // Pins both ends of the table; the codes 0xD79E to 0xD7A3 lie in the block but after the last
  // entry.
  EXPECT_EQ(g_nameHangulSyllables[0], 0xAC00);
  EXPECT_EQ(g_nameHangulSyllables[NAME_HANGUL_SYLLABLES - 1], 0xD79D);
}

}  // namespace
