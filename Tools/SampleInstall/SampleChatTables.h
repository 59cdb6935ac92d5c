// The sample's client tables of typed chat (SampleChatTables.cpp): the zone channel
// "General" ("General - <zone>"), two languages with a few words each, and the text
// emote "wave" with its lines. SampleTableRows (SampleTables.h) hands them out by
// table name.
#pragma once

#include <vector>

#include "SampleTables.h"

std::vector<SampleRow> SampleChatChannels();
std::vector<SampleRow> SampleLanguages();
std::vector<SampleRow> SampleLanguageWords();
std::vector<SampleRow> SampleEmotesText();
std::vector<SampleRow> SampleEmotesTextData();
