/*
 * Checks a printf-style formatter that can take arguments out of order, as in %2$s, and bounds its
 * output. Format feeds it a 256-byte buffer and compares the returned length with the text stored.
 * Directives the engine does not accept are copied as text and take no argument, which keeps later
 * ones aligned. SStrPosCheckArgs judges a format against a string of argument kinds without
 * needing the arguments, and the last test compares plain %d and %s with snprintf.
 */
#include "SStrPos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Collects the formatted text of one call; the engine is called without the
// compiler's format check on purpose.
std::string Format(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  uint32_t n = SStrPosVPrintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  EXPECT_EQ(n, strlen(buffer));
  return buffer;
}

}  // namespace

TEST(SStrPosTest, PositionsReorderArguments) {
  EXPECT_EQ(Format("%2$s %1$s", "a", "b"), "b a");
  EXPECT_EQ(Format("%1$d %1$d %2$s", 7, "x"), "7 7 x");
  // After '$' the numbering continues from the named position.
  EXPECT_EQ(Format("%2$s %s", "a", "b", "c"), "b c");
}

TEST(SStrPosTest, ArgumentsFetchedAtTheirSize) {
  EXPECT_EQ(Format("%I64d %lld", -5000000000ll, 6000000000ll), "-5000000000 6000000000");
  // 0x123456789 needs more than 32 bits, so fetching it as a 4-byte value would print 23456789.
  EXPECT_EQ(Format("%d %I64x %s", 1, 0x123456789ull, "z"), "1 123456789 z");
  int marker = 0;
  char expected[64];
  snprintf(expected, sizeof(expected), "%p|%s", static_cast<void*>(&marker), "after");
  EXPECT_EQ(Format("%p|%s", &marker, "after"), expected);
  EXPECT_EQ(Format("%5.2f|%e|%g", 3.14159, 1.5, 0.25), " 3.14|1.500000e+00|0.25");
  EXPECT_EQ(Format("%c%C|%U|%D", 'a', 'b', 5u, -6), "ab|5|-6");
  // The h prefix narrows the value to 16 bits: 65537 is 0x10001, so 1 is printed.
  EXPECT_EQ(Format("%ld %lf %hd %lc", -12L, 2.5, 65537, 'w'), "-12 2.500000 1 w");
}

// Position 2 has no directive to give its type, yet it must be fetched to reach position 3, so it
// is taken as a word.
TEST(SStrPosTest, UnnamedPositionIsFetchedAsWord) { EXPECT_EQ(Format("%1$d %3$s", 1, 2, "three"), "1 three"); }

TEST(SStrPosTest, PercentAndLoneTrailingPercent) {
  EXPECT_EQ(Format("100%% %s", "done"), "100% done");
  EXPECT_EQ(Format("end%"), "end%");
}

TEST(SStrPosTest, UnsafeOrUnknownDirectivesAreCopiedAsText) {
  int target = 12345;
  // %n is not carried out and takes no argument: %s gets the first one, and target keeps 12345.
  EXPECT_EQ(Format("a%nb %s", "x", &target), "a%nb x");
  EXPECT_EQ(target, 12345);
  EXPECT_EQ(Format("%*d|%s", "x"), "%*d|x");
  EXPECT_EQ(Format("%.*f|%d", 9), "%.*f|9");
  EXPECT_EQ(Format("%qd %d", 4), "%qd 4");
  EXPECT_EQ(Format("%1$2$d %d", 3), "%1$2$d 3");
  EXPECT_EQ(Format("%300$d %d", 8), "%300$d 8");
  EXPECT_EQ(Format("%99999d|%d", 1), "%99999d|1");
  EXPECT_EQ(Format("%lls %hs %d", 2), "%lls %hs 2");
  // 'S' is an 8-bit string here, never a wide one.
  EXPECT_EQ(Format("%S", "narrow"), "narrow");
}

TEST(SStrPosTest, OverlongDirectiveIsRefused) {
  std::string format = "%" + std::string(300, '-') + "d|%s";
  // SStrPosSprintf gets no size, so the buffer must have room for the whole 302-character
  // directive and the text after it.
  std::string buffer(1000, 'x');
  SStrPosSprintf(&buffer[0], format.c_str(), "arg");
  EXPECT_STREQ(buffer.c_str(), ("%" + std::string(300, '-') + "d|arg").c_str());
}

