#include <string>

#include "SamplePanelRows.h"
#include "SampleSpellTables.h"
#include "SampleSpells.h"

// The steward's trainer teaches each class its own services, each learning one spell
// on a skill line of that class: the mage's six under the fire line of the sample's
// bolt, frost (6501) and arcane (6502); the warrior's four under arms (6503) and
// defence (6504); the hunter's four under beasts (6505) and marksmanship (6506). The
// warrior's and the hunter's first spells stand on arms and marksmanship.
namespace {

const uint32_t kFrost = 6501, kArcane = 6502, kArms = 6503, kDefence = 6504, kBeasts = 6505, kMarks = 6506;
const uint32_t kWarrior = 1, kMage = 2, kHunter = 3;
const uint32_t kFirstAbility = 6530;

struct Start {
  uint32_t classId, line, spell, icon;
  const char* name;
};
const Start kStarts[] = {
    {kWarrior, kArms, SAMPLE_SPELL_WARRIOR_START, SAMPLE_SPELL_ICON_WARRIOR_START, SAMPLE_SPELL_WARRIOR_START_NAME},
    {kHunter, kMarks, SAMPLE_SPELL_HUNTER_START, SAMPLE_SPELL_ICON_HUNTER_START, SAMPLE_SPELL_HUNTER_START_NAME},
};

struct Service {
  uint32_t classId;
  uint32_t line;
  const char* name;
};

struct ClassServices {
  uint32_t classId, firstService, firstTaught, count;
};
const ClassServices kClassServices[] = {
    {kMage, SAMPLE_TRAINER_MAGE_FIRST_SERVICE, SAMPLE_TRAINER_MAGE_FIRST_TAUGHT, SAMPLE_TRAINER_MAGE_SERVICES},
    {kWarrior, SAMPLE_TRAINER_WARRIOR_FIRST_SERVICE, SAMPLE_TRAINER_WARRIOR_FIRST_TAUGHT,
     SAMPLE_TRAINER_WARRIOR_SERVICES},
    {kHunter, SAMPLE_TRAINER_HUNTER_FIRST_SERVICE, SAMPLE_TRAINER_HUNTER_FIRST_TAUGHT, SAMPLE_TRAINER_HUNTER_SERVICES},
};
// In the order of kClassServices, each class's services in its own order.
const Service kServices[] = {
    {kMage, SAMPLE_SKILL_LINE_FIRE, "Fire Ward"},
    {kMage, SAMPLE_SKILL_LINE_FIRE, "Flame Lash"},
    {kMage, kFrost, "Frost Nova"},
    {kMage, kFrost, "Ice Armor"},
    {kMage, kArcane, "Arcane Bolt"},
    {kMage, kArcane, "Mana Shield"},
    {kWarrior, kArms, "Rend"},
    {kWarrior, kArms, "Overpower"},
    {kWarrior, kDefence, "Shield Bash"},
    {kWarrior, kDefence, "Taunt"},
    {kHunter, kBeasts, "Mend Pet"},
    {kHunter, kBeasts, "Aspect of the Hawk"},
    {kHunter, kMarks, "Aimed Shot"},
    {kHunter, kMarks, "Serpent Sting"},
};
const uint32_t kServiceCount = sizeof(kServices) / sizeof(kServices[0]);
static_assert(kServiceCount == SAMPLE_SPELL_ICON_TRAINER_COUNT, "one icon per taught spell");
static_assert(SAMPLE_TRAINER_MAGE_SERVICES + SAMPLE_TRAINER_WARRIOR_SERVICES + SAMPLE_TRAINER_HUNTER_SERVICES ==
                  kServiceCount,
              "every class's services named");

uint32_t ClassMask(uint32_t classId) { return 1u << (classId - 1); }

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

// A class's first spell, cast as the bolt is, of physical damage.
SampleRow StartSpell(const Start& start) {
  SampleRow row = SampleBoltCastRow(start.spell, 0, start.icon);
  Loc(row, 111, start.name);
  Loc(row, 129, "Hits the enemy for $s1 damage.");
  return row;
}

// Calls visit(service, its place in kServices, its service spell, the spell it teaches).
template <typename Visit>
void EachService(Visit visit) {
  uint32_t at = 0;
  for (const ClassServices& c : kClassServices)
    for (uint32_t i = 0; i < c.count; ++i, ++at) visit(kServices[at], at, c.firstService + i, c.firstTaught + i);
}

std::vector<SampleRow> Spells() {
  std::vector<SampleRow> rows;
  EachService([&](const Service& s, uint32_t at, uint32_t service, uint32_t taught) {
    const uint32_t icon = SAMPLE_SPELL_ICON_TRAINER_FIRST + at;
    rows.push_back(Spell(service, 36, taught, icon, s.name, ""));
    rows.push_back(Spell(taught, 0, 0, icon, s.name, "A spell the steward teaches."));
  });
  for (const Start& start : kStarts) rows.push_back(StartSpell(start));
  return rows;
}

struct Line {
  uint32_t id, classId;
  const char* name;
};
const Line kLines[] = {
    {kFrost, kMage, "Frost"},        {kArcane, kMage, "Arcane"},          {kArms, kWarrior, "Arms"},
    {kDefence, kWarrior, "Defense"}, {kBeasts, kHunter, "Beast Mastery"}, {kMarks, kHunter, "Marksmanship"}};

std::vector<SampleRow> SkillLines() {
  std::vector<SampleRow> rows;
  for (const Line& line : kLines) {
    SampleRow row = {{0, Id(line.id)}, {2, "0"}};
    Loc(row, 3, line.name);
    rows.push_back(row);
  }
  return rows;
}

// Each taught spell on its line, for its class alone (of every offered race).
std::vector<SampleRow> Abilities() {
  std::vector<SampleRow> rows;
  EachService([&](const Service& s, uint32_t at, uint32_t, uint32_t taught) {
    rows.push_back({{0, Id(kFirstAbility + at)},
                    {1, Id(s.line)},
                    {2, Id(taught)},
                    {3, Id(SAMPLE_OFFERED_RACES_MASK)},
                    {4, Id(ClassMask(s.classId))}});
  });
  // After the services' abilities.
  uint32_t id = kFirstAbility + kServiceCount;
  for (const Start& start : kStarts)
    rows.push_back({{0, Id(id++)},
                    {1, Id(start.line)},
                    {2, Id(start.spell)},
                    {3, Id(SAMPLE_OFFERED_RACES_MASK)},
                    {4, Id(ClassMask(start.classId))}});
  return rows;
}

std::vector<SampleRow> RaceClassInfo() {
  std::vector<SampleRow> rows;
  for (const Line& line : kLines)
    rows.push_back(
        {{0, Id(line.id)}, {1, Id(line.id)}, {2, Id(SAMPLE_OFFERED_RACES_MASK)}, {3, Id(ClassMask(line.classId))}});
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
