#include "SamplePanelRows.h"

std::vector<SampleRow> SamplePanelMailRows(const std::string& table) {
  (void)table;
  return {};
}
