// The world and taxi map tests' world: the panel tests' active player and flight
// master, the map frames installed with their script functions, the map tables and a
// .zmp written once per program, and a fake taxi-route service.
#pragma once

#include <cstdint>
#include <string>

#include "PanelsTestSupport.h"
#include "TaxiMap.h"

// Area ids, WorldMapArea ids and taxi nodes of the fixture.
enum : uint32_t {
  AREA_VALE = 10,     // a zone of map 0, explored bit 1
  AREA_TOWN = 11,     // a sub-area of the vale, bit 2
  AREA_HEIGHTS = 12,  // a zone of map 0, bit 3
  AREA_ABYSS = 13,    // never needs exploring
  AREA_ISLE = 20,     // a zone of map 1
  WMA_NORTHREACH = 1,
  WMA_VALE = 2,
  WMA_HEIGHTS = 3,
  WMA_NAMELESS = 4,  // a zone of map 0 whose area has no record
  WMA_SOUTHMARCH = 5,
  WMA_ISLE = 6,
};

class MapsTest : public PanelsTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // The map windows' events and the error messages since the last call.
  std::string MapEvents();
  // The script errors a call raises, each followed by ';'.
  std::string Error(const std::string& call);
  // How many results a call returns.
  std::string Count(const std::string& call);
  // Sets or clears an explored-area bit of the active player.
  void SetExplored(uint32_t bit, bool on);

public:
  // The fake route service: what the last preparation was given, and its answers.
  static TAXIRECT s_setupRect;
  static int32_t s_setupCalls;
  static int32_t s_setupResult;
  static bool s_pathExists;
};
