#include "SampleSpellTables.h"

#include <string>

#include "SampleSpells.h"
#include "SampleVisuals.h"

namespace {

std::string Id(uint32_t id) { return std::to_string(id); }

// The same text in all eight locale slots from first on.
void Loc(SampleRow& row, int first, const std::string& text) {
  for (int i = 0; i < 8; ++i) row[first + i] = text;
}

}  // namespace

// Category, cast-time row, category cooldown, level 1, duration row, range row, no
// equipped item (class -1), effect 2 (school damage) of base points + one die of one
// side at an enemy (implicit target 6).
SampleRow SampleBoltCastRow(uint32_t spell, uint32_t school, uint32_t icon) {
  return {{0, Id(spell)},
          {1, Id(school)},
          {2, Id(SAMPLE_SPELL_CATEGORY_BOLT)},
          {14, Id(SAMPLE_SPELL_CAST_TIMES_BOLT)},
          {16, Id(SAMPLE_SPELL_BOLT_COOLDOWN_MS)},
          {24, "1"},
          {26, Id(SAMPLE_SPELL_DURATION_BOLT)},
          {32, Id(SAMPLE_SPELL_RANGE_BOLT)},
          {54, "-1"},
          {56, "2"},
          {59, "1"},
          {62, "1"},
          {71, Id(SAMPLE_SPELL_BOLT_DAMAGE - 1u)},
          {74, "6"},
          {108, Id(icon)}};
}

// The bolt: cast by its own rules, with the missile's speed, the visual and the name.
std::vector<SampleRow> SampleCombatSpell() {
  SampleRow bolt = SampleBoltCastRow(SAMPLE_SPELL_BOLT, SAMPLE_SPELL_BOLT_SCHOOL, SAMPLE_SPELL_ICON_BOLT);
  bolt[33] = std::to_string(SAMPLE_SPELL_BOLT_SPEED);
  bolt[107] = Id(SAMPLE_SPELL_VISUAL_BOLT);
  Loc(bolt, 111, SAMPLE_SPELL_BOLT_NAME);
  // The description the sample sword's tooltip shows for its spell; its token shows
  // the first effect's points.
  Loc(bolt, 129, "Hurls a bolt of fire at the enemy for $s1 damage.");
  return {bolt};
}

// The spells' icons, textures of the interface archive: the bolt's, then one for
// each other spell.
std::vector<SampleRow> SampleSpellIcon() {
  const std::string folder = "Interface\\Icons\\";
  std::vector<SampleRow> rows = {{{0, Id(SAMPLE_SPELL_ICON_BOLT)}, {1, folder + SAMPLE_SPELL_ICON_BOLT_NAME}}};
  for (uint32_t icon = SAMPLE_SPELL_ICON_BOLT + 1u; icon <= SAMPLE_SPELL_ICONS; ++icon)
    rows.push_back({{0, Id(icon)}, {1, folder + SAMPLE_SPELL_ICON_PREFIX + Id(icon)}});
  return rows;
}

// id, base, per level, minimum (ms): the same time at every level.
std::vector<SampleRow> SampleSpellCastTimes() {
  const std::string ms = Id(SAMPLE_SPELL_BOLT_CAST_MS);
  return {{{0, Id(SAMPLE_SPELL_CAST_TIMES_BOLT)}, {1, ms}, {2, "0"}, {3, ms}}};
}

// id, minimum and maximum range (yards), flags 0 (not melee), the names.
std::vector<SampleRow> SampleSpellRange() {
  SampleRow row = {{0, Id(SAMPLE_SPELL_RANGE_BOLT)},
                   {1, std::to_string(SAMPLE_SPELL_BOLT_RANGE_MIN)},
                   {2, std::to_string(SAMPLE_SPELL_BOLT_RANGE_MAX)},
                   {3, "0"}};
  Loc(row, 4, "Medium Range");
  Loc(row, 13, "Medium");
  return {row};
}

// The bolt's effect is over at once: base, per level and maximum 0.
std::vector<SampleRow> SampleSpellDuration() {
  return {{{0, Id(SAMPLE_SPELL_DURATION_BOLT)}, {1, "0"}, {2, "0"}, {3, "0"}}};
}

// Its own category: no weapon-delay scaling, not shared by all spells.
std::vector<SampleRow> SampleSpellCategory() { return {{{0, Id(SAMPLE_SPELL_CATEGORY_BOLT)}, {1, "0"}}}; }

// The fire skill line, without a cost group.
std::vector<SampleRow> SampleSkillLine() {
  SampleRow row = {{0, Id(SAMPLE_SKILL_LINE_FIRE)}, {2, "0"}};
  Loc(row, 3, "Fire");
  return {row};
}

// The bolt on the fire line for every offered race and class (masks not inverted).
std::vector<SampleRow> SampleSkillLineAbility() {
  return {{{0, Id(SAMPLE_SKILL_LINE_ABILITY_BOLT)},
           {1, Id(SAMPLE_SKILL_LINE_FIRE)},
           {2, Id(SAMPLE_SPELL_BOLT)},
           {3, Id(SAMPLE_OFFERED_RACES_MASK)},
           {4, Id(SAMPLE_OFFERED_CLASSES_MASK)}}};
}

// The fire line is every offered race and class's (no tiers, cost column 0).
std::vector<SampleRow> SampleSkillRaceClassInfo() {
  return {{{0, Id(SAMPLE_SKILL_RACE_CLASS_FIRE)},
           {1, Id(SAMPLE_SKILL_LINE_FIRE)},
           {2, Id(SAMPLE_OFFERED_RACES_MASK)},
           {3, Id(SAMPLE_OFFERED_CLASSES_MASK)}}};
}
