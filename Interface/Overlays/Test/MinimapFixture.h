// The minimap tests' world: the map and point-of-interest tables (written once per
// process), a fake world and texture manager, and the script events the module fires.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MapObj.h"
#include "Minimap.h"

namespace minimaptest {

constexpr int32_t kContinent = 1;      // folder "Sample"
constexpr int32_t kNamelessMap = 2;    // a map without a folder name
constexpr int32_t kPOIContinent = 5;   // points: importance 1, 1, 0, 2
constexpr int32_t kPOIContinent2 = 6;  // the same points, the least important first

struct FakeWorld {
  int32_t inMapObject = 0;
  int32_t mapObjId = 7;
  uint32_t nameHash = 0x1234;
  int32_t group = 0;
  const char* fileName = "World\\wmo\\Sample\\Hut.wmo";
  NQuorrel::C44Matrix world;
  std::vector<MAPOBJMINIMAPQUAD> quads;
  bool ready = true;
  int32_t matrixCalls = 0;
  std::vector<std::string> created;  // texture names, in order
  int32_t released = 0;
};
extern FakeWorld g_world;

// Loads the tables once, installs the fakes and the event names, empties the world.
void SetUpMinimap();
// The name table text of the fixture: CR LF lines, a "dir:" line, TAB separators.
const char* TranslationFixture();

}  // namespace minimaptest
