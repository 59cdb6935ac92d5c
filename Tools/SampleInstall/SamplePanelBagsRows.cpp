#include "SamplePanelRows.h"

std::vector<SampleRow> SamplePanelBagsRows(const std::string& table) {
  (void)table;
  return {};
}
