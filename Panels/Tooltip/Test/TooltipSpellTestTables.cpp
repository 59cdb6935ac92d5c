/*
 * Supplies the client tables and global strings that the spell, aura and talent tooltip tests
 * compare against. Each row is a map from column number to value plus a map of texts; a writer
 * collects the rows and Load fills the global table from it. Rows refer to one another by id, so a
 * talent leads to its rank spells and a spell to its cast time, range and radius rows. The tables
 * are loaded once per process, but the strings belong to an interpreter and must be run in each
 * new one.
 */
#include "TooltipSpellTestTables.h"

#include <map>
#include <string>

#include "DBClient.h"
#include "TableRows.h"

namespace {

using tablerows::FloatBits;
using tablerows::Load;
using tablerows::Row;

}  // namespace

// The text of a key: the key's words followed by the conversions its arguments need.
const char* const kTooltipSpellStrings = R"(
function GetText(token, sex, count) return getglobal(token) end
SPELL_SCHOOL2_NAME = "Fire"
SPELL_EFFECT_SCHOOL_DAMAGE = "SCHOOL_DAMAGE %s %s"
SPELL_EFFECT_SCHOOL_DAMAGE_NOSCHOOL = "SCHOOL_DAMAGE_NOSCHOOL %s"
SPELL_EFFECT_SCHOOL_DAMAGE_NOSCHOOL_ADD = "SCHOOL_DAMAGE_NOSCHOOL_ADD %s"
SPELL_EFFECT_HEAL = "HEAL %s"
SPELL_EFFECT_TRIGGER_MISSILE = "TRIGGER %s"
SPELL_EFFECT_INSTAKILL = "INSTAKILL %n %s"
SPELL_AURA_MOD_STAT = "MOD_STAT %s %s"
SPELL_AURA_MOD_STAT_NEG = "MOD_STAT_NEG %s %s"
SPELL_STAT0_NAME = "Strength"
SPELL_AURA_KIND31 = "KIND31 %s"
SPELL_AURA_MOD_POWER_REGEN = "POWER_REGEN %s"
SPELL_AURA_MOD_POWER_REGEN_MANA_POINTS = "REGEN_MANA %s"
SPELL_TARGET_TYPE0_DESC = "Self"
SPELL_TARGET_TYPE1_DESC = "Friend"
SPELL_TARGET_TEMPLATE = "TARGET %s"
SPELL_TARGET_CHAIN_TEMPLATE = "CHAIN %s %d"
SPELL_TARGET_MULTIPLE_TEMPLATE = "MULTIPLE %s %d %s"
SPELL_TARGET_CENTER_LOC = "LOC"
ITEM_ENCHANTMENT_DAMAGE = "ENCH_DAMAGE %s %s"
ITEM_ENCHANTMENT_DAMAGE_NOSCHOOL = "ENCH_DAMAGE_NOSCHOOL %s"
SPELL_CAST_TIME_SEC = "%.1f sec cast"
SPELL_CAST_TIME_MIN = "%.1f min cast"
SPELL_CAST_TIME_INSTANT = "Instant"
SPELL_RECAST_TIME_SEC = "%.0f sec cooldown"
SPELL_RECAST_TIME_MIN = "%.0f min cooldown"
SPELL_RANGE = "%s yd range"
RAGE_COST = "%d Rage"
SPELL_REAGENTS = "Reagents: "
TOOLTIP_TALENT_RANK = "Rank %d/%d"
TOOLTIP_TALENT_PREREQ = "Requires %d point in %s"
TOOLTIP_TALENT_TIER_POINTS = "Requires %d points in %s"
TOOLTIP_TALENT_LEARN = "Click to learn"
ITEM_COOLDOWN_TIME = "Cooldown remaining: %d min"
ITEM_COOLDOWN_TIME_SEC = "Cooldown remaining: %d sec"
)";

