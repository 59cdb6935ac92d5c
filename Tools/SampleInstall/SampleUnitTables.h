// The sample's client tables of units and what they show: animations and emotes
// (SampleAnimations.cpp); creature displays, items and spells (SampleUnitTables.cpp).
// SampleTableRows (SampleTables.h) hands them out by table name.
#pragma once

#include <vector>

#include "SampleTables.h"

std::vector<SampleRow> SampleAnimationData();
std::vector<SampleRow> SampleEmotes();

std::vector<SampleRow> SampleCreatureDisplayInfo();
std::vector<SampleRow> SampleCreatureDisplayInfoExtra();
std::vector<SampleRow> SampleCreatureModelData();
std::vector<SampleRow> SampleCreatureSoundData();
std::vector<SampleRow> SampleUnitBloodLevels();
std::vector<SampleRow> SampleItemDisplayInfo();
std::vector<SampleRow> SampleSpell();
std::vector<SampleRow> SampleSpellVisual();
std::vector<SampleRow> SampleSpellVisualKit();
std::vector<SampleRow> SampleSpellVisualEffectName();
