#include "SamplePanelRows.h"

// The mail window's rows: one free stationery (its item is the test server's), a
// package, and the auction house that signs the sample's auction mail.
std::vector<SampleRow> SamplePanelMailRows(const std::string& table) {
  if (table == "Stationery") return {{{0, "6310"}, {1, "6311"}, {2, "Interface\\Stationery\\Plain"}, {3, "1"}}};
  if (table == "Package") return {{{0, "6315"}, {1, "INV_Misc_Bag_01"}, {2, "10"}, {3, "Small Box"}}};
  if (table == "AuctionHouse") return {{{0, "6320"}, {2, "15"}, {4, "Sample Auction House"}}};
  return {};
}
