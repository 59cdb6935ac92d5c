/*
 * Checks the SStr string routines: hashing, bounded copy and formatting, searching, comparison,
 * tokenizing, number parsing and a stored table of string pairs. Sizes count the terminator and
 * returned lengths do not; SSTR_UNBOUNDED lifts the limit and a size of 0 writes nothing.
 * Formatting depends on option 10, a global switch, so tests that turn positional mode on turn it
 * off again at the end. The pair table outlives a single test too, and its tests clear it with
 * SStrPairDestroy before and after use.
 */
#include "SStr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SMem.h"
#include "SOption.h"

namespace {

void SetPositional(uint32_t on) { ASSERT_TRUE(SOptionSetValue(10, &on, 4)); }

// Formats through SStrVPrintf without the compiler's format check, so that the
// "%I64" prefix and deliberately odd formats can be passed.
uint32_t PrintUnchecked(char* dest, uint32_t destchars, const char* format, ...) {
  va_list args;
  va_start(args, format);
  uint32_t result = SStrVPrintf(dest, destchars, format, args);
  va_end(args);
  return result;
}

}  // namespace

TEST(SStrHashTest, GoldenValues) {
  EXPECT_EQ(SStrHash("abc"), 0xE8F7065Au);
  EXPECT_EQ(SStrHash("ABC", 0, 0), 0xE8F7065Au);
  EXPECT_EQ(SStrHash("abc", SSTR_HASH_CASESENSITIVE, 0), 0x61B2467Au);
  EXPECT_NE(SStrHash("ABC", SSTR_HASH_CASESENSITIVE, 0), 0x61B2467Au);
}

TEST(SStrHashTest, FoldsSlashAndCaseUnlessCaseSensitive) {
  EXPECT_EQ(SStrHash("a/b"), SStrHash("A\\B"));
  EXPECT_NE(SStrHash("a/b", SSTR_HASH_CASESENSITIVE), SStrHash("A\\B", SSTR_HASH_CASESENSITIVE));
  EXPECT_EQ(SStrHash64("dir/file.txt"), SStrHash64("DIR\\FILE.TXT"));
  EXPECT_NE(SStrHash64("abc", SSTR_HASH_CASESENSITIVE), SStrHash64("ABC", SSTR_HASH_CASESENSITIVE));
}

TEST(SStrHashTest, SeedChangesValueAndZeroSeedIsDefault) {
  EXPECT_EQ(SStrHash("abc", 0, 0x7FED7FED), SStrHash("abc", 0, 0));
  EXPECT_NE(SStrHash("abc", 0, 1), SStrHash("abc", 0, 0));
  EXPECT_EQ(SStrHash64("abc", 0, 0x7FED7FED7FED7FEDull), SStrHash64("abc", 0, 0));
  EXPECT_NE(SStrHash64("abc", 0, 5), SStrHash64("abc"));
  // The empty string hashes to the seed itself.
  EXPECT_EQ(SStrHash(""), 0x7FED7FEDu);
  EXPECT_EQ(SStrHash64(""), 0x7FED7FED7FED7FEDull);
}

TEST(SStrHashTest, HashKeyFoldsAndCountsOnly1023Characters) {
  EXPECT_EQ(SStrHashKey("a/b"), SStrHashKey("A\\B"));
  EXPECT_NE(SStrHashKey("ab"), SStrHashKey("ba"));
  std::string a(1023, 'x');
  std::string b = a;
  a += "tail one";
  b += "other";
  EXPECT_EQ(SStrHashKey(a.c_str()), SStrHashKey(b.c_str()));
  // 1022 and 1023 characters still differ, so the limit is not lower than 1023.
  EXPECT_NE(SStrHashKey(std::string(1022, 'x').c_str()), SStrHashKey(std::string(1023, 'x').c_str()));
}

