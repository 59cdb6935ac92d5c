#include "SampleActionTables.h"

#include <string>

// id, name (columns 1-8, one per locale slot): what GetGMTicketCategories lists,
// in table order.
std::vector<SampleRow> SampleGMTicketCategory() {
  const char* const kNames[] = {"Stuck", "Harassment", "Item", "Bug Report"};
  std::vector<SampleRow> rows;
  int id = 1;
  for (const char* name : kNames) {
    SampleRow row = {{0, std::to_string(id++)}};
    for (int i = 0; i < 8; ++i) row[1 + i] = name;
    rows.push_back(row);
  }
  return rows;
}
