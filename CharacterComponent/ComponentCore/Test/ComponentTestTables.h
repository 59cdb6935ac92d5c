// The client tables of the component tests, written by the test table writer: two
// races, the sections of race 1's males, facial hair styles, a hair geoset, a helm's
// visibility row and item display rows of known geosets.
#pragma once

#include <cstdint>

// Race 1 (bald males take the first hair style's texture), race 2 (bare feet).
const int32_t kRace = 1;
const int32_t kBareFeetRace = 2;

// Item display rows: geoset values of groups 1-3 per row id.
enum : int32_t {
  kRobe = 10,          // chest, group 3 = 1
  kSleevedChest = 11,  // chest, group 1 = 2
  kGloves = 12,        // hands, group 1 = 1
  kShirt = 13,         // shirt, groups 1 = 1 and 2 = 1
  kBoots = 14,         // feet, group 1 = 2
  kTrousers = 15,      // legs, groups 1 = 1 and 2 = 3
  kTabard = 16,        // tabard, group 1 = 1
  kCape = 17,          // back, group 1 = 3
  kPlain = 18,         // no geosets
  kHelm = 19,          // a helm model hiding hair, beard and ears of race 1 (visibility row 1)
};

// Loads the tables (once per test program: a table loads once).
void ComponentTestLoadTables();