TEST(SStrTest, CopyBounds) {
  char dest[16];
  memset(dest, '#', sizeof(dest));
  EXPECT_EQ(SStrCopy(dest, "hello", 3), 2u);
  EXPECT_STREQ(dest, "he");
  EXPECT_EQ(SStrCopy(dest, "hello world", SSTR_UNBOUNDED), 11u);
  EXPECT_STREQ(dest, "hello world");
  dest[0] = 'Q';
  EXPECT_EQ(SStrCopy(dest, "abc", 0), 0u);
  EXPECT_EQ(dest[0], 'Q');
  EXPECT_EQ(SStrCopy(dest, "abc", 1), 0u);
  EXPECT_EQ(dest[0], 0);
}

TEST(SStrTest, AppendBounds) {
  char dest[16] = "abc";
  // The bound covers the text already in dest: 5 bytes hold abc, one more character and the
  // terminator.
  EXPECT_EQ(SStrAppend(dest, "xyz", 5), 4u);
  EXPECT_STREQ(dest, "abcx");
  EXPECT_EQ(SStrAppend(dest, "12", SSTR_UNBOUNDED), 6u);
  EXPECT_STREQ(dest, "abcx12");
  EXPECT_EQ(SStrAppend(dest, "q", 0), 0u);
  EXPECT_STREQ(dest, "abcx12");
}

TEST(SStrTest, AppendToDestFullerThanBoundNeverWritesBeyondIt) {
  char dest[8];
  memcpy(dest, "abcdefg", 8);  // 7 characters, but the caller claims only 4
  // dest is cut to 3 characters by a terminator at index 3, inside the claimed size, and index 4
  // is left alone.
  EXPECT_EQ(SStrAppend(dest, "xyz", 4), 3u);
  EXPECT_EQ(dest[3], 0);
  EXPECT_EQ(dest[4], 'e');
}

TEST(SStrTest, LengthsAndDup) {
  EXPECT_EQ(SStrLen(""), 0u);
  EXPECT_EQ(SStrLen("four"), 4u);
  const uint16_t wide[] = {'a', 0x20AC, 'b', 0};
  EXPECT_EQ(SStrLenW(wide), 3u);
  char* copy = SStrDup("text", __FILE__, __LINE__);
  EXPECT_STREQ(copy, "text");
  // The copy belongs to the caller and comes from the SMem heap, so it is released with SMemFree
  // and not free.
  SMemFree(copy, __FILE__, __LINE__);
}

TEST(SStrTest, ChrAndChrR) {
  const char* text = "a.b.c";
  EXPECT_EQ(SStrChr(text, '.'), text + 1);
  EXPECT_EQ(SStrChrR(text, '.'), text + 3);
  EXPECT_EQ(SStrChr(text, 'z'), nullptr);
  // Unlike strchr, a search for the terminator finds nothing.
  EXPECT_EQ(SStrChr(text, '\0'), nullptr);
  EXPECT_EQ(SStrChrR(text, '\0'), nullptr);
  // \xE9 is negative where char is signed, so text and needle must be compared in the same form.
  char high[] = "x\xE9y";
  EXPECT_EQ(SStrChr(high, '\xE9'), high + 1);
}

TEST(SStrTest, StrAndStrI) {
  const char* text = "Hello World";
  EXPECT_EQ(SStrStr(text, "World"), text + 6);
  EXPECT_EQ(SStrStr(text, "world"), nullptr);
  EXPECT_EQ(SStrStrI(text, "wORLD"), text + 6);
  EXPECT_EQ(SStrStr(text, ""), text);
  // An empty needle matches at the start of a text, but an empty text gives null even then.
  EXPECT_EQ(SStrStr("", ""), nullptr);
  EXPECT_EQ(SStrStr("ab", "abc"), nullptr);
}

