/*
 * Checks what the spell code answers for power cost, cast time, duration, range and effect points,
 * with and without server modifiers, and the name lookup and usability predicates. Modifiers reach
 * the code as messages, built by SetModifier and handed to the real handler. They are shared by
 * the whole process, so the fixture clears them around each test. No test creates a player, so the
 * expected numbers come from the table rows and the modifiers alone.
 */
#include <gtest/gtest.h>

#include <climits>

#include "DBClient.h"
#include "SpellTestClock.h"
#include "SpellTestTables.h"
#include "SpellUnitHooks.h"
#include "SpellValues.h"

namespace {

class SpellValuesTest : public ::testing::Test {
protected:
  void SetUp() override {
    SpellTestLoadTables();
    // A modifier left over from another test, such as -100 % cost, would turn the costs expected
    // here into 0.
    SpellModifiersClear();
  }
  void TearDown() override { SpellModifiersClear(); }

  // The body is the same for both kinds of message, a bit, a kind and a 32-bit value; the opcode
  // alone tells percent from flat. The bit selects the spells touched: bit 0 reaches TEST_BOLT,
  // bit 1 does not.
  static void SetModifier(bool percent, uint8_t bit, uint8_t kind, int32_t value) {
    SpellTestDispatch(SpellOnSetSpellModifier, percent ? SMSG_SET_PCT_SPELL_MODIFIER : SMSG_SET_FLAT_SPELL_MODIFIER, 0,
                      [&](CDataStore& m) { m.Put8(bit).Put8(kind).Put32(value); });
  }
  static const SpellRec* Bolt() { return g_spellDB.GetRecord(TEST_BOLT); }
};

TEST_F(SpellValuesTest, PercentModifierOfMinus100OrLessMakesEveryValueZero) {
  for (int32_t percent : {-100, -150}) {
    // At -150 the multiplier is held at 0; 1 - 1.5 would give -0.5 and a negative cost.
    SetModifier(true, 0, SPELLMOD_COST, percent);
    // Start values that differ from the expected 0, so the checks below also prove that both
    // outputs were written.
    int32_t flat = -1;
    float multiplier = -1.0f;
    EXPECT_TRUE(SpellGetModifiers(Bolt(), SPELLMOD_COST, &flat, &multiplier));
    EXPECT_EQ(flat, 0);
    EXPECT_EQ(multiplier, 0.0f);
    EXPECT_EQ(SpellGetPowerCost(TEST_BOLT, false), 0) << percent;
    // The pet's cost takes no modifiers.
    EXPECT_EQ(SpellGetPowerCost(TEST_BOLT, true), 55);
  }
}

TEST_F(SpellValuesTest, ModifiedValuesRoundHalfToEven) {
  // 55 × 1.1 lies halfway between 60 and 61; rounding half up would give 61.
  SetModifier(true, 0, SPELLMOD_COST, 10);
  EXPECT_EQ(SpellGetPowerCost(TEST_BOLT, false), 60);  // 60.5
  // The flat part is added before the percentage: (55 + 1) × 1.1 = 61.6.
  SetModifier(false, 0, SPELLMOD_COST, 1);
  EXPECT_EQ(SpellGetPowerCost(TEST_BOLT, false), 62);  // 61.6
  float range = 10.0f;
  // A float value keeps its fraction: 10 × 1.25 stays 12.5.
  SetModifier(true, 0, SPELLMOD_RANGE, 25);
  SpellApplyModifierFloat(Bolt(), &range, SPELLMOD_RANGE);
  EXPECT_FLOAT_EQ(range, 12.5f);
}

TEST_F(SpellValuesTest, SameModifierMessageTwiceKeepsOneValue) {
  // A repeated message replaces the stored value: 1500 - 200 = 1300, where adding up would give
  // 1100.
  SetModifier(false, 0, SPELLMOD_CAST_TIME, -200);
  SetModifier(false, 0, SPELLMOD_CAST_TIME, -200);
  EXPECT_EQ(SpellGetCastTime(TEST_BOLT, false), 1300);
  // Other bits and other kinds leave the spell alone; bad bits and kinds are ignored.
  SetModifier(false, 1, SPELLMOD_COST, 100);
  SetModifier(false, 32, SPELLMOD_COST, 100);
  SetModifier(false, 0, 19, 100);
  // The cast time modifier on bit 0 is still set, but being of another kind it leaves the cost at
  // 55.
  EXPECT_EQ(SpellGetPowerCost(TEST_BOLT, false), 55);
}

TEST_F(SpellValuesTest, HugeServerModifiersSaturate) {
  // 55 + INT32_MAX does not fit an int32_t; the cost stops at the limit instead of wrapping to a
  // negative number.
  SetModifier(false, 0, SPELLMOD_COST, INT32_MAX);
  EXPECT_EQ(SpellGetPowerCost(TEST_BOLT, false), INT32_MAX);
  // 55 + INT32_MIN is -2147483593, which would fit; the float nearest to it is -2147483648, the
  // value expected here.
  SetModifier(false, 0, SPELLMOD_COST, INT32_MIN);
  EXPECT_EQ(SpellGetPowerCost(TEST_BOLT, false), INT32_MIN);
}

TEST_F(SpellValuesTest, EffectPointsGrowByTheEffectsRounding) {
  int32_t low = 0, high = 0;
  // Damage: 0.5 a level at level 3 is 1 for the minimum (truncated), 2 for the maximum.
  SpellGetEffectPointsRange(Bolt(), 0, &low, &high, 3, false, false);
  // Each sum is base, die roll and growth: the lowest roll of 1d5 gives 12, the highest 17.
  EXPECT_EQ(low, 10 + 1 + 1);
  EXPECT_EQ(high, 10 + 5 + 2);
  // A heal: 1.5 goes to the even neighbour for both.
  SpellGetEffectPointsRange(Bolt(), 1, &low, &high, 3, false, false);
  EXPECT_EQ(low, 20 + 1 + 2);
  // A 1d1 roll is 1 at both ends, so the minimum and the maximum meet at 23.
  EXPECT_EQ(high, 20 + 1 + 2);
  // Damage modifiers apply to damage effects only.
  SetModifier(false, 0, SPELLMOD_DAMAGE, 10);
  SpellGetEffectPointsRange(Bolt(), 0, &low, &high, 3, false, false);
  EXPECT_EQ(low, 22);
  // The last argument leaves the modifiers out, which brings the minimum back from 22 to 12.
  SpellGetEffectPointsRange(Bolt(), 0, &low, &high, 3, false, true);
  EXPECT_EQ(low, 12);
  SpellGetEffectPointsRange(Bolt(), 1, &low, &high, 3, false, false);
  EXPECT_EQ(low, 23);
}

TEST_F(SpellValuesTest, TableValuesWithoutACaster) {
  EXPECT_EQ(SpellGetCasterLevel(TEST_BOLT, false), 0);
  EXPECT_EQ(SpellGetCastTime(TEST_BOLT, false), 1500);
  EXPECT_EQ(SpellGetDuration(Bolt(), false, false), 1000);
  float low = -1.0f, high = -1.0f;
  SpellGetRange(TEST_BOLT, &low, &high);
  EXPECT_EQ(low, 8.0f);
  EXPECT_EQ(high, 30.0f);
  // Melee range needs the player.
  SpellGetRange(TEST_MELEE, &low, &high);
  // The 30 of the call before must be overwritten, not left standing, when there is no player to
  // measure from.
  EXPECT_EQ(high, 0.0f);
  // A spell the table lacks.
  EXPECT_EQ(SpellGetPowerCost(999, false), -1);
  EXPECT_EQ(SpellGetLevelScaledValue(999, false), -1);
  EXPECT_EQ(SpellGetCastTime(999, false), 0);
  SpellGetRange(999, &low, &high);
  EXPECT_EQ(low, 0.0f);
  EXPECT_EQ(high, 0.0f);
}

TEST_F(SpellValuesTest, NamesDivisorsAndPredicates) {
  // The row's name is "Sample Bolt", so the match ignores case.
  EXPECT_EQ(SpellFindByName("sample BOLT"), int32_t(TEST_BOLT));
  EXPECT_EQ(SpellFindByName("No Such Spell"), -1);
  // Pairs of power type and divisor. Types without a scale of their own, -1 included, answer 1,
  // which leaves a value unchanged.
  const int32_t divisors[][2] = {{0, 1}, {1, 10}, {2, 1}, {3, 1}, {4, 1000}, {-1, 1}};
  for (const auto& d : divisors) EXPECT_EQ(SpellGetPowerDisplayDivisor(d[0]), d[1]) << d[0];
  const SpellRec* breaker = g_spellDB.GetRecord(TEST_STUN_BREAKER);
  EXPECT_TRUE(SpellUsableWhileStunned(breaker));
  EXPECT_FALSE(SpellUsableWhileSilenced(breaker));
  EXPECT_FALSE(SpellUsableWhileStunned(Bolt()));
  EXPECT_FALSE(SpellAppliesAura(Bolt()));
  EXPECT_FALSE(SpellStartsMeleeAttack(Bolt()));
}

// The unit's cast checks name the conditions by number: 0 stunned, 1 silenced, 2
// pacified, 3 fleeing, 4 confused; any other number, or a spell the table lacks, is
// never usable.
TEST_F(SpellValuesTest, TheCastChecksConditionNumbersNameTheirPredicates) {
  // The position in this array is the condition number, so the order must not change.
  bool (*const predicates[])(const SpellRec*) = {SpellUsableWhileStunned, SpellUsableWhileSilenced,
                                                 SpellUsableWhilePacified, SpellUsableWhileFleeing,
                                                 SpellUsableWhileConfused};
  // Fixed answers come first, because the loop below proves only that the two ways agree, which
  // they could also do when both are wrong.
  EXPECT_TRUE(SpellUsableWhile(TEST_STUN_BREAKER, 0));
  EXPECT_FALSE(SpellUsableWhile(TEST_STUN_BREAKER, 1));
  for (uint32_t spell : {uint32_t(TEST_STUN_BREAKER), uint32_t(TEST_BOLT)}) {
    for (uint32_t condition = 0; condition < 5; ++condition)
      EXPECT_EQ(SpellUsableWhile(spell, condition), predicates[condition](g_spellDB.GetRecord(int32_t(spell))))
          << spell << " " << condition;
    // 5 is the first number past the array, so it is checked outside the inner loop.
    EXPECT_FALSE(SpellUsableWhile(spell, 5)) << spell;
  }
  EXPECT_FALSE(SpellUsableWhile(999, 0));
}

TEST_F(SpellValuesTest, ModifierKindOutsideTheTableIsFatal) {
  // Left unset, as the call ends the process before they are read. Kinds run below
  // MAX_SPELL_MODIFIER, so the constant itself is the first bad one. A bad kind in a message is
  // ignored, but one passed by calling code is fatal.
  int32_t flat;
  float multiplier;
  EXPECT_DEATH(SpellGetModifiers(Bolt(), MAX_SPELL_MODIFIER, &flat, &multiplier), "MAX_SPELL_MODIFIER");
}

}  // namespace
