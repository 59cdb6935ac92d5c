#include "SamplePanelRows.h"

std::vector<SampleRow> SamplePanelGuildRows(const std::string& table) {
  (void)table;
  return {};
}
