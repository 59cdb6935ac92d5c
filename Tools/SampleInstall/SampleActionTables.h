// The sample's client tables of the player's-action script functions
// (SampleActionTables.cpp): the GM ticket categories. SampleTableRows
// (SampleTables.h) hands them out by table name.
#pragma once

#include <vector>

#include "SampleTables.h"

std::vector<SampleRow> SampleGMTicketCategory();
