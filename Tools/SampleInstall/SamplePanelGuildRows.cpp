#include "SamplePanelRows.h"

namespace {

void Loc(SampleRow& row, int first, const std::string& text) {
  for (int i = 0; i < 8; ++i) row[first + i] = text;
}

// A battlefield map: its name (3), the three numbers of the battlemaster's list (12-14)
// and the two sides' descriptions (18, 27).
SampleRow Battlefield(const char* id, const char* name, const char* first, const char* second) {
  SampleRow row = {{0, id}, {1, name}, {2, "3"}, {12, "10"}, {13, "60"}, {14, "20"}, {36, "1"}};
  Loc(row, 3, name);
  Loc(row, 18, first);
  Loc(row, 27, second);
  return row;
}

}  // namespace

std::vector<SampleRow> SamplePanelGuildRows(const std::string& table) {
  if (table == "Map")
    return {Battlefield("6801", "Sample Gulch", "Hold the gulch for the first side.", "Take the gulch."),
            Battlefield("6802", "Sample Basin", "Gather the basin's ore.", "Deny the basin's ore.")};
  return {};
}
