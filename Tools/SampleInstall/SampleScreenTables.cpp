#include "SampleScreenTables.h"

#include <string>

#include "SampleScreens.h"
#include "SampleUnits.h"
#include "SampleVisuals.h"

namespace {

std::string Id(uint32_t id) { return std::to_string(id); }
std::string Real(float value) { return std::to_string(value); }

// The same text in all eight locale slots from first on.
void Loc(SampleRow& row, int first, const std::string& text) {
  for (int i = 0; i < 8; ++i) row[first + i] = text;
}

// The displays the screens name by race and sex are those the race rows give.
static_assert(SAMPLE_SCREEN_DISPLAY_HUMAN_MALE == SAMPLE_CHARACTER_DISPLAY_BASE);
static_assert(SAMPLE_SCREEN_DISPLAY_ORC_FEMALE == SAMPLE_CHARACTER_DISPLAY_BASE + 2 * SAMPLE_SCREEN_RACES - 1);

}  // namespace

// id, multiplier of the experience (column 2), name (column 5 on). Rested has the
// largest, exhausted the smallest multiplier.
std::vector<SampleRow> SampleExhaustion() {
  struct State {
    uint32_t id;
    const char* multiplier;
    const char* name;
  };
  const State kStates[] = {{SAMPLE_EXHAUSTION_RESTED, "2.0", "Rested"},
                           {SAMPLE_EXHAUSTION_NORMAL, "1.0", "Normal"},
                           {3, "0.75", "Tired"},
                           {4, "0.5", "Weary"},
                           {SAMPLE_EXHAUSTION_EXHAUSTED, "0.25", "Exhausted"}};
  static_assert(sizeof(kStates) / sizeof(kStates[0]) == SAMPLE_EXHAUSTION_ROWS);
  std::vector<SampleRow> rows;
  for (const State& s : kStates) {
    SampleRow row = {{0, Id(s.id)}, {2, s.multiplier}};
    Loc(row, 5, s.name);
    rows.push_back(row);
  }
  return rows;
}

// The pet's family: minimum scale and level, maximum scale and level, no skill lines
// or food, its name and icon.
std::vector<SampleRow> SampleCreatureFamily() {
  SampleRow row = {
      {0, Id(SAMPLE_PET_FAMILY)},           {1, Real(SAMPLE_PET_FAMILY_MIN_SCALE)},
      {2, Id(SAMPLE_PET_FAMILY_MIN_LEVEL)}, {3, Real(SAMPLE_PET_FAMILY_MAX_SCALE)},
      {4, Id(SAMPLE_PET_FAMILY_MAX_LEVEL)}, {17, std::string("Interface\\Icons\\") + SAMPLE_ITEM_ICON_BREAD}};
  Loc(row, 8, SAMPLE_PET_FAMILY_NAME);
  return {row};
}

// The bits of the faction templates' group masks (SampleTables.cpp): players and
// monsters carry no name, so a race answers with its side.
std::vector<SampleRow> SampleFactionGroup() {
  struct Group {
    uint32_t bit;
    const char* internal;
    const char* name;
  };
  const Group kGroups[] = {{0, "Player", ""}, {1, "Alliance", "Alliance"}, {2, "Horde", "Horde"}, {3, "Monster", ""}};
  std::vector<SampleRow> rows;
  uint32_t id = 1;
  for (const Group& g : kGroups) {
    SampleRow row = {{0, Id(id++)}, {1, Id(g.bit)}, {2, g.internal}};
    Loc(row, 3, g.name);
    rows.push_back(row);
  }
  return rows;
}

// The pet at scale 1 (column 4), opaque.
std::vector<SampleRow> SamplePetDisplayInfo() {
  return {{{0, Id(SAMPLE_PET_DISPLAY)}, {1, Id(SAMPLE_PET_MODELDATA)}, {4, "1.0"}, {5, "255"}}};
}

std::vector<SampleRow> SamplePetModelData() {
  return {{{0, Id(SAMPLE_PET_MODELDATA)}, {2, SAMPLE_PET_MODEL}, {4, "1.0"}}};
}
