#include "SamplePanelRows.h"

namespace {

// A localised text in the eight locale columns from first on.
void Localised(SampleRow& row, int first, const std::string& text) {
  for (int locale = 0; locale < 8; ++locale) row[first + locale] = text;
}

}  // namespace

// The test world's auction house (its deposit rate 15) and the book's page material.
std::vector<SampleRow> SamplePanelAuctionRows(const std::string& table) {
  if (table == "AuctionHouse") {
    SampleRow house = {{0, "6401"}, {2, "15"}};
    Localised(house, 4, "Sample Auction House");
    return {house};
  }
  if (table == "PageTextMaterial") return {{{0, "6401"}, {1, "Parchment"}}};
  return {};
}
