// The sample's client tables of walking in the world (SampleWorldTables.cpp): the
// world's sounds (SampleWorld.h) and the tables that lead to them, and the camera
// shake row. SampleTableRows (SampleTables.h) hands them out by table name.
#pragma once

#include <vector>

#include "SampleTables.h"

// The world's SoundEntries rows (appended to the glue screens' sounds).
std::vector<SampleRow> SampleWorldSoundEntries();
std::vector<SampleRow> SampleCameraShakes();
std::vector<SampleRow> SampleFootstepTerrainLookup();
std::vector<SampleRow> SampleTerrainType();
std::vector<SampleRow> SampleTerrainTypeSounds();
std::vector<SampleRow> SampleWeaponSwingSounds2();
std::vector<SampleRow> SampleSoundWaterType();
std::vector<SampleRow> SampleVocalUISounds();
std::vector<SampleRow> SampleSoundCharacterMacroLines();
