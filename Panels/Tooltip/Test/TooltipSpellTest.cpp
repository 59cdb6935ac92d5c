// The spell, aura, enchantment and target sentences over written tables and an
// interpreter whose global strings echo their keys and arguments.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "DBClient.h"
#include "FrameScript.h"
#include "GameUIFormat.h"
#include "QuestTextParser.h"
#include "TestFiles.h"
#include "Tooltip.h"
#include "TooltipSpellTestTables.h"

namespace {

// The interpreter and the tables are shared by the whole suite. Each test changes only m_spell,
// its own copy of a record, so no change reaches the next test.
class TooltipSpellTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    sfiletest::Root();  // the file layer's roots, for the interpreter's start-up file
    TooltipSpellTestLoadTables();
    FrameScript_Initialize();
    // The strings can run only once the interpreter exists. Without them nearly all the expected
    // sentences below would be missing.
    ASSERT_EQ(FrameScript_ExecuteText(kTooltipSpellStrings, "strings"), 1);
  }
  static void TearDownTestSuite() { FrameScript_Destroy(); }

  // Copies the record by value. The probe has effect kind 0 and points 5 (base 4 plus one die of
  // one side), and each test sets the kind it needs.
  void SetUp() override { m_spell = *g_spellDB.GetRecord(kEffectProbe); }
  std::string Effect(uint32_t variant, int32_t level = 1) {
    // The buffer starts as "x" so that a call which writes nothing shows up as "x" and cannot pass
    // for an empty sentence.
    char text[1024] = "x";
    TooltipDescribeSpellEffect(text, sizeof(text), &m_spell, 0, uint32_t(level), false, variant);
    return text;
  }
  std::string Aura(uint32_t variant) {
    // Filled beforehand for the same reason as in Effect; the aura is read from effect slot 0 at
    // level 1.
    char text[1024] = "x";
    TooltipDescribeSpellAura(text, sizeof(text), &m_spell, 0, 1, false, variant);
    return text;
  }

  SpellRec m_spell;
};

TEST_F(TooltipSpellTest, EveryEffectKindGivesATextOrNone) {
  // Kinds with a sentence; 24 and 50 wait for a record (none for id 0) and show
  // nothing, 63 has a key but no sentence.
  const std::set<int32_t> keyed = {1,  2,  3,  4,  5,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23,
                                   28, 29, 30, 31, 32, 33, 38, 39, 41, 42, 47, 48, 49, 51, 53, 54, 55, 56, 58};
  // Many of the keyed kinds have no global string in kTooltipSpellStrings and must still give some
  // text. Kind 6 is absent from the set because its sentence comes from the aura, and the probe's
  // aura is 0.
  for (int32_t kind = 0; kind <= 100; ++kind) {
    m_spell.m_col56[0] = kind;
    EXPECT_EQ(Effect(TOOLTIP_VARIANT_GEN), "") << kind;
    EXPECT_EQ(!Effect(TOOLTIP_VARIANT_PLAIN).empty(), keyed.count(kind) > 0) << kind;
  }
}

TEST_F(TooltipSpellTest, EveryAuraKindGivesATextOrNone) {
  const std::set<int32_t> none = {0, 1, 4, 70, 71, 72, 73, 74, 77, 83, 86, 56 /* waits for its creature */};
  // Effect kind 6 applies an aura, which lets the loop compare Effect with Aura for the same
  // record.
  m_spell.m_col56[0] = 6;
  for (int32_t kind = 0; kind <= 89; ++kind) {
    m_spell.m_col83[0] = kind;
    for (uint32_t variant : {TOOLTIP_VARIANT_GEN, TOOLTIP_VARIANT_PLAIN, TOOLTIP_VARIANT_VERBOSE}) {
      const bool empty = Aura(variant).empty();
      // The aura name table has rows for 1 to 88, so 89 tests the first id past its end and 0 the
      // one before its start.
      EXPECT_EQ(empty, none.count(kind) > 0 || kind >= 89) << kind << " " << variant;
      // The effect sentence of an aura effect is the aura's.
      EXPECT_EQ(Effect(variant), Aura(variant)) << kind;
    }
  }
}

TEST_F(TooltipSpellTest, SchoolDamageChoosesItsKeyBySchoolAndAttributes) {
  m_spell = *g_spellDB.GetRecord(kFire);
  // Base 4 with one die of three sides gives 4 + 1 = 5 up to 4 + 3 = 7. School 2 picks
  // SPELL_SCHOOL2_NAME, "Fire".
  EXPECT_EQ(Effect(TOOLTIP_VARIANT_PLAIN), "SCHOOL_DAMAGE 5-7 Fire");
  // School 0 has no name to show, so the key changes to one that takes the amount alone.
  m_spell.m_col1 = 0;
  EXPECT_EQ(Effect(TOOLTIP_VARIANT_PLAIN), "SCHOOL_DAMAGE_NOSCHOOL 5-7");
  // This record also has school 0, but attribute bit 1 selects the _ADD key. One die of one side
  // makes the lowest and highest amounts equal, so a single 5 is shown and not a range.
  m_spell = *g_spellDB.GetRecord(kRanged);
  EXPECT_EQ(Effect(TOOLTIP_VARIANT_PLAIN), "SCHOOL_DAMAGE_NOSCHOOL_ADD 5");
}

