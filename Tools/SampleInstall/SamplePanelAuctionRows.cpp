#include "SamplePanelRows.h"

std::vector<SampleRow> SamplePanelAuctionRows(const std::string& table) {
  (void)table;
  return {};
}
