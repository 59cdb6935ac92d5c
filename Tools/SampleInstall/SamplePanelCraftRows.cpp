// The trade-skill window's rows: the profession, its recipes and their groups.
#include "SamplePanelRows.h"

#include "SampleCraft.h"
#include "SampleSpells.h"

namespace {

std::string Id(uint32_t id) { return std::to_string(id); }

// Fills columns first to first + 7, replacing what they held: a name at 111 takes 111 to 118, so
// no other value of the row may sit there.
void Loc(SampleRow& row, int first, const std::string& text) {
  for (int i = 0; i < 8; ++i) row[first + i] = text;
}

// A recipe: the recipe attribute (0x20), effect 24 (create item) making one of
// item, its reagents (item, count), its icon.
SampleRow Recipe(uint32_t spell, uint32_t item, std::vector<std::pair<uint32_t, uint32_t>> reagents, uint32_t icon,
                 const std::string& name) {
  // Values are stored as decimal text, so the attribute 0x20 is written "32". Column 95 belongs to
  // the effect in column 56.
  SampleRow row = {{0, Id(spell)}, {5, "32"}, {54, "-1"}, {56, "24"}, {95, Id(item)}, {108, Id(icon)}};
  // Reagent items start at column 38 and their counts at 46, so eight fit; a ninth item would
  // overwrite the first count. The brass ring puts the bar in 38 with "1" in 46, and the cloth in
  // 39 with "1" in 47.
  for (size_t i = 0; i < reagents.size(); ++i) {
    row[int(38 + i)] = Id(reagents[i].first);
    row[int(46 + i)] = Id(reagents[i].second);
  }
  Loc(row, 111, name);
  return row;
}

std::vector<SampleRow> Spells() {
  // Unlike the recipes, this row has no recipe attribute, created item or reagents.
  SampleRow profession = {
      {0, Id(SAMPLE_CRAFT_SPELL_PROFESSION)}, {54, "-1"}, {56, "47"}, {108, Id(SAMPLE_SPELL_ICON_PROFESSION)}};
  Loc(profession, 111, SAMPLE_CRAFT_PROFESSION_NAME);
  return {
      profession,
      Recipe(SAMPLE_CRAFT_SPELL_RING, SAMPLE_CRAFT_ITEM_RING, {{SAMPLE_CRAFT_ITEM_BAR, 2}}, SAMPLE_SPELL_ICON_RING,
             "Copper Ring"),
      Recipe(SAMPLE_CRAFT_SPELL_BRASS_RING, SAMPLE_CRAFT_ITEM_BRASS_RING,
             {{SAMPLE_CRAFT_ITEM_BAR, 1}, {SAMPLE_CRAFT_ITEM_CLOTH, 1}}, SAMPLE_SPELL_ICON_BRASS_RING, "Brass Ring"),
      Recipe(SAMPLE_CRAFT_SPELL_POTION, SAMPLE_CRAFT_ITEM_POTION, {{SAMPLE_CRAFT_ITEM_CLOTH, 2}},
             SAMPLE_SPELL_ICON_POTION, "Minor Potion")};
}

// The profession and its recipes on the line for every offered race and class, with
// trivial ranks (upper 50, lower 25) that keep them optimal at the player's skill.
std::vector<SampleRow> Abilities() {
  std::vector<SampleRow> rows;
  // This list is kept by hand beside Spells: a recipe added there needs its id here too, or no row
  // ties it to the profession's line.
  const uint32_t spells[] = {SAMPLE_CRAFT_SPELL_PROFESSION, SAMPLE_CRAFT_SPELL_RING, SAMPLE_CRAFT_SPELL_BRASS_RING,
                             SAMPLE_CRAFT_SPELL_POTION};
  // The spell id doubles as the row's own id, so a spell may be listed only once.
  for (uint32_t spell : spells)
    rows.push_back({{0, Id(spell)},
                    {1, Id(SAMPLE_CRAFT_SKILL_LINE)},
                    {2, Id(spell)},
                    {3, Id(SAMPLE_OFFERED_RACES_MASK)},
                    {4, Id(SAMPLE_OFFERED_CLASSES_MASK)},
                    {10, "50"},
                    {11, "25"}});
  return rows;
}

}  // namespace

std::vector<SampleRow> SamplePanelCraftRows(const std::string& table) {
  if (table == "Spell") return Spells();
  if (table == "SkillLineAbility") return Abilities();
  if (table == "SkillLine") {
    SampleRow row = {{0, Id(SAMPLE_CRAFT_SKILL_LINE)}, {2, "0"}};
    Loc(row, 3, SAMPLE_CRAFT_PROFESSION_NAME);
    return {row};
  }
  if (table == "SkillRaceClassInfo")
    return {{{0, Id(SAMPLE_CRAFT_SKILL_RACE_CLASS)},
             {1, Id(SAMPLE_CRAFT_SKILL_LINE)},
             {2, Id(SAMPLE_OFFERED_RACES_MASK)},
             {3, Id(SAMPLE_OFFERED_CLASSES_MASK)}}};
  // Columns 0 and 1 together identify a group, here (0, 0) and (4, 1). Each name is written twice,
  // to columns 10 to 17 and 19 to 26; column 18 stays unset.
  if (table == "ItemSubClass") {
    SampleRow consumable = {{0, "0"}, {1, "0"}, {4, "0"}};
    Loc(consumable, 10, "Consumable");
    Loc(consumable, 19, "Consumable");
    SampleRow jewelry = {{0, "4"}, {1, "1"}, {4, "0"}};
    Loc(jewelry, 10, "Jewelry");
    Loc(jewelry, 19, "Jewelry");
    return {consumable, jewelry};
  }
  return {};
}
