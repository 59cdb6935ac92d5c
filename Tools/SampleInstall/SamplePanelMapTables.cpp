#include "SamplePanelMapTables.h"

#include <string>

namespace {

// The same text in all eight locale slots from first on.
void Loc(SampleRow& row, int first, const std::string& text) {
  for (int i = 0; i < 8; ++i) row[first + i] = text;
}

}  // namespace

// id, map 0, parent, explored bit, flags, column 10 negative (never needs exploring),
// name. The pond's chunk is the vale's cold subzone: breath shows there (flag 0x1).
std::vector<SampleRow> SampleMapAreaTable() {
  SampleRow ridge = {{0, "14"}, {1, "0"}, {3, "1"}, {10, "-1"}};
  Loc(ridge, 11, "Sample Ridge");
  SampleRow pond = {{0, "15"}, {1, "0"}, {2, "12"}, {3, "2"}, {4, "1"}, {10, "-1"}};
  Loc(pond, 11, "Vale Pond");
  return {ridge, pond};
}

// id, map, area (0: the continent), picture name, edges (world y at the left and right,
// world x at the top and bottom). The continent is tiles 31..33 both ways; the vale
// is tile (32, 32) around the spawn, the ridge the tile north of it.
std::vector<SampleRow> SampleWorldMapArea() {
  return {
      {{0, "1"},
       {1, "0"},
       {2, "0"},
       {3, "Sample"},
       {4, "533.3333"},
       {5, "-1066.6666"},
       {6, "533.3333"},
       {7, "-1066.6666"}},
      {{0, "2"}, {1, "0"}, {2, "12"}, {3, "SampleVale"}, {4, "0.0"}, {5, "-533.3333"}, {6, "0.0"}, {7, "-533.3333"}},
      {{0, "3"}, {1, "0"}, {2, "14"}, {3, "SampleRidge"}, {4, "0.0"}, {5, "-533.3333"}, {6, "533.3333"}, {7, "0.0"}}};
}

// id, map, first and last tile column and row, offsets, scale: eight times its size on
// the world picture.
std::vector<SampleRow> SampleWorldMapContinent() {
  return {{{0, "1"}, {1, "0"}, {2, "31"}, {3, "33"}, {4, "31"}, {5, "33"}, {6, "0.0"}, {7, "0.0"}, {8, "8.0"}}};
}

// The pond's overlay on the vale: its areas, map point, texture, size, offset and hit
// box (the lower right quarter of the 1002 x 668 picture).
std::vector<SampleRow> SampleWorldMapOverlay() {
  return {{{0, "1"},
           {1, "2"},
           {2, "15"},
           {6, "501"},
           {7, "334"},
           {8, "Pond"},
           {9, "256"},
           {10, "256"},
           {11, "501"},
           {12, "334"},
           {13, "334"},
           {14, "501"},
           {15, "668"},
           {16, "1002"}}};
}

// The third flight node, on the ridge north of the vale (no path leads there).
std::vector<SampleRow> SampleMapTaxiNodes() {
  SampleRow ridge = {{0, "3"}, {1, "0"}, {2, "266.6"}, {3, "-266.6"}, {4, "0.0"}};
  Loc(ridge, 5, "Sample Ridge");
  return {ridge};
}