TEST_F(TooltipSpellTest, ValuesAndNamesFillTheEffectTexts) {
  m_spell.m_col56[0] = 10;
  EXPECT_EQ(Effect(TOOLTIP_VARIANT_PLAIN), "HEAL 5");
  m_spell.m_col56[0] = 32;
  // Effect kind 32 names the spell whose id is in this column. An id without a row, such as 999
  // below, gives a fixed message holding the id.
  m_spell.m_col101[0] = kTriggered;
  EXPECT_EQ(Effect(TOOLTIP_VARIANT_PLAIN), "TRIGGER Spark");
  m_spell.m_col101[0] = 999;
  EXPECT_EQ(Effect(TOOLTIP_VARIANT_PLAIN), "Invalid trigger spell (999)!  Tell Tessar");
  // A text whose conversions do not match the arguments is shown as it stands.
  m_spell.m_col56[0] = 1;
  // The string contains %n, which in printf stores through a pointer. It must come out
  // unformatted, with its conversions still visible.
  EXPECT_EQ(Effect(TOOLTIP_VARIANT_PLAIN), "INSTAKILL %n %s");
  m_spell.m_col56[0] = 2;
  m_spell.m_col1 = 2;
  // A huge negative base with a two-million-sided die tries the arithmetic and the number buffers.
  // Only the start of the text is checked, because the amounts themselves are not the point.
  m_spell.m_col71[0] = -2000000000;
  m_spell.m_col59[0] = 2000000;
  EXPECT_EQ(Effect(TOOLTIP_VARIANT_PLAIN).rfind("SCHOOL_DAMAGE ", 0), 0u);
}

TEST_F(TooltipSpellTest, NegativeAuraValuesUseTheNegTextWhenThereIsOne) {
  m_spell.m_col56[0] = 6;
  m_spell.m_col83[0] = 29;
  m_spell.m_effectMiscValue[0] = 0;
  // -6 plus the one-sided die is -5. The _NEG text carries the sign in its words, so it is given 5
  // without a minus.
  m_spell.m_col71[0] = -6;  // -5
  EXPECT_EQ(Aura(TOOLTIP_VARIANT_PLAIN), "MOD_STAT_NEG 5 Strength");
  m_spell.m_col71[0] = 4;
  EXPECT_EQ(Aura(TOOLTIP_VARIANT_PLAIN), "MOD_STAT 5 Strength");
  // Without a "_NEG" text the value stays negative.
  m_spell.m_col83[0] = 31;
  // kTooltipSpellStrings has no _NEG string for kind 31, so the plain text is used with -5. The
  // _GEN string is missing too, and there the key itself is returned.
  m_spell.m_col71[0] = -6;
  EXPECT_EQ(Aura(TOOLTIP_VARIANT_PLAIN), "KIND31 -5");
  EXPECT_EQ(Aura(TOOLTIP_VARIANT_GEN), "SPELL_AURA_KIND31_GEN");
}

TEST_F(TooltipSpellTest, PowerRegenBuildsItsKeyFromTheAurasKey) {
  m_spell.m_col56[0] = 6;
  m_spell.m_col83[0] = 85;
  // Misc value 0 extends the aura's key with _MANA_POINTS. The unextended key has a string as
  // well, "POWER_REGEN %s", so using it by mistake would be visible. The general variant gives the
  // same sentence.
  m_spell.m_effectMiscValue[0] = 0;
  EXPECT_EQ(Aura(TOOLTIP_VARIANT_PLAIN), "REGEN_MANA 5");
  EXPECT_EQ(Aura(TOOLTIP_VARIANT_GEN), "REGEN_MANA 5");
  // A power without a points key has no sentence.
  m_spell.m_effectMiscValue[0] = 7;
  EXPECT_EQ(Aura(TOOLTIP_VARIANT_PLAIN), "");
}

