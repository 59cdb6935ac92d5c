// The sample's client tables of spell visuals, unit sounds and character looks
// (SampleVisualTables.cpp). SampleTableRows (SampleTables.h) hands them out by table
// name, some appended to the rows of the units' tables.
#pragma once

#include <vector>

#include "SampleTables.h"

std::vector<SampleRow> SampleSpellAuraNames();
std::vector<SampleRow> SampleCharSections();
std::vector<SampleRow> SampleCharHairGeosets();
std::vector<SampleRow> SampleCharacterFacialHairStyles();
std::vector<SampleRow> SampleSpellChainEffects();
std::vector<SampleRow> SampleDeathThudLookups();
std::vector<SampleRow> SampleUnitBlood();
std::vector<SampleRow> SampleMaterial();
// Appended to the units' rows of these tables.
std::vector<SampleRow> SampleVisualSpellVisual();
std::vector<SampleRow> SampleVisualSpellVisualKit();
std::vector<SampleRow> SampleVisualSpellVisualEffectName();
std::vector<SampleRow> SampleVisualSoundEntries();
std::vector<SampleRow> SampleVisualItemDisplayInfo();
std::vector<SampleRow> SampleCharacterDisplayInfo();
std::vector<SampleRow> SampleCharacterModelData();
// The sounds of a creature sound row (CreatureSoundData) beside its footstep id.
void SampleAddCreatureSounds(SampleRow* row);
