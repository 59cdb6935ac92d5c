/*
 * Tests the parsing of the bar escapes embedded in text and the helpers built around it: stripping
 * escapes, finding the colour in force at the end of a text, and writing a colour code. The
 * scanner tests feed one token at a time and check its kind, byte length and character code.
 * Malformed, cut or disabled escapes are expected to come back as ordinary characters. The helper
 * tests add the limits of the output buffer and of the source length.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Gx/Font/GxuFont.h"

using NQuorrel::CImVector;

namespace {
struct Token {
  int32_t kind;
  uint32_t length;
  int32_t code;
};

// A bytesLeft of 0 stands for the whole string, so a test cannot use it to ask for a zero-byte
// scan.
Token Scan(const char* text, uint32_t flags = 0, uint32_t bytesLeft = 0) {
  Token t{};
  if (!bytesLeft) bytesLeft = uint32_t(strlen(text));
  t.kind = GxuFontScanToken(text, &t.length, nullptr, flags, &t.code, bytesLeft);
  return t;
}

uint32_t Argb(const CImVector& c) { return uint32_t(c.a) << 24 | c.r << 16 | c.g << 8 | c.b; }
}  // namespace

// The length is checked along with the kind because callers advance by it. A rejected escape is
// one byte long: the bar is taken as text and the rest is scanned again. A plain newline stays a
// line break even when escapes are off.
TEST(GxuFontScanToken, TokenKinds) {
  struct Case {
    const char* text;
    uint32_t flags;
    int32_t kind;
    uint32_t length;
  } cases[] = {
      {"|cFF00FF00x", 0, GxuFontToken_Color, 10},
      {"|C00ff0000", 0, GxuFontToken_Color, 10},
      {"|cFF00FG00x", 0, GxuFontToken_Char, 1},  // a non-hex digit: an ordinary bar
      {"|cFF00FF0", 0, GxuFontToken_Char, 1},    // fewer than 10 bytes
      {"|cFF00FF00", EGxStringFlags_NoColorCodes, GxuFontToken_Char, 1},
      {"|r", 0, GxuFontToken_Restore, 2},
      {"|R", EGxStringFlags_NoColorCodes, GxuFontToken_Char, 1},
      {"\n", EGxStringFlags_NoEscapes, GxuFontToken_LineBreak, 1},
      {"|n", 0, GxuFontToken_LineBreak, 2},
      {"|N", EGxStringFlags_NoNewlineCodes, GxuFontToken_Char, 1},
      {"||", 0, GxuFontToken_Bar, 2},
      {"||", EGxStringFlags_NoEscapes, GxuFontToken_Char, 1},
      {"|Hitem:1|h[Sword]|h", 0, GxuFontToken_HyperlinkStart, 10},
      {"|H|h[Sword]|h", 0, GxuFontToken_Char, 1},  // empty link text
      {"|Hitem:1|h|h", 0, GxuFontToken_Char, 1},   // empty visible text
      {"|Hitem:1", 0, GxuFontToken_Char, 1},       // never closed
      {"|Hitem:1|h[a]|h", EGxStringFlags_NoHyperlinkCodes, GxuFontToken_Char, 1},
      {"|h", 0, GxuFontToken_HyperlinkEnd, 2},
      {"|x", 0, GxuFontToken_Char, 1},
      {"|", 0, GxuFontToken_Char, 1},
      {"\xC3\xA9t\xC3\xA9", 0, GxuFontToken_Char, 2},
      {"\xE4\xB8\xAD", 0, GxuFontToken_Char, 3},
  };
  for (const Case& c : cases) {
    Token t = Scan(c.text, c.flags);
    EXPECT_EQ(t.kind, c.kind) << c.text;
    EXPECT_EQ(t.length, c.length) << c.text;
  }
}

TEST(GxuFontScanToken, ColourKeepsRedGreenBlue) {
  CImVector colour;
  uint32_t length = 0;
  int32_t code = 0;
  EXPECT_EQ(GxuFontScanToken("|c00FF0000", &length, &colour, 0, &code, 10), GxuFontToken_Color);
  // The alpha digits are read over but not used: 00 in the code still gives an opaque colour.
  EXPECT_EQ(Argb(colour), 0xFFFF0000u);
  EXPECT_EQ(GxuFontScanToken("|cff12ab34", &length, &colour, 0, &code, 10), GxuFontToken_Color);
  EXPECT_EQ(Argb(colour), 0xFF12AB34u);
}

TEST(GxuFontScanToken, MalformedUtf8IsOneUndecodableByte) {
  // The literal is in two parts because a hex escape would otherwise take the letters a, b and c
  // as further digits.
  Token t = Scan(
      "\xFF"
      "abc");
  EXPECT_EQ(t.kind, GxuFontToken_Char);
  // One byte is consumed even though decoding failed, so a scan over bad text still moves forward.
  EXPECT_EQ(t.length, 1u);
  EXPECT_EQ(t.code, -1);
}

// A text cut anywhere inside an escape never yields a token past the cut.
TEST(GxuFontScanToken, EveryCutLengthStaysWithinTheLimit) {
  const char* texts[] = {"|cFF00FF00ab", "|Hitem:1|h[Sword]|hx", "||", "|r", "|n", "|h", "\xE4\xB8\xAD"};
  for (const char* text : texts) {
    uint32_t full = uint32_t(strlen(text));
    // Starts at 1 because Scan treats 0 as the full length.
    for (uint32_t cut = 1; cut <= full; ++cut) {
      Token t = Scan(text, 0, cut);
      EXPECT_LE(t.length, cut) << text << " cut " << cut;
      EXPECT_GE(t.length, 1u);
    }
  }
  // Cut before the closing bar's letter: plain text.
  EXPECT_EQ(Scan("|Hitem:1|h[Sword]|h", 0, 9).kind, GxuFontToken_Char);
  EXPECT_EQ(Scan("||", 0, 1).kind, GxuFontToken_Char);
  EXPECT_EQ(Scan("|r", 0, 1).kind, GxuFontToken_Char);
}

// With mask 0, a double bar still becomes one bar and |n a real newline. The mask bits then remove
// whole kinds: 0x100 colours and restores, 0x200 line breaks, 0x400 the link marks but not the
// visible text, 0x800 the double bar.
TEST(GxuFontRemoveEscapes, Masks) {
  const char* source = "a||b|cFF102030c|rd|nf|Hx:1|h[l]|h";
  struct Case {
    uint32_t mask;
    const char* expected;
  } cases[] = {
      {0, "a|b|cFF102030c|rd\nf|Hx:1|h[l]|h"},    {0x100, "a|bcd\nf|Hx:1|h[l]|h"},
      {0x800, "ab|cFF102030c|rd\nf|Hx:1|h[l]|h"}, {0x200, "a|b|cFF102030c|rdf|Hx:1|h[l]|h"},
      {0x400, "a|b|cFF102030c|rd\nf[l]"},
  };
  char buffer[128];
  for (const Case& c : cases) {
    EXPECT_STREQ(GxuFontRemoveEscapes(source, uint32_t(strlen(source)), c.mask, buffer, sizeof(buffer)), c.expected)
        << c.mask;
  }
}

// Eight bytes hold seven characters and the terminator, so plain text is cut after "abcdefg". An
// escape is not split: when it does not fit, copying ends there and the letters after it are not
// tried.
TEST(GxuFontRemoveEscapes, NullEmptyAndFullBuffer) {
  char buffer[8] = "junk";
  EXPECT_STREQ(GxuFontRemoveEscapes(nullptr, 5, 0, buffer, sizeof(buffer)), "");
  EXPECT_STREQ(GxuFontRemoveEscapes("", 0, 0, buffer, sizeof(buffer)), "");
  // A token that does not fit stops the copy: the colour escape needs 10 bytes.
  EXPECT_STREQ(GxuFontRemoveEscapes("ab|cFF102030cd", 14, 0, buffer, sizeof(buffer)), "ab");
  EXPECT_STREQ(GxuFontRemoveEscapes("abcdefghijk", 11, 0, buffer, sizeof(buffer)), "abcdefg");
  // The length bounds the scan: a colour escape cut by it is plain text.
  EXPECT_STREQ(GxuFontRemoveEscapes("|cFF102030", 5, 0x100, buffer, sizeof(buffer)), "|cFF1");
}

// The last colour wins, and a restore after it means there is none to carry over. Both an empty
// text and a length of 0 report false.
TEST(GxuFontGetTrailingColor, LastColourUnlessRestored) {
  CImVector colour;
  EXPECT_TRUE(GxuFontGetTrailingColor("a|cFF102030b|cFF405060c", 23, &colour));
  EXPECT_EQ(Argb(colour), 0xFF405060u);
  EXPECT_FALSE(GxuFontGetTrailingColor("a|cFF102030b|r", 14, &colour));
  EXPECT_FALSE(GxuFontGetTrailingColor("", 0, &colour));
  EXPECT_FALSE(GxuFontGetTrailingColor("a|cFF102030b", 0, &colour));
  // Only the first length bytes count.
  EXPECT_FALSE(GxuFontGetTrailingColor("ab|cFF102030", 2, &colour));
}

// The code is ten characters long and needs an eleventh byte for the terminator. When it does not
// fit, the buffer keeps its old contents.
TEST(GxuFontWriteColorCode, TenBytesIsTooSmall) {
  // The arguments run blue, green, red, alpha, as the written ff102030 shows.
  CImVector colour(0x30, 0x20, 0x10, 0xFF);
  char buffer[16] = "untouched";
  EXPECT_FALSE(GxuFontWriteColorCode(buffer, 10, &colour));
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_FALSE(GxuFontWriteColorCode(nullptr, 16, &colour));
  EXPECT_TRUE(GxuFontWriteColorCode(buffer, 11, &colour));
  EXPECT_STREQ(buffer, "|Cff102030");
}