TEST_F(TooltipSpellTest, TargetsNameTheirKindAndArea) {
  char text[512];
  m_spell.m_col9 = 1;   // self
  m_spell.m_col32 = 1;  // range 0: self needs no words
  TooltipDescribeSpellTargets(text, sizeof(text), &m_spell, 0);
  EXPECT_STREQ(text, "");
  // Range row 2 reaches 30 yards, and then even a spell on oneself names its target.
  m_spell.m_col32 = 2;
  TooltipDescribeSpellTargets(text, sizeof(text), &m_spell, 0);
  EXPECT_STREQ(text, "TARGET Self");
  m_spell.m_col9 = 0;
  m_spell.m_col74[0] = 25;  // a friend
  // A chain count of 3 selects the chain template, which takes the target's name and the count.
  m_spell.m_col92[0] = 3;
  TooltipDescribeSpellTargets(text, sizeof(text), &m_spell, 0);
  EXPECT_STREQ(text, "CHAIN Friend 3");
  // The chain count is cleared so that the area template is reached. Radius row 1 is 8 yards,
  // shown as a whole number.
  m_spell.m_col92[0] = 0;
  m_spell.m_col80[0] = 1;
  TooltipDescribeSpellTargets(text, sizeof(text), &m_spell, 0);
  EXPECT_STREQ(text, "MULTIPLE Friend 8 LOC");
  // With both target columns 0 the text is empty, although the radius is still set.
  m_spell.m_col74[0] = 0;
  TooltipDescribeSpellTargets(text, sizeof(text), &m_spell, 0);
  EXPECT_STREQ(text, "");  // no target kind at all
}

TEST_F(TooltipSpellTest, EnchantmentEffectsByType) {
  SpellItemEnchantmentRec enchantment = {};
  // Type 2 is damage: 3 and 5 are the lowest and highest amounts in slot 0, and the last column is
  // the school, 2 for Fire.
  enchantment.m_col1[0] = 2;
  enchantment.m_col4[0] = 3;
  enchantment.m_col7[0] = 5;
  enchantment.m_col10[0] = 2;
  char text[512];
  TooltipDescribeEnchantmentEffect(text, sizeof(text), &enchantment, 0, TOOLTIP_VARIANT_PLAIN);
  EXPECT_STREQ(text, "ENCH_DAMAGE 3-5 Fire");
  enchantment.m_col10[0] = 0;
  TooltipDescribeEnchantmentEffect(text, sizeof(text), &enchantment, 0, TOOLTIP_VARIANT_PLAIN);
  EXPECT_STREQ(text, "ENCH_DAMAGE_NOSCHOOL 3-5");
  TooltipDescribeEnchantmentEffect(text, sizeof(text), &enchantment, 0, TOOLTIP_VARIANT_GEN);
  EXPECT_STREQ(text, "");
  // A type without a sentence gives a fixed message, while type 0 means no effect and gives
  // nothing.
  enchantment.m_col1[0] = 9;
  TooltipDescribeEnchantmentEffect(text, sizeof(text), &enchantment, 0, TOOLTIP_VARIANT_PLAIN);
  EXPECT_STREQ(text, "Missing tooltip info! Please /bug");
  enchantment.m_col1[0] = 0;
  TooltipDescribeEnchantmentEffect(text, sizeof(text), &enchantment, 0, TOOLTIP_VARIANT_PLAIN);
  EXPECT_STREQ(text, "");
}

TEST_F(TooltipSpellTest, SentencesStayInsideTheirBuffer) {
  m_spell = *g_spellDB.GetRecord(kFire);
  char text[8];
  TooltipDescribeSpellEffect(text, sizeof(text), &m_spell, 0, 1, false, TOOLTIP_VARIANT_PLAIN);
  // Eight bytes hold seven characters and the terminator, so "SCHOOL_DAMAGE 5-7 Fire" is cut after
  // "SCHOOL_".
  EXPECT_STREQ(text, "SCHOOL_");
  // A null buffer of size 0 has to be accepted. The next call has no spell and must clear the text
  // left by the first one.
  TooltipDescribeSpellEffect(nullptr, 0, &m_spell, 0, 1, false, TOOLTIP_VARIANT_PLAIN);
  TooltipDescribeSpellEffect(text, sizeof(text), nullptr, 0, 1, false, TOOLTIP_VARIANT_PLAIN);
  EXPECT_STREQ(text, "");
  // A spell has effect slots 0 to 2, so 3 is the first index out of range.
  TooltipDescribeSpellAura(text, sizeof(text), &m_spell, 3, 1, false, TOOLTIP_VARIANT_PLAIN);
  EXPECT_STREQ(text, "");
}

TEST_F(TooltipSpellTest, DescriptionsAreCutToTheirBufferAndKeepUnknownTokens) {
  SpellRec spell = {};
  const char* description = "Hurls a bolt for $q damage.";
  const char* aura = "";
  // Fills the whole of both text arrays, so the result does not depend on which language column is
  // read.
  for (const char*& column : spell.m_col129) column = description;
  for (const char*& column : spell.m_col138) column = aura;
  char text[16];
  EXPECT_FALSE(ParseSpellDescription(&spell, text, sizeof(text), false, 0, true, 1, true));
  // Sixteen bytes leave room for fifteen characters, so the cut falls before the $q token is
  // reached.
  EXPECT_STREQ(text, "Hurls a bolt fo");
  description = "Plain.";
  // The columns hold the old pointer, not a reference to description, so they have to be set again
  // after it changes.
  for (const char*& column : spell.m_col129) column = description;
  EXPECT_TRUE(ParseSpellDescription(&spell, text, sizeof(text), false, 0, false, 1, false));
  EXPECT_STREQ(text, "Plain.");
}

}  // namespace
