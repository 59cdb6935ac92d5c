#include "SamplePanelRows.h"

std::vector<SampleRow> SamplePanelSkillsPetsRows(const std::string& table) {
  (void)table;
  return {};
}
