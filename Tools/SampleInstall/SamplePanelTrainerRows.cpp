#include <string>

#include "SamplePanelRows.h"
#include "SampleSpells.h"

// The steward's trainer sells six services (6510-6515), each learning one spell
// (6520-6525) of three skill lines: the fire line of the sample's bolt, frost (6501)
// and arcane (6502), each of every offered race and class.
namespace {

const uint32_t kFrost = 6501, kArcane = 6502;
const uint32_t kFirstService = 6510, kFirstTaught = 6520, kServices = 6;
const char* const kNames[kServices] = {"Fire Ward", "Flame Lash",  "Frost Nova",
                                       "Ice Armor", "Arcane Bolt", "Mana Shield"};
const uint32_t kLines[kServices] = {SAMPLE_SKILL_LINE_FIRE, SAMPLE_SKILL_LINE_FIRE, kFrost, kFrost, kArcane, kArcane};

std::string Id(uint32_t id) { return std::to_string(id); }

void Loc(SampleRow& row, int first, const std::string& text) {
  for (int i = 0; i < 8; ++i) row[first + i] = text;
}

// Columns: 0 id, 14 cast-time index (the bolt's), 54 no focus, 56 effect 0's kind, 101 its trigger
// spell, 108 icon, 111 name, 120 rank, 129 description.
SampleRow Spell(uint32_t id, uint32_t effect, uint32_t trigger, uint32_t icon, const char* name,
                const char* description) {
  SampleRow row = {{0, Id(id)},        {14, Id(SAMPLE_SPELL_CAST_TIMES_BOLT)},
                   {54, "-1"},         {56, Id(effect)},
                   {101, Id(trigger)}, {108, Id(icon)}};
  Loc(row, 111, name);
  Loc(row, 120, "Rank 1");
  Loc(row, 129, description);
  return row;
}

std::vector<SampleRow> Spells() {
  std::vector<SampleRow> rows;
  static_assert(kServices == SAMPLE_SPELL_ICON_TRAINER_COUNT, "one icon per taught spell");
  for (uint32_t i = 0; i < kServices; ++i) {
    const uint32_t icon = SAMPLE_SPELL_ICON_TRAINER_FIRST + i;
    rows.push_back(Spell(kFirstService + i, 36, kFirstTaught + i, icon, kNames[i], ""));
    rows.push_back(Spell(kFirstTaught + i, 0, 0, icon, kNames[i], "A spell the steward teaches."));
  }
  return rows;
}

std::vector<SampleRow> SkillLines() {
  SampleRow frost = {{0, Id(kFrost)}, {2, "0"}}, arcane = {{0, Id(kArcane)}, {2, "0"}};
  Loc(frost, 3, "Frost");
  Loc(arcane, 3, "Arcane");
  return {frost, arcane};
}

// The taught spells on their lines for every offered race and class.
std::vector<SampleRow> Abilities() {
  std::vector<SampleRow> rows;
  for (uint32_t i = 0; i < kServices; ++i)
    rows.push_back({{0, Id(6530 + i)},
                    {1, Id(kLines[i])},
                    {2, Id(kFirstTaught + i)},
                    {3, Id(SAMPLE_OFFERED_RACES_MASK)},
                    {4, Id(SAMPLE_OFFERED_CLASSES_MASK)}});
  return rows;
}

std::vector<SampleRow> RaceClassInfo() {
  std::vector<SampleRow> rows;
  for (uint32_t line : {kFrost, kArcane})
    rows.push_back(
        {{0, Id(line)}, {1, Id(line)}, {2, Id(SAMPLE_OFFERED_RACES_MASK)}, {3, Id(SAMPLE_OFFERED_CLASSES_MASK)}});
  return rows;
}

}  // namespace

std::vector<SampleRow> SamplePanelTrainerRows(const std::string& table) {
  if (table == "Spell") return Spells();
  if (table == "SkillLine") return SkillLines();
  if (table == "SkillLineAbility") return Abilities();
  if (table == "SkillRaceClassInfo") return RaceClassInfo();
  return {};
}
