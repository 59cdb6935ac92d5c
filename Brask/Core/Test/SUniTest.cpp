/*
 * Pins down the results of the UTF-8, UTF-16 and code page conversions, with their counts and
 * their behaviour at the limits. The Len functions measure and the matching converters write, so
 * several tests run both on one source and compare the numbers. In the UTF conversions 0 means
 * success, a positive result means the output was too small, and a negative one means the source
 * ended early or was missing. The code page functions return only a count of units written,
 * terminator included.
 */
#include "SUni.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(SUniTest, Utf16ToUtf8) {
  // One, two, four and three bytes in turn, plus the zero, make 11. The surrogate pair is one
  // character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  const uint16_t source[] = {'A', 0x00E9, 0xD83D, 0xDE00, 0x20AC, 0};
  uint32_t read = 0;
  EXPECT_EQ(SUniConvertUTF16to8Len(source, 0x7FFFFFFF, &read), 11);
  EXPECT_EQ(read, 6u);
  uint8_t dest[16];
  uint32_t written = 0;
  EXPECT_EQ(SUniConvertUTF16to8(dest, sizeof(dest), source, 0x7FFFFFFF, &written, &read), 0);
  const uint8_t expected[] = {'A', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80, 0xE2, 0x82, 0xAC, 0};
  EXPECT_EQ(written, 11u);
  // The converter leaves the terminator out of the units read, though it counts it in those
  // written; the Len call above counted it as read, giving 6.
  EXPECT_EQ(read, 5u);
  EXPECT_EQ(memcmp(dest, expected, sizeof(expected)), 0);
}

TEST(SUniTest, Utf16ToUtf8Limits) {
  const uint16_t e9[] = {0x00E9, 0};
  EXPECT_EQ(SUniConvertUTF16to8Len(e9, 0x7FFFFFFF, nullptr), 3);
  uint8_t dest[4];
  uint32_t written = 9;
  // The positive result is the size of the item that did not fit: 2 for this character, and 1 for
  // the zero in the next call. A character is never written in part, so written is 0.
  EXPECT_EQ(SUniConvertUTF16to8(dest, 1, e9, 0x7FFFFFFF, &written, nullptr), 2);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(SUniConvertUTF16to8(dest, 2, e9, 0x7FFFFFFF, &written, nullptr), 1);  // no room for the zero
  EXPECT_EQ(SUniConvertUTF16to8(dest, 4, e9, 1, nullptr, nullptr), -1);           // source ends first
  // The limit cuts the source after a high surrogate. The letter before it is still converted and
  // counted, and the result is -1.
  const uint16_t highLast[] = {'a', 0xD83D};
  EXPECT_EQ(SUniConvertUTF16to8Len(highLast, 2, nullptr), -1);
  EXPECT_EQ(SUniConvertUTF16to8(dest, 4, highLast, 2, &written, nullptr), -1);
  EXPECT_EQ(written, 1u);
  // Starts nonzero to show that a null source still resets the count.
  uint32_t read = 5;
  EXPECT_EQ(SUniConvertUTF16to8Len(nullptr, 4, &read), -1);
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(SUniConvertUTF16to8Len(e9, 0, nullptr), -1);
  // Lone surrogates pass through as three-byte forms.
  const uint16_t lone[] = {0xDC00, 0xD800, 'x', 0};
  // The first surrogate fills three of the four bytes; the second needs three more, which is the
  // result.
  EXPECT_EQ(SUniConvertUTF16to8(dest, 4, lone, 0x7FFFFFFF, nullptr, nullptr), 3);
}

TEST(SUniTest, Utf8ToUtf16) {
  const uint8_t source[] = {0xF0, 0x9F, 0x98, 0x80, 0};
  uint32_t read = 0;
  EXPECT_EQ(SUniConvertUTF8to16Len(source, 0x7FFFFFFF, &read), 3);
  EXPECT_EQ(read, 5u);
  uint16_t dest[4];
  uint32_t written = 0;
  EXPECT_EQ(SUniConvertUTF8to16(dest, 4, source, 0x7FFFFFFF, &written, &read), 0);
  EXPECT_EQ(written, 3u);
  EXPECT_EQ(read, 4u);
  EXPECT_EQ(dest[0], 0xD83D);
  EXPECT_EQ(dest[1], 0xDE00);
  EXPECT_EQ(dest[2], 0);
  // A surrogate pair is not split: with one unit of room nothing is written.
  EXPECT_EQ(SUniConvertUTF8to16(dest, 1, source, 0x7FFFFFFF, &written, nullptr), 1);  // pair needs two
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(SUniConvertUTF8to16(dest, 2, source, 0x7FFFFFFF, nullptr, nullptr), 1);  // no room for zero
  const uint8_t big[] = {0xF8, 0x88, 0x80, 0x80, 0x80, 0};                           // 0x200000
  // 0x200000 lies above 0x10FFFF, the last value UTF-16 can express, so it becomes the replacement
  // character and the call still succeeds.
  EXPECT_EQ(SUniConvertUTF8to16(dest, 4, big, 0x7FFFFFFF, nullptr, nullptr), 0);
  EXPECT_EQ(dest[0], 0xFFFD);
}

