#include "SamplePanelRows.h"

std::vector<SampleRow> SamplePanelCraftRows(const std::string& table) {
  (void)table;
  return {};
}
