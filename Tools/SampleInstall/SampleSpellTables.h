// The sample's client tables of the player's spell (SampleSpellTables.cpp): the
// spell's row and its cast-time, range, duration and category rows, and the skill
// line that gives it to the player's race and class. SampleTableRows (SampleTables.h)
// hands them out by table name.
#pragma once

#include <cstdint>
#include <vector>

#include "SampleTables.h"

// The sample spell's Spell row (appended to the units' spells).
std::vector<SampleRow> SampleCombatSpell();
// A Spell row cast by the bolt's rules (its category, cast time, cooldown, duration and
// range rows, its damage at an enemy) with its own id, school and icon; no name.
SampleRow SampleBoltCastRow(uint32_t spell, uint32_t school, uint32_t icon);
std::vector<SampleRow> SampleSpellIcon();
std::vector<SampleRow> SampleSpellCastTimes();
std::vector<SampleRow> SampleSpellRange();
std::vector<SampleRow> SampleSpellDuration();
std::vector<SampleRow> SampleSpellCategory();
std::vector<SampleRow> SampleSkillLine();
std::vector<SampleRow> SampleSkillLineAbility();
std::vector<SampleRow> SampleSkillRaceClassInfo();
