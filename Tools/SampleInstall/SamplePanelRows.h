// The panel windows' own sample rows, one source file per window family: each
// answers the rows it adds to a table (by its name), appended to the table's other
// rows. Empty for a table it adds nothing to.
#pragma once

#include <string>
#include <vector>

#include "SampleTables.h"

// ---- The character window and reputation
std::vector<SampleRow> SamplePanelCharacterRows(const std::string& table);
// ---- The bags, bank, merchant and trade
std::vector<SampleRow> SamplePanelBagsRows(const std::string& table);
// ---- The mail
std::vector<SampleRow> SamplePanelMailRows(const std::string& table);
// ---- The auction house and the item text
std::vector<SampleRow> SamplePanelAuctionRows(const std::string& table);
// ---- The class trainer
std::vector<SampleRow> SamplePanelTrainerRows(const std::string& table);
// ---- Trade skills and crafts
std::vector<SampleRow> SamplePanelCraftRows(const std::string& table);
// ---- Skills, talents, the pet and the stable
std::vector<SampleRow> SamplePanelSkillsPetsRows(const std::string& table);
// ---- The guild, petitions, duels and battlefields
std::vector<SampleRow> SamplePanelGuildRows(const std::string& table);
