// The sample's world-map and taxi tables (SamplePanelMapTables.cpp): the continent
// "Sample" of nine terrain tiles with the vale and the ridge north of it, a pond
// inside the vale with its explored overlay, and the ridge's flight node. The area
// grid (Interface\WorldMap\Sample.zmp) follows the same zones (sample_maps.py).
// SampleTableRows (SampleTables.h) hands them out by table name.
#pragma once

#include <vector>

#include "SampleTables.h"

// The ridge and the pond, beside the vale (12) and the hut's hollow (13).
std::vector<SampleRow> SampleMapAreaTable();
std::vector<SampleRow> SampleWorldMapArea();
std::vector<SampleRow> SampleWorldMapContinent();
std::vector<SampleRow> SampleWorldMapOverlay();
std::vector<SampleRow> SampleMapTaxiNodes();
