#include "SampleServiceTables.h"

#include <string>

#include "SampleServices.h"

namespace {

std::string Id(uint32_t id) { return std::to_string(id); }
std::string Real(float value) { return std::to_string(value); }

// The same text in all eight locale slots from first on.
void Loc(SampleRow& row, int first, const std::string& text) {
  for (int i = 0; i < 8; ++i) row[first + i] = text;
}

}  // namespace

// id, name (column 13 on); column 23's flags 0, so that its removal is logged.
std::vector<SampleRow> SampleSpellItemEnchantment() {
  SampleRow row = {{0, Id(SAMPLE_ENCHANTMENT)}, {23, "0"}};
  Loc(row, 13, SAMPLE_ENCHANTMENT_NAME);
  return {row};
}

// id, map, centre x, y, z, radius. The client walks the rows in map order.
std::vector<SampleRow> SampleAreaTrigger() {
  return {{{0, Id(SAMPLE_AREA_TRIGGER)},
           {1, Id(SAMPLE_AREA_TRIGGER_MAP)},
           {2, Real(SAMPLE_AREA_TRIGGER_X)},
           {3, Real(SAMPLE_AREA_TRIGGER_Y)},
           {4, Real(SAMPLE_AREA_TRIGGER_Z)},
           {5, Real(SAMPLE_AREA_TRIGGER_RADIUS)}}};
}

// The tusk's, the wares' and the other items' displays: only an inventory icon
// (column 5), below Interface\Icons.
std::vector<SampleRow> SampleServiceItemDisplayInfo() {
  struct Display {
    uint32_t id;
    const char* icon;
  };
  const Display kDisplays[] = {{SAMPLE_ITEM_DISPLAY_TUSK, SAMPLE_ITEM_ICON_TUSK},
                               {SAMPLE_ITEM_DISPLAY_APPLE, SAMPLE_ITEM_ICON_APPLE},
                               {SAMPLE_ITEM_DISPLAY_WATER, SAMPLE_ITEM_ICON_WATER},
                               {SAMPLE_ITEM_DISPLAY_CANDLE, SAMPLE_ITEM_ICON_CANDLE},
                               {SAMPLE_ITEM_DISPLAY_COPPER_RING, SAMPLE_ITEM_ICON_COPPER_RING},
                               {SAMPLE_ITEM_DISPLAY_BRASS_RING, SAMPLE_ITEM_ICON_BRASS_RING},
                               {SAMPLE_ITEM_DISPLAY_POTION, SAMPLE_ITEM_ICON_POTION},
                               {SAMPLE_ITEM_DISPLAY_COPPER_BAR, SAMPLE_ITEM_ICON_COPPER_BAR},
                               {SAMPLE_ITEM_DISPLAY_LINEN, SAMPLE_ITEM_ICON_LINEN},
                               {SAMPLE_ITEM_DISPLAY_STATIONERY, SAMPLE_ITEM_ICON_STATIONERY},
                               {SAMPLE_ITEM_DISPLAY_KEY, SAMPLE_ITEM_ICON_KEY},
                               {SAMPLE_ITEM_DISPLAY_TONIC, SAMPLE_ITEM_ICON_TONIC},
                               {SAMPLE_ITEM_DISPLAY_RING, SAMPLE_ITEM_ICON_RING}};
  std::vector<SampleRow> rows;
  for (const Display& d : kDisplays) rows.push_back({{0, Id(d.id)}, {5, d.icon}});
  return rows;
}