TEST(SStrPosTest, BoundedOutput) {
  char buffer[32];
  memset(buffer, '#', sizeof(buffer));
  // A size of 8 leaves room for 7 characters and the terminator at index 7, so index 8 keeps its
  // filler.
  EXPECT_EQ(SStrPosPrintf(buffer, 8, "%s", "01234567890123456789"), 7u);
  EXPECT_STREQ(buffer, "0123456");
  EXPECT_EQ(buffer[8], '#');
  EXPECT_EQ(SStrPosPrintf(buffer, 5, "ab%dcd", 123), 4u);
  EXPECT_STREQ(buffer, "ab12");
  // The format means three percent signs, of which two fit beside the terminator.
  EXPECT_EQ(SStrPosPrintf(buffer, 3, "%%%%%%"), 2u);
  EXPECT_STREQ(buffer, "%%");
  buffer[0] = 'Q';
  // Size 0 writes nothing at all, while size 1 below writes just the terminator.
  EXPECT_EQ(SStrPosPrintf(buffer, 0, "%d", 1), 0u);
  EXPECT_EQ(buffer[0], 'Q');
  EXPECT_EQ(SStrPosPrintf(buffer, 1, "%d", 1), 0u);
  EXPECT_EQ(buffer[0], 0);
}

TEST(SStrPosTest, ManyDirectivesAreNotLimited) {
  std::string format;
  for (int i = 0; i < 400; ++i) format += "%%";
  std::string buffer(1000, 'x');
  EXPECT_EQ(SStrPosSprintf(&buffer[0], format.c_str()), 400u);
  EXPECT_EQ(buffer.substr(0, 400), std::string(400, '%'));
}

TEST(SStrPosTest, CheckArgsMatchesEachDirectiveToItsArgument) {
  struct Case {
    const char* format;
    const char* kinds;
    bool fits;
  } cases[] = {
      {"%d minutes", "I", true}, {"%s has %d", "SI", true}, {"%2$d %1$s", "SI", true}, {"plain", "", true},
      {"", "I", true},           {"100%%", "", true},       {"100%", "", false},       {"%n", "", false},
      {"a %*d", "I", false},     {"%p", "S", false},        {"%0$s", "S", false},  // not written for these arguments
      {"%d", "", false},         {"%s", "I", false},        {"%d", "S", false},        {"%f", "I", false},
      {"%lld", "I", false},      {"%d %d", "I", false},     {"%3$d", "II", false},     {"%c", "I", true},
  };
  for (const Case& c : cases) EXPECT_EQ(SStrPosCheckArgs(c.format, c.kinds), c.fits) << c.format << " / " << c.kinds;
  EXPECT_FALSE(SStrPosCheckArgs(nullptr, "I"));
  EXPECT_FALSE(SStrPosCheckArgs("%d", nullptr));
}

TEST(SStrPosTest, CheckArgsTakesDoublesForEveryRealConversionOnly) {
  struct Case {
    const char* format;
    const char* kinds;
    bool fits;
  } cases[] = {
      {"%.2f", "F", true}, {"%g%%", "F", true},         {"%E", "F", true},
      {"%d", "F", false},  {"%s", "F", false},          {"%f", "S", false},
      {"%c", "F", false},  {"%.1f DPS %d", "FI", true}, {"%2$.2f %1$s", "SF", true},
  };
  for (const Case& c : cases) EXPECT_EQ(SStrPosCheckArgs(c.format, c.kinds), c.fits) << c.format << " / " << c.kinds;
  char text[32];
  SStrPosPrintf(text, sizeof(text), "(%.1f damage per second)", 5.0);
  EXPECT_STREQ(text, "(5.0 damage per second)");
}

// The plain %d and %s are written without snprintf: they must agree with it, cut
// output included, at every size from none left to plenty.
TEST(SStrPosTest, PlainDirectivesAgreeWithTheLibrary) {
  // The longest case, a-2147483648b, needs 14 bytes with its terminator, so the sizes below reach
  // from cut to complete.
  const int32_t numbers[] = {0, 7, -7, 10, 2147483647, -2147483647 - 1};
  for (int32_t n : numbers)
    for (uint32_t size = 1; size < 16; ++size) {
      char ours[16], theirs[16];
      uint32_t length = SStrPosPrintf(ours, size, "a%db", n);
      // snprintf returns the full length, ours the stored length: for 10 in size 3, full is 4 and
      // length is 2.
      int full = snprintf(theirs, size, "a%db", int(n));
      EXPECT_STREQ(ours, theirs) << n << " in " << size;
      EXPECT_EQ(length, strlen(theirs));
      EXPECT_LE(length, uint32_t(full));
    }
  for (uint32_t size = 1; size < 10; ++size) {
    char ours[16], theirs[16];
    SStrPosPrintf(ours, size, "<%s>", "name");
    snprintf(theirs, size, "<%s>", "name");
    EXPECT_STREQ(ours, theirs) << size;
  }
  EXPECT_EQ(Format("%s|%s", "", "x"), "|x");
}
