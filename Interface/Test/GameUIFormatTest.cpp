#include <gtest/gtest.h>

#include <string>

#include "GameUIFormat.h"

TEST(GameUIFormat, ConversionsMustFitTheArguments) {
  struct Case {
    const char* format;
    const char* kinds;
    bool matches;
  };
  // Refusals have different grounds: %n writes through its argument, %*d takes a width from one,
  // positions count from 1, and "50% done" holds "% d", a valid integer conversion with a space
  // flag.
  const Case cases[] = {
      {"plain text", "", true},
      {"100%% sure", "", true},
      {"%s joins", "S", true},
      {"%s rolls %d", "SI", true},
      {"%2$s then %1$s", "SS", true},
      {"%-10s|%05d", "SI", true},
      {"%d", "S", false},
      {"%s", "I", false},
      {"%s %s", "S", false},
      {"%n", "I", false},
      {"%*d", "II", false},
      {"%lld", "I", false},
      {"%f", "I", false},
      {"%p", "S", false},
      {"%3$s", "SS", false},
      {"50% done", "", false},
      {"ends with %", "", false},
      {"%0$s", "S", false},
      {"(%.1f damage per second)", "F", true},
      {"%s at %.2f", "SF", true},
      {"%d", "F", false},
      {"%f", "S", false},
  };
  for (const Case& c : cases) EXPECT_EQ(GameUIFormatMatches(c.format, c.kinds), c.matches) << c.format;
}

TEST(GameUIFormat, AMismatchedTextIsShownAsItStands) {
  char out[16];
  EXPECT_TRUE(GameUIFormat(out, sizeof(out), "%s got %d", "SI", "Ann", 7));
  EXPECT_STREQ(out, "Ann got 7");
  EXPECT_FALSE(GameUIFormat(out, sizeof(out), "%s%s%s", "S", "x"));
  EXPECT_STREQ(out, "%s%s%s");
  // Output is always bounded.
  EXPECT_TRUE(GameUIFormat(out, sizeof(out), "%s", "S", "a much longer text than fits"));
  EXPECT_EQ(std::string(out).size(), sizeof(out) - 1);
}

TEST(GameUIFormat, KeySuffixesNameTheArguments) {
  EXPECT_STREQ(GameUIKeyArgumentKinds("ERR_SKILL_UP_SI"), "SI");
  EXPECT_STREQ(GameUIKeyArgumentKinds("ERR_GUILD_PROMOTE_SSS"), "SSS");
  // FULL starts with a kind letter, but U and L are none, so the word is no suffix.
  EXPECT_STREQ(GameUIKeyArgumentKinds("ERR_INV_FULL"), "");
  EXPECT_STREQ(GameUIKeyArgumentKinds("ERR_"), "");
  EXPECT_STREQ(GameUIKeyArgumentKinds(nullptr), "");
}
