// The sample's spell book rows beside the bolt (SamplePanelSpellTables.cpp): the
// melee attack (an ability, the first ability slot), a passive spell and the
// spell of the Common language, all with the bolt's icon, and one shapeshift form.
// SampleTableRows (SampleTables.h) hands them out by table name.
#pragma once

#include <vector>

#include "SampleTables.h"

#define SAMPLE_SPELL_ATTACK 311u
#define SAMPLE_SPELL_PASSIVE 312u
#define SAMPLE_SPELL_LANGUAGE_COMMON 313u
#define SAMPLE_LANGUAGE_COMMON 7u
#define SAMPLE_SHAPESHIFT_FORM 1u

std::vector<SampleRow> SamplePanelSpells();
std::vector<SampleRow> SampleShapeshiftForms();
