#include "SamplePanelRows.h"

std::vector<SampleRow> SamplePanelCharacterRows(const std::string& table) {
  (void)table;
  return {};
}
