// The skill, talent, pet and stable windows' rows: two skill categories with a skill
// each (one raised with free points, one bought by tiers), one talent tab of the
// player's class with three talents (one needing another), the talents' and the
// pet's spells, the pet's family with two food types, the loyalty levels, the
// personality of the happiness levels and the stable's slot prices. Loyalty levels,
// food types, the fallback personality and slot prices are numbered by what they
// stand for (1, 2, 3), as the windows look them up.
#include "SamplePanelRows.h"

#include <string>

#include "SampleSpells.h"
#include "SampleUnits.h"

namespace {

enum : uint32_t {
  SKILLS_CATEGORY_WEAPONS = 6701,
  SKILLS_CATEGORY_SECONDARY = 6702,
  SKILLS_LINE_SWORDS = 6710,
  SKILLS_LINE_FIRST_AID = 6711,
  SKILLS_INFO_SWORDS = 6715,
  SKILLS_INFO_FIRST_AID = 6716,
  SKILLS_COSTS = 6790,
  SKILLS_TIERS = 6795,
  SKILLS_COST_ROWS = 40,  // ranks 1..40 of the cost group, ids 6750..6789
  TALENT_TAB = 6720,
  TALENT_MIGHT = 6721,
  TALENT_GUARD = 6722,
  TALENT_FURY = 6723,
  SPELL_MIGHT_1 = 6731,
  SPELL_GUARD = 6734,
  SPELL_FURY_1 = 6735,
  SPELL_GUARD_2 = 6737,
  SPELL_PET_BITE = 6740,
  SPELL_PET_GROWL = 6741,
  PET_FAMILY = 6770,
};

std::string Id(uint32_t id) { return std::to_string(id); }

void Loc(SampleRow& row, int first, const std::string& text) {
  for (int i = 0; i < 8; ++i) row[first + i] = text;
}

SampleRow Named(SampleRow row, int first, const std::string& text) {
  Loc(row, first, text);
  return row;
}

// A spell with its name, rank and (for the talents' tooltips) its description.
SampleRow SpellRow(uint32_t id, uint32_t icon, const std::string& name, const std::string& rank,
                   const std::string& description = "") {
  SampleRow row = {{0, Id(id)}, {54, "-1"}, {108, Id(icon)}};
  Loc(row, 111, name);
  Loc(row, 120, rank);
  if (!description.empty()) Loc(row, 129, description);
  return row;
}

std::vector<SampleRow> Spells() {
  const uint32_t might = SAMPLE_SPELL_ICON_MIGHT, fury = SAMPLE_SPELL_ICON_FURY, guard = SAMPLE_SPELL_ICON_GUARD;
  return {SpellRow(SPELL_MIGHT_1, might, "Sample Might", "Rank 1", "Strikes a little harder."),
          SpellRow(SPELL_MIGHT_1 + 1, might, "Sample Might", "Rank 2", "Strikes harder."),
          SpellRow(SPELL_MIGHT_1 + 2, might, "Sample Might", "Rank 3", "Strikes much harder."),
          SpellRow(SPELL_GUARD, guard, "Sample Guard", "Rank 1", "Blocks a little more often."),
          SpellRow(SPELL_GUARD_2, guard, "Sample Guard", "Rank 2", "Blocks more often."),
          SpellRow(SPELL_FURY_1, fury, "Sample Fury", "Rank 1", "Attacks a little faster."),
          SpellRow(SPELL_FURY_1 + 1, fury, "Sample Fury", "Rank 2", "Attacks faster."),
          SpellRow(SPELL_PET_BITE, SAMPLE_SPELL_ICON_BITE, "Sample Bite", "Rank 1"),
          SpellRow(SPELL_PET_GROWL, SAMPLE_SPELL_ICON_GROWL, "Sample Growl", "")};
}

// id, tab, tier, column, the rank spells, a prerequisite and its rank index. The
// first tier's five ranks fill the five points the second tier asks of the tab.
std::vector<SampleRow> Talents() {
  return {{{0, Id(TALENT_MIGHT)},
           {1, Id(TALENT_TAB)},
           {4, Id(SPELL_MIGHT_1)},
           {5, Id(SPELL_MIGHT_1 + 1)},
           {6, Id(SPELL_MIGHT_1 + 2)}},
          {{0, Id(TALENT_GUARD)}, {1, Id(TALENT_TAB)}, {3, "1"}, {4, Id(SPELL_GUARD)}, {5, Id(SPELL_GUARD_2)}},
          {{0, Id(TALENT_FURY)},
           {1, Id(TALENT_TAB)},
           {2, "1"},
           {4, Id(SPELL_FURY_1)},
           {5, Id(SPELL_FURY_1 + 1)},
           {13, Id(TALENT_MIGHT)},
           {16, "0"}}};
}

std::vector<SampleRow> SkillCosts() {
  std::vector<SampleRow> rows;
  for (uint32_t rank = 1; rank <= SKILLS_COST_ROWS; ++rank)
    rows.push_back({{0, Id(6749 + rank)}, {1, Id(SKILLS_COSTS)}, {2, "1"}, {3, "1"}, {4, "1"}});
  return rows;
}

}  // namespace