TEST(SStrTest, CompareFamilies) {
  EXPECT_EQ(SStrCmp("abc", "abd", 2), 0);
  EXPECT_LT(SStrCmp("abc", "abd"), 0);
  EXPECT_EQ(SStrCmpI("ABC", "abc"), 0);
  // SStrCmpIOrdered looks for a difference ignoring case first, and uses case to break a tie,
  // lower case before upper. For aB and Ab the letters are equal and the first case difference, a
  // against A, gives -1; for abd and ABC the letters decide, giving 1. Reaching the end of either
  // string counts as no letter difference, hence 0 for abc and abcd.
  struct Case {
    const char* a;
    const char* b;
    uint32_t max;
    int32_t expected;
  } cases[] = {
      {"abc", "ABC", 10, -1}, {"ABC", "abc", 10, 1}, {"abc", "abd", 10, -1}, {"abd", "ABC", 10, 1},
      {"abc", "abcd", 10, 0}, {"", "abc", 10, 0},    {"abc", "xyz", 0, 0},   {"aB", "Ab", 10, -1},
      {"abc", "abc", 10, 0},  {"abX", "abY", 2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SStrCmpIOrdered(c.a, c.b, c.max), c.expected) << c.a << " / " << c.b;
}

TEST(SStrTest, UpperLowerOnlyAsciiLetters) {
  char text[] = "aZ9\xE9-q";
  SStrUpper(text);
  EXPECT_STREQ(text, "AZ9\xE9-Q");
  SStrLower(text);
  EXPECT_STREQ(text, "az9\xE9-q");
}

TEST(SStrTest, Tokenize) {
  const char* text = "  one \"two three\" four";
  char token[32];
  int32_t quoted = -1;
  // A call moves text past the token it returned and sets quoted to tell whether that token was in
  // quotes; a quote mark among the delimiters turns quoting on.
  SStrTokenize(&text, token, sizeof(token), " \"", &quoted);
  EXPECT_STREQ(token, "one");
  EXPECT_EQ(quoted, 0);
  SStrTokenize(&text, token, sizeof(token), " \"", &quoted);
  EXPECT_STREQ(token, "two three");
  EXPECT_EQ(quoted, 1);
  SStrTokenize(&text, token, sizeof(token), " \"", &quoted);
  EXPECT_STREQ(token, "four");
  EXPECT_EQ(quoted, 0);
  EXPECT_EQ(*text, 0);
  SStrTokenize(&text, token, sizeof(token), " \"", &quoted);
  // At the end of the text the token is empty and text stays on the terminator, so a further call
  // does not run past it.
  EXPECT_STREQ(token, "");
  EXPECT_EQ(*text, 0);
}

TEST(SStrTest, TokenizeQuoteAfterTextStartsNextToken) {
  const char* text = "ab\"cd\"";
  char token[32];
  int32_t quoted = -1;
  SStrTokenize(&text, token, sizeof(token), " \"", &quoted);
  // The quote ends ab but is not consumed, since the next call needs it to see cd as quoted.
  EXPECT_STREQ(token, "ab");
  EXPECT_EQ(quoted, 0);
  SStrTokenize(&text, token, sizeof(token), " \"", &quoted);
  EXPECT_STREQ(token, "cd");
  EXPECT_EQ(quoted, 1);
}

TEST(SStrTest, TokenizeWithoutQuotingAndSmallBuffer) {
  const char* text = "a\"b,longword,c";
  char token[4];
  // Without a quote mark in the delimiters, a quote is an ordinary character.
  SStrTokenize(&text, token, sizeof(token), ",");
  EXPECT_STREQ(token, "a\"b");
  SStrTokenize(&text, token, sizeof(token), ",");
  EXPECT_STREQ(token, "lon");  // the rest of the word is dropped, not left behind
  SStrTokenize(&text, nullptr, 0, ",");
  EXPECT_EQ(*text, 0);
}

TEST(SStrTest, IntegerParsers) {
  EXPECT_EQ(SStrToInt("-42x"), -42);
  // A minus sign is accepted, but a plus sign or a leading space ends the number before its first
  // digit.
  EXPECT_EQ(SStrToInt("+5"), 0);
  EXPECT_EQ(SStrToInt(""), 0);
  EXPECT_EQ(SStrToInt(" 5"), 0);
  EXPECT_EQ(SStrToInt("4294967297"), 1);  // wraps modulo 2^32
  EXPECT_EQ(SStrToUnsigned("4000000000"), 4000000000u);
  EXPECT_EQ(SStrToUnsigned("-5"), 0u);
  EXPECT_EQ(SStrToInt64("-9000000000"), -9000000000ll);
}

TEST(SStrTest, DoubleParser) {
  EXPECT_DOUBLE_EQ(SStrToDouble("1.5e3"), 1500.0);
  EXPECT_DOUBLE_EQ(SStrToDouble(".25"), 0.25);
  EXPECT_DOUBLE_EQ(SStrToDouble("2e+2"), 200.0);
  EXPECT_DOUBLE_EQ(SStrToDouble("-.5"), -0.5);
  EXPECT_DOUBLE_EQ(SStrToDouble("25e-1"), 2.5);
  // This is above INT64_MAX, so collecting the digits in a signed 64-bit integer would overflow.
  EXPECT_DOUBLE_EQ(SStrToDouble("12345678901234567890"), 12345678901234567890.0);
  EXPECT_NEAR(SStrToDouble("0.1234567890123456789012"), 0.1234567890123456789012, 1e-15);
  EXPECT_DOUBLE_EQ(SStrToDouble("abc"), 0.0);
  EXPECT_FLOAT_EQ(SStrToFloat("3.25"), 3.25f);
}

TEST(SStrTest, FormatCount) {
  char dest[40];
  EXPECT_STREQ(SStrFormatCount(1234567, dest, 10), "1,234,567");
  // 1,234,567 needs 10 bytes with its terminator. When it does not fit, the field is filled with
  // asterisks, here 4 for size 5, so a cut number cannot pass for a smaller one.
  EXPECT_STREQ(SStrFormatCount(1234567, dest, 5), "****");
  EXPECT_STREQ(SStrFormatCount(0, dest, 2), "0");
  EXPECT_STREQ(SStrFormatCount(999, dest, 4), "999");
  EXPECT_STREQ(SStrFormatCount(1000, dest, 6), "1,000");
  EXPECT_STREQ(SStrFormatCount(INT64_MAX, dest, sizeof(dest)), "9,223,372,036,854,775,807");
  // -1 would fit, yet a negative count is shown as asterisks.
  EXPECT_STREQ(SStrFormatCount(-1, dest, 4), "***");
}

TEST(SStrTest, FormatCountCapsSizeAt32) {
  char dest[40];
  memset(dest, '#', sizeof(dest));
  dest[39] = 0;
  SStrFormatCount(5, dest, 40);
  EXPECT_STREQ(dest, "5");
}

TEST(SStrPrintfTest, BoundsInBothModes) {
  for (uint32_t positional : {0u, 1u}) {
    SetPositional(positional);
    char dest[16];
    EXPECT_EQ(SStrPrintf(dest, 4, "%s", "0123456789"), 3u) << positional;
    EXPECT_STREQ(dest, "012");
    EXPECT_EQ(SStrPrintf(dest, sizeof(dest), "%d-%s", 7, "x"), 3u);
    EXPECT_STREQ(dest, "7-x");
    EXPECT_EQ(SStrPrintf(dest, SSTR_UNBOUNDED, "%05d", 42), 5u);
    EXPECT_STREQ(dest, "00042");
    dest[0] = 'Q';
    EXPECT_EQ(SStrPrintf(dest, 0, "%d", 1), 0u);
    EXPECT_EQ(dest[0], 'Q');
  }
  SetPositional(0);
}

TEST(SStrPrintfTest, I64PrefixInBothModes) {
  for (uint32_t positional : {0u, 1u}) {
    SetPositional(positional);
    char dest[64];
    // -5000000000 does not fit in 32 bits, and the end string shows that both 64-bit arguments
    // were fetched whole.
    PrintUnchecked(dest, sizeof(dest), "%I64d|%08I64x|%s", -5000000000ll, 0xABCDEFull, "end");
    EXPECT_STREQ(dest, "-5000000000|00abcdef|end") << positional;
    // %% must be taken as a pair first; reading its second half as the start of %I64d would treat
    // plain text as a directive.
    PrintUnchecked(dest, sizeof(dest), "100%%I64d");
    EXPECT_STREQ(dest, "100%I64d");
  }
  SetPositional(0);
}

TEST(SStrPrintfTest, LongI64FormatIsNotFatal) {
  std::string format(5000, 'x');
  format += "%I64d";
  // Unbounded output needs a buffer known to be large enough: 5000 letters, one digit and the
  // terminator fit in 6000.
  std::string dest(6000, 0);
  uint32_t n = PrintUnchecked(&dest[0], SSTR_UNBOUNDED, format.c_str(), 7ll);
  EXPECT_EQ(n, 5001u);
  EXPECT_EQ(dest[5000], '7');
}

TEST(SStrPrintfTest, PositionalModeReordersArguments) {
  SetPositional(1);
  char dest[16];
  PrintUnchecked(dest, sizeof(dest), "%2$s %1$s", "a", "b");
  EXPECT_STREQ(dest, "b a");
  SetPositional(0);
}

TEST(SStrPairTest, LookupAddReplaceAndGrow) {
  SStrPairDestroy();
  EXPECT_EQ(SStrPairLookup("key"), nullptr);
  EXPECT_STREQ(SStrPairAdd("key", "one"), "one");
  EXPECT_STREQ(SStrPairLookup("key"), "one");
  // A null key searches for nothing; it ends the lookup and returns the value found last.
  EXPECT_STREQ(SStrPairLookup(nullptr), "one");
  SStrPairAdd("key", "two");  // an add without a lookup takes the lock itself
  EXPECT_STREQ(SStrPairLookup("key"), "two");
  EXPECT_EQ(SStrPairLookup("KEY"), nullptr);  // keys are case-sensitive
  SStrPairLookup(nullptr);
  // Enough pairs to grow the index and chain several blocks.
  char key[32];
  char value[32];
  for (int i = 0; i < 3000; ++i) {
    SStrPrintf(key, sizeof(key), "k%d", i);
    SStrPrintf(value, sizeof(value), "v%d", i);
    SStrPairAdd(key, value);
  }
  int found = 0;
  for (int i = 0; i < 3000; ++i) {
    SStrPrintf(key, sizeof(key), "k%d", i);
    SStrPrintf(value, sizeof(value), "v%d", i);
    const char* stored = SStrPairLookup(key);
    // The comparison comes before the null lookup, while the lookup is still open, and a running
    // count gives one failure instead of thousands.
    found += stored && !strcmp(stored, value);
    SStrPairLookup(nullptr);
  }
  EXPECT_EQ(found, 3000);
  EXPECT_STREQ(SStrPairLookup("key"), "two");
  SStrPairLookup(nullptr);
  SStrPairDestroy();
  EXPECT_EQ(SStrPairLookup("key"), nullptr);
  SStrPairLookup(nullptr);
}

TEST(SStrPairTest, LongKeysAreCutConsistently) {
  SStrPairDestroy();
  std::string key(300, 'k');
  std::string value(300, 'v');
  SStrPairAdd(key.c_str(), value.c_str());
  // A 300-character key is cut the same way on add and lookup, so it is found; the value keeps 254
  // characters.
  const char* stored = SStrPairLookup(key.c_str());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::string(stored), std::string(254, 'v'));
  SStrPairLookup(nullptr);
  SStrPairDestroy();
}

TEST(SStrDeathTest, NullArgumentsAreFatal) {
  char dest[4];
  EXPECT_DEATH(SStrCopy(nullptr, "a", 4), "dest");
  EXPECT_DEATH(SStrCopy(dest, nullptr, 4), "source");
  EXPECT_DEATH(SStrLen(nullptr), "string");
  EXPECT_DEATH(SStrCmp("a", nullptr), "string2");
  EXPECT_DEATH(SStrHash(nullptr), "string");
  EXPECT_DEATH(SStrPrintf(dest, 4, nullptr), "format");
  const char* text = "x";
  // A null buffer is fatal here because its size is 4; with size 0 it is accepted and the token is
  // just skipped.
  EXPECT_DEATH(SStrTokenize(&text, nullptr, 4, " "), "buffer \\|\\| !bufferchars");
}
