// The sample's client tables of the character screens (SampleScreenTables.cpp): rest
// states, the pet's family and displays, the faction groups. SampleTableRows
// (SampleTables.h) hands them out by table name, the pet's rows appended to the
// units' displays and model data.
#pragma once

#include <vector>

#include "SampleTables.h"

std::vector<SampleRow> SampleExhaustion();
std::vector<SampleRow> SampleCreatureFamily();
std::vector<SampleRow> SampleFactionGroup();
// Appended to the units' rows of these tables.
std::vector<SampleRow> SamplePetDisplayInfo();
std::vector<SampleRow> SamplePetModelData();
