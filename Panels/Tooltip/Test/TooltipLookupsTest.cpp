// The colours and text lookups the tooltip and its builders share.
#include <string>

#include "TooltipTestSupport.h"

// The cases sit on the band edges, measured as skill minus requirement: 100 is grey, 99 and 50
// green, 25 yellow, 24 and 0 orange, and one point short is red. The INT32_MAX pair differs by 0
// and must stay orange, which a sum of requirement and margin would overflow.
TEST_F(TooltipTest, SkillDifficultyColoursFollowTheDistanceToTheRequirement) {
  struct Case {
    int32_t required, skill;
    uint32_t color;
  } cases[] = {
      {100, 200, TOOLTIP_SKILL_GREY},   {100, 199, TOOLTIP_SKILL_GREEN},
      {100, 150, TOOLTIP_SKILL_GREEN},  {100, 125, TOOLTIP_SKILL_YELLOW},
      {100, 124, TOOLTIP_SKILL_ORANGE}, {100, 100, TOOLTIP_SKILL_ORANGE},
      {100, 99, TOOLTIP_SKILL_RED},     {INT32_MAX, INT32_MAX, TOOLTIP_SKILL_ORANGE},
  };
  for (const Case& c : cases) {
    // Addresses are compared, so the lookup has to return an entry of the shared table, not an
    // equal colour elsewhere.
    EXPECT_EQ(TooltipGetSkillDifficultyColor(c.required, c.skill), &s_skillDifficultyColors[c.color])
        << c.required << " " << c.skill;
  }
  EXPECT_EQ(s_skillDifficultyColors[TOOLTIP_SKILL_RED].r, TOOLTIP_COLOR_RED.r);
  EXPECT_EQ(s_skillDifficultyColors[TOOLTIP_SKILL_RED].g, 32);
  EXPECT_EQ(s_itemQualityColors[3].b, 221);
  EXPECT_EQ(TOOLTIP_COLOR_NORMAL.g, 210);
  EXPECT_EQ(TOOLTIP_COLOR_DARK_BLUE.b, 90);
}

TEST_F(TooltipTest, VariantTextsFallBackToTheKeyAndNegativesToNothing) {
  ASSERT_TRUE(Run("ARMOR_GEN = 'general %d' ARMOR_GEN_NEG = 'less' ARMOR_VERBOSE = 'long'"));
  char text[64];
  char neg[64];
  TooltipGetGlobalText(TOOLTIP_VARIANT_GEN, "ARMOR", -1, text, sizeof(text), neg, sizeof(neg));
  EXPECT_STREQ(text, "general %d");
  EXPECT_STREQ(neg, "less");
  // neg still holds "less" here, so the empty result below shows that a missing negative text
  // overwrites the buffer.
  TooltipGetGlobalText(TOOLTIP_VARIANT_VERBOSE, "ARMOR", -1, text, sizeof(text), neg, sizeof(neg));
  EXPECT_STREQ(text, "long");
  EXPECT_STREQ(neg, "");
  // A missing text gives the built key itself.
  TooltipGetGlobalTextSimple(TOOLTIP_VARIANT_GEN, "SPEED", text, sizeof(text));
  EXPECT_STREQ(text, "SPEED_GEN");
  // A size of 4 leaves room for three characters and the terminator.
  TooltipGetGlobalTextSimple(TOOLTIP_VARIANT_PLAIN, "SPEED", text, 4);
  EXPECT_STREQ(text, "SPE");
  // Keys stay within 63 characters.
  std::string key(80, 'K');
  TooltipGetGlobalTextSimple(TOOLTIP_VARIANT_PLAIN, key.c_str(), text, sizeof(text));
  EXPECT_EQ(std::string(text), std::string(63, 'K'));
}

TEST_F(TooltipTest, ThePseudoGuidOfASpellMarksItsHighWord) {
  EXPECT_EQ(TooltipSpellPseudoGUID(133), 0xB000000000000085ull);
  // The id is sign-extended before the mark is applied; zero extension would give
  // 0xB0000000FFFFFFFF.
  EXPECT_EQ(TooltipSpellPseudoGUID(-1), 0xFFFFFFFFFFFFFFFFull);
}