namespace {

// Aura kinds whose rows carry these internal names; every other kind 1-88 is
// named "SPELL_AURA_KIND<n>".
std::string AuraKey(int32_t kind) {
  // These two kinds need real names because their strings are looked up with endings added to the
  // key: _NEG for 29 and _MANA_POINTS for 85.
  if (kind == 29) return "SPELL_AURA_MOD_STAT";
  if (kind == 85) return "SPELL_AURA_MOD_POWER_REGEN";
  return "SPELL_AURA_KIND" + std::to_string(kind);
}

// A spell of effect points 5 (base 4, one die of one side) unless given.
void LoadTables() {
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  // Column 56, the effect kind, stays 0 for the tests to set. Base 4 in column 71 plus one die
  // (62) of one side (59) gives 5.
  Row(spells, {{0, kEffectProbe}, {62, 1}, {59, 1}, {71, 4}}, {{111, "Probe"}});
  Row(spells, {{0, kTriggered}}, {{111, "Spark"}, {129, "Sparks fly."}});
  Row(spells, {{0, kRanged}, {5, 1 << 1}, {56, 2}, {62, 1}, {59, 1}, {71, 4}}, {{111, "Shot"}});
  // Three sides widen the amount to 5-7. Columns 14 and 32 are row ids in the cast time and range
  // tables, not times or distances.
  Row(spells, {{0, kFire}, {1, 2}, {14, 1}, {32, 2}, {56, 2}, {62, 1}, {59, 3}, {71, 4}}, {{111, "Flame"}});
  // A recast may stand in either of two columns, in milliseconds: 16 here with 300000 (5 min), and
  // 15 in the passive spell below with 30000 (30 s).
  Row(spells, {{0, kLongCast}, {14, 2}, {16, 300000}}, {{111, "Ritual"}});
  Row(spells, {{0, kPassive}, {5, 1 << 6}, {14, 1}, {15, 30000}}, {{111, "Toughness"}});
  // Power kind 1 is rage, whose cost is stored in tenths: 150 is shown as 15.
  Row(spells, {{0, kRage}, {27, 1}, {28, 150}}, {{111, "Strike"}});
  // Reagent ids start at column 38 and their counts at 46, paired by position: item 50 with 1,
  // item 51 with 2.
  Row(spells, {{0, kReagents}, {38, 50}, {39, 51}, {46, 1}, {47, 2}}, {{111, "Conjure"}});
  Load(&g_spellDB, spells);
  dbtest::KdbcWriter auras(SpellAuraNamesRec::kColumnKinds);
  // Ids 0 and 89 are left without a row on purpose; the test over all aura kinds expects them to
  // give no text.
  for (int32_t kind = 1; kind <= 88; ++kind) Row(auras, {{0, kind}}, {{2, AuraKey(kind)}});
  Load(&g_spellAuraNamesDB, auras);
  dbtest::KdbcWriter ranges(SpellRangeRec::kColumnKinds);
  // Every distance in this row is 0. The target test uses it for a spell on oneself that needs no
  // words.
  Row(ranges, {{0, 1}});
  // The writer takes 32-bit integers, so a real number is passed as its bit pattern.
  Row(ranges, {{0, 2}, {2, FloatBits(30.0f)}});
  Load(&g_spellRangeDB, ranges);
  dbtest::KdbcWriter talents(TalentRec::kColumnKinds);
  // Columns 4 to 8 are the spells of ranks 1 to 5, and their number is the 5 in "Rank 0/5". Column
  // 2 is the tier and 13 the talent required first.
  Row(talents, {{0, kTalent},
                {1, kTalentTab},
                {2, 1},
                {4, kTriggered},
                {5, kRanged},
                {6, kFire},
                {7, kLongCast},
                {8, kPassive},
                {13, kPrerequisite}});
  Row(talents, {{0, kPrerequisite}, {1, kTalentTab}, {4, kRage}});
  Row(talents, {{0, kTaught}, {1, kTalentTab}, {4, kFire}, {19, 1}});
  Load(&g_talentDB, talents);
  dbtest::KdbcWriter tabs(TalentTabRec::kColumnKinds);
  std::map<size_t, std::string> tabName;
  // The name is put in all eight columns, so it is found whichever language is read.
  for (size_t c = 1; c <= 8; ++c) tabName[c] = "Fire Tab";
  Row(tabs, {{0, kTalentTab}}, tabName);
  Load(&g_talentTabDB, tabs);
  dbtest::KdbcWriter castTimes(SpellCastTimesRec::kColumnKinds);
  // Columns 1 and 3 hold the same time, so the text is the same whichever of them is used.
  Row(castTimes, {{0, 1}, {1, 1500}, {3, 1500}});
  Row(castTimes, {{0, 2}, {1, 90000}, {3, 90000}});
  Load(&g_spellCastTimesDB, castTimes);
  dbtest::KdbcWriter radii(SpellRadiusRec::kColumnKinds);
  Row(radii, {{0, 1}, {1, FloatBits(8.0f)}});
  Load(&g_spellRadiusDB, radii);
}

}  // namespace

void TooltipSpellTestLoadTables() {
  // The spell table stands for the whole set: once it is loaded nothing here is written again, and
  // a new table in LoadTables needs no check of its own.
  if (!g_spellDB.IsLoaded()) LoadTables();
}
