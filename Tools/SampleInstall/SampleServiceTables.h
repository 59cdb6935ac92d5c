// The sample's client tables of the player services (SampleServiceTables.cpp): the
// enchantment the combat log names, the area trigger round the spawn and the
// displays of the boar's tusk and the merchant's wares. SampleTableRows
// (SampleTables.h) hands them out by table name.
#pragma once

#include <vector>

#include "SampleTables.h"

std::vector<SampleRow> SampleSpellItemEnchantment();
std::vector<SampleRow> SampleAreaTrigger();
std::vector<SampleRow> SampleServiceItemDisplayInfo();
