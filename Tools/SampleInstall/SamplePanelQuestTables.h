// The sample's client tables of the quest log (SamplePanelQuestTables.cpp): the quest
// types (QuestInfo) and the quest categories (QuestSort) its headers and titles name.
// SampleTableRows (SampleTables.h) hands them out by table name.
#pragma once

#include <vector>

#include "SampleTables.h"

#define SAMPLE_QUEST_SORT_ERRANDS 1
#define SAMPLE_QUEST_INFO_GROUP 1

std::vector<SampleRow> SampleQuestInfo();
std::vector<SampleRow> SampleQuestSort();
