// The sample's client tables of its cinematic (SampleCinematicTables.cpp; the values
// are SampleCinematic.h's). SampleTableRows (SampleTables.h) hands them out by table
// name.
#pragma once

#include <vector>

#include "SampleTables.h"

std::vector<SampleRow> SampleCinematicSequences();
std::vector<SampleRow> SampleCinematicCamera();
