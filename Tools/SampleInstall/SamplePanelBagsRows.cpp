#include "SamplePanelRows.h"

// The bank's six bag slots for sale, each dearer than the last (copper).
std::vector<SampleRow> SamplePanelBagsRows(const std::string& table) {
  if (table != "BankBagSlotPrices") return {};
  const char* const prices[] = {"1000", "2500", "10000", "25000", "50000", "100000"};
  std::vector<SampleRow> rows;
  for (int slot = 0; slot < 6; ++slot) rows.push_back({{0, std::to_string(slot + 1)}, {1, prices[slot]}});
  return rows;
}