std::vector<SampleRow> SamplePanelSkillsPetsRows(const std::string& table) {
  if (table == "SkillLineCategory")
    return {Named({{0, Id(SKILLS_CATEGORY_WEAPONS)}, {10, "-2"}}, 1, "Weapon Skills"),
            Named({{0, Id(SKILLS_CATEGORY_SECONDARY)}, {10, "-1"}}, 1, "Secondary Skills")};
  if (table == "SkillLine")
    return {Named(Named({{0, Id(SKILLS_LINE_SWORDS)}, {1, Id(SKILLS_CATEGORY_WEAPONS)}, {2, Id(SKILLS_COSTS)}}, 3,
                        "Swords"),
                  12, "Fighting with swords."),
            Named({{0, Id(SKILLS_LINE_FIRST_AID)}, {1, Id(SKILLS_CATEGORY_SECONDARY)}, {2, Id(SKILLS_COSTS)}}, 3,
                  "First Aid")};
  // id, skill line, race mask, class mask, flags (0x1 listed, 0x8 tiers, 0x20
  // abandonable), minimum level, tier, cost column.
  if (table == "SkillRaceClassInfo")
    return {{{0, Id(SKILLS_INFO_SWORDS)},
             {1, Id(SKILLS_LINE_SWORDS)},
             {2, Id(SAMPLE_OFFERED_RACES_MASK)},
             {3, Id(SAMPLE_OFFERED_CLASSES_MASK)},
             {4, Id(0x1)}},
            {{0, Id(SKILLS_INFO_FIRST_AID)},
             {1, Id(SKILLS_LINE_FIRST_AID)},
             {4, Id(0x1 | 0x8 | 0x20)},
             {6, Id(SKILLS_TIERS)}}};
  if (table == "SkillCostsData") return SkillCosts();
  if (table == "SkillTiers") return {{{0, Id(SKILLS_TIERS)}, {1, "1"}, {2, "2"}, {17, "75"}, {18, "150"}}};
  if (table == "TalentTab") {
    SampleRow tab = {{0, Id(TALENT_TAB)},
                     {10, Id(SAMPLE_SPELL_ICON_MIGHT)},
                     {12, Id(SAMPLE_OFFERED_CLASSES_MASK)},
                     {14, "SampleTalents"}};
    Loc(tab, 1, "Sample Arms");
    return {tab};
  }
  if (table == "Talent") return Talents();
  if (table == "Spell") return Spells();
  if (table == "CreatureFamily") {
    SampleRow family = {
        {0, Id(PET_FAMILY)}, {7, "3"}, {17, std::string("Interface\\Icons\\") + SAMPLE_ITEM_ICON_BREAD}};
    Loc(family, 8, "Sample Wolf");
    return {family};
  }
  // The creature types a unit's tooltip names (the boar is a beast).
  if (table == "CreatureType") {
    std::vector<SampleRow> types;
    const char* const kNames[] = {"Beast",  "Dragonkin", "Demon",   "Elemental",  "Giant",
                                  "Undead", "Humanoid",  "Critter", "Mechanical", "Not specified"};
    for (uint32_t i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i)
      types.push_back(Named({{0, Id(i + 1)}}, 1, kNames[i]));
    return types;
  }
  if (table == "ItemPetFood") return {Named({{0, "1"}}, 1, "Meat"), Named({{0, "2"}}, 1, "Fish")};
  if (table == "PetLoyalty")
    return {Named({{0, "1"}}, 1, "Rebellious"), Named({{0, "2"}}, 1, "Unruly"), Named({{0, "3"}}, 1, "Submissive")};
  // Thresholds 100, 200 and 300 of happiness; the damage and loyalty rates of each level.
  if (table == "PetPersonality")
    return {Named({{0, "1"},
                   {10, "100"},
                   {11, "200"},
                   {12, "300"},
                   {13, "0.75"},
                   {14, "1.0"},
                   {15, "1.25"},
                   {16, "-1.0"},
                   {17, "0.5"},
                   {18, "1.0"}},
                  1, "Sample")};
  if (table == "StableSlotPrices") return {{{0, "1"}, {1, "500"}}, {{0, "2"}, {1, "1000"}}};
  return {};
}