TEST(SUniTest, Utf8CutSequence) {
  const uint8_t source[] = {'a', 'b', 0xE2, 0x82};
  uint32_t read = 0;
  // The lead byte 0xE2 promises three bytes and only two are there, so the result is -3. The read
  // count of 2 stops before the lead byte, where a caller holding more data can resume.
  EXPECT_EQ(SUniConvertUTF8to16Len(source, 4, &read), -3);
  EXPECT_EQ(read, 2u);
  uint16_t dest[8];
  uint32_t written = 0;
  EXPECT_EQ(SUniConvertUTF8to16(dest, 8, source, 4, &written, &read), -3);
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(read, 2u);
  // Without the cut character both letters convert, but the source then ends with no terminator,
  // which is -1.
  EXPECT_EQ(SUniConvertUTF8to16(dest, 8, source, 2, &written, &read), -1);
  // An unbounded source whose lead byte promises more bytes than precede the
  // terminator is cut there, not read beyond it.
  const uint8_t cut[] = {'x', 0xFC, 0};
  EXPECT_EQ(SUniConvertUTF8to16Len(cut, 0x7FFFFFFF, &read), -6);
  EXPECT_EQ(read, 1u);
  EXPECT_EQ(SUniConvertUTF8to16Len(nullptr, 5, nullptr), -1);
}

