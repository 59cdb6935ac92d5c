#include "SamplePanelRows.h"

namespace {

std::string Id(int32_t id) { return std::to_string(id); }

// The empty slots share one picture (sample_character.py makes it).
const char* const kEmptySlot = "Interface\\PaperDoll\\UI-PaperDoll-Slot-Empty";

// Slot names and their script slot ids: the ammunition, the equipment, the bags.
std::vector<SampleRow> PaperDollItemFrame() {
  const struct {
    const char* name;
    int32_t slot;
  } kSlots[] = {{"AmmoSlot", 0},      {"HeadSlot", 1},           {"NeckSlot", 2},      {"ShoulderSlot", 3},
                {"ShirtSlot", 4},     {"ChestSlot", 5},          {"WaistSlot", 6},     {"LegsSlot", 7},
                {"FeetSlot", 8},      {"WristSlot", 9},          {"HandsSlot", 10},    {"Finger0Slot", 11},
                {"Finger1Slot", 12},  {"Trinket0Slot", 13},      {"Trinket1Slot", 14}, {"BackSlot", 15},
                {"MainHandSlot", 16}, {"SecondaryHandSlot", 17}, {"RangedSlot", 18},   {"TabardSlot", 19},
                {"Bag0Slot", 20},     {"Bag1Slot", 21},          {"Bag2Slot", 22},     {"Bag3Slot", 23}};
  std::vector<SampleRow> rows;
  for (const auto& s : kSlots) rows.push_back({{0, s.name}, {1, kEmptySlot}, {2, Id(s.slot)}});
  return rows;
}

// Three factions the player meets, at reputation indices 3-5 (0-2 are the races').
// Their base standings apply to no sample race or class (race 4, class 11), so the
// server's standings show as sent.
std::vector<SampleRow> Faction() {
  const struct {
    int32_t id, index;
    const char* name;
  } kFactions[] = {{6101, 3, "Sample Traders"}, {6102, 4, "Sample Raiders"}, {6103, 5, "Sample Scholars"}};
  std::vector<SampleRow> rows;
  for (const auto& f : kFactions) {
    SampleRow row = {{0, Id(f.id)}, {1, Id(f.index)}, {2, "8"}, {7, "1024"}, {10, "3000"}, {11, "-2000"}};
    for (int i = 0; i < 8; ++i) row[14 + i] = f.name;
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

std::vector<SampleRow> SamplePanelCharacterRows(const std::string& table) {
  if (table == "PaperDollItemFrame") return PaperDollItemFrame();
  if (table == "Faction") return Faction();
  return {};
}
