#include "SamplePanelRows.h"

std::vector<SampleRow> SamplePanelTrainerRows(const std::string& table) {
  (void)table;
  return {};
}