TEST(SUniTest, DecodeChar) {
  // 0x80000000 marks a malformed sequence and 0xFFFFFFFF a text that ends first. The byte count
  // includes the byte that broke the sequence, so 0xC3 0x41 gives 2, but not the zero that cuts
  // 0xE2 0x82 short.
  struct Case {
    const char* text;
    uint32_t value;
    uint32_t bytes;
  } cases[] = {
      {"A", 'A', 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xFC\x84\x80\x80\x80\x80", 0x4000000, 6},
      {"\x80", 0x80000000u, 1},
      {"\xFE", 0x80000000u, 1},
      {"\xC3\x41", 0x80000000u, 2},
      {"\xE2\x82", 0xFFFFFFFFu, 2},
      {"", 0xFFFFFFFFu, 1},
  };
  for (const Case& c : cases) {
    uint32_t bytes = 0;
    EXPECT_EQ(SUniDecodeUTF8Char(reinterpret_cast<const uint8_t*>(c.text), &bytes), c.value) << c.text;
    EXPECT_EQ(bytes, c.bytes) << c.text;
  }
  EXPECT_EQ(SUniDecodeUTF8Char(nullptr, nullptr), 0xFFFFFFFFu);
}

TEST(SUniTest, EncodeChar) {
  // Covers the old five- and six-byte forms up to 31 bits. For 0x400000 the lead byte carries no
  // bits and the next holds 0x400000 >> 18 = 0x10, giving 0x90. A value with bit 31 set yields
  // only the terminator.
  struct Case {
    uint32_t cp;
    const char* bytes;
  } cases[] = {
      {'A', "A"},
      {0xE9, "\xC3\xA9"},
      {0x20AC, "\xE2\x82\xAC"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x400000, "\xF8\x90\x80\x80\x80"},
      {0x7FFFFFFF, "\xFD\xBF\xBF\xBF\xBF\xBF"},
      {0x80000000u, ""},
  };
  for (const Case& c : cases) {
    uint8_t out[8];
    // The filler makes sure that a zero found at the end was written by the call.
    memset(out, 0xEE, sizeof(out));
    uint8_t* end = SUniEncodeUTF8Char(c.cp, out);
    EXPECT_EQ(static_cast<size_t>(end - out), strlen(c.bytes)) << c.cp;
    EXPECT_EQ(*end, 0);
    EXPECT_STREQ(reinterpret_cast<char*>(out), c.bytes) << c.cp;
  }
  EXPECT_EQ(SUniEncodeUTF8Char('a', nullptr), nullptr);
}

TEST(SUniTest, FindCharStartAndNext) {
  // The bytes are a at 0, the two-byte character at 1 and 2, z at 3 and the terminator at 4.
  const uint8_t* text = reinterpret_cast<const uint8_t*>("a\xC3\xA9z");
  EXPECT_EQ(SUniFindCharStart(text, 2), 1u);
  EXPECT_EQ(SUniFindCharStart(text, 0), 0u);
  EXPECT_EQ(SUniFindNextChar(text, 1), 3u);
  EXPECT_EQ(SUniFindNextChar(text, 3), 4u);
  EXPECT_EQ(SUniFindNextChar(text, 4), 4u);  // at the terminator: stays
  // With no lead byte to find, the backward search ends at the start of the text.
  const uint8_t* trailing = reinterpret_cast<const uint8_t*>("\x80\x80");
  EXPECT_EQ(SUniFindCharStart(trailing, 1), 0u);
}

TEST(SUniTest, CodePagesFromUtf16) {
  const uint16_t euro[] = {0x20AC, 'a', 0};
  uint8_t dest[8];
  EXPECT_EQ(SUniConvertUTF16ToWin1252(dest, euro, sizeof(dest)), 3u);
  EXPECT_EQ(dest[0], 0x80);
  EXPECT_EQ(dest[1], 'a');
  EXPECT_EQ(dest[2], 0);
  // This code page has no euro sign, so a question mark takes its place and the count stays 3.
  EXPECT_EQ(SUniConvertUTF16ToCP437(dest, euro, sizeof(dest)), 3u);
  EXPECT_EQ(dest[0], '?');
  const uint16_t mac[] = {0x00A4, 0x2126, 0x00E9, 0xF8FF, 0};
  EXPECT_EQ(SUniConvertUTF16ToMacRoman(dest, mac, sizeof(dest)), 5u);
  EXPECT_EQ(dest[0], 0xDB);
  EXPECT_EQ(dest[1], 0xBD);
  EXPECT_EQ(dest[2], 0x8E);
  EXPECT_EQ(dest[3], '?');
  const uint16_t cp437[] = {0x2591, 0x00C7, 0};
  EXPECT_EQ(SUniConvertUTF16ToCP437(dest, cp437, sizeof(dest)), 3u);
  EXPECT_EQ(dest[0], 0xB0);
  EXPECT_EQ(dest[1], 0x80);
  // 0xFFFF only marks undefined bytes; as a character it has no byte.
  const uint16_t none[] = {0xFFFF, 0};
  SUniConvertUTF16ToWin1252(dest, none, sizeof(dest));
  EXPECT_EQ(dest[0], '?');
}

TEST(SUniTest, CodePagesToUtf16) {
  uint16_t dest[8];
  const uint8_t win[] = {0x81, 0x80, 0xE9, 0};
  // The size is given in 16-bit units, not bytes. Byte 0x81 is undefined in this code page and
  // comes out as 0xFFFF.
  EXPECT_EQ(SUniConvertWin1252ToUTF16(dest, win, 8), 4u);
  EXPECT_EQ(dest[0], 0xFFFF);
  EXPECT_EQ(dest[1], 0x20AC);
  EXPECT_EQ(dest[2], 0x00E9);
  EXPECT_EQ(dest[3], 0);
  const uint8_t mac[] = {0xDB, 0xBD, 0xF0, 0};
  SUniConvertMacRomanToUTF16(dest, mac, 8);
  EXPECT_EQ(dest[0], 0x00A4);
  EXPECT_EQ(dest[1], 0x2126);
  EXPECT_EQ(dest[2], 0xFFFF);
  // Byte 0x01 stays a control code rather than becoming a drawn symbol, and 0xFF is the no-break
  // space.
  const uint8_t dos[] = {0x01, 0xB0, 0xFF, 0};
  SUniConvertCP437ToUTF16(dest, dos, 8);
  EXPECT_EQ(dest[0], 0x0001);
  EXPECT_EQ(dest[1], 0x2591);
  EXPECT_EQ(dest[2], 0x00A0);
}

TEST(SUniTest, CodePageOutputIsAlwaysTerminated) {
  const uint8_t text[] = {'a', 'b', 'c', 0};
  uint16_t wide[4] = {9, 9, 9, 9};
  // Room for two units holds one letter and the zero. The third unit keeps its 9, which shows that
  // nothing was written past the given size.
  EXPECT_EQ(SUniConvertWin1252ToUTF16(wide, text, 2), 2u);
  EXPECT_EQ(wide[0], 'a');
  EXPECT_EQ(wide[1], 0);
  EXPECT_EQ(wide[2], 9);
  const uint16_t source[] = {'x', 'y', 'z', 0};
  uint8_t narrow[4] = {9, 9, 9, 9};
  EXPECT_EQ(SUniConvertUTF16ToWin1252(narrow, source, 3), 3u);
  EXPECT_STREQ(reinterpret_cast<char*>(narrow), "xy");
  // With no room at all there is no place even for the terminator, and the count is 0.
  EXPECT_EQ(SUniConvertUTF16ToWin1252(narrow, source, 0), 0u);
}
