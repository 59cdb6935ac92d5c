/*
 * Builds the world the map tests run in: client tables filled from literal rows, two area grids
 * written to a test install, and a fake taxi route. SetUp runs the panel fixture first, then puts
 * tables and grids in place before the world map module starts, since its start reads both. The
 * tables and the install last for the whole program, while the route's answers and call counter
 * are reset for each test. The helpers at the end read events and script errors as text and poke
 * the player's explored bits.
 */
#include "WorldTaxiMapTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "ClientDBRead.h"
#include "ClientServices/SupportInfo.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "GameUIZone.h"
#include "MapFramesInstall.h"
#include "MapFramesTestJoins.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "TaxiMapDouble.h"
#include "TaxiMapFrame.h"
#include "TestClientDB.h"
#include "TestTextureFiles.h"
#include "WorldMap.h"

// Static because FakeSetup is a free function with no fixture instance to reach.
TAXIRECT MapsTest::s_setupRect;
int32_t MapsTest::s_setupCalls = 0;
int32_t MapsTest::s_setupResult = 1;
bool MapsTest::s_pathExists = true;

namespace {

using Row = std::vector<std::pair<size_t, const char*>>;

// A table from rows of (column, text): texts with a '.' are floats, others integers.
template <class Rec>
void Load(KelClientDB<Rec>& db, const std::vector<Row>& rows) {
  // SetUp comes here for each test but the tables are global: the first call fills them and later
  // tests share the same rows.
  if (db.IsLoaded()) return;
  dbtest::KdbcWriter w(Rec::kColumnKinds);
  for (const Row& row : rows) {
    w.Row();
    // Cells are written in column order, so columns a row leaves out still get an empty string or
    // a zero.
    for (size_t c = 0; c < w.Kinds().size(); ++c) {
      const char* value = nullptr;
      for (const auto& v : row)
        if (v.first == c) value = v.second;
      // The column kind only tells strings from numbers. A float must be spelled with a dot: "1"
      // would be stored as the integer 1, whose bits read as a tiny float.
      if (w.Kinds()[c] == 's')
        w.Str(value ? value : "");
      else if (value && std::strchr(value, '.'))
        w.F32(std::strtof(value, nullptr));
      else
        w.I32(value ? int32_t(std::strtol(value, nullptr, 0)) : 0);
    }
  }
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(db.LoadFrom(&file));
}

void LoadTables() {
  // Map 0 "Northreach" (continent entry 1, edges y 4000..-4000, x 6000..-6000) with
  // the vale (3000 x 2000 yards: its picture is 668 high), the heights and a zone
  // without an area record; map 1 "Southmarch" with an entry of zero edges.
  Load(g_mapDB, {{{0, "0"}, {3, "Northreach"}}, {{0, "1"}, {3, "Southmarch"}}});
  // Column 2 is the parent zone, 3 the explored bit, and a negative column 10 means no exploring
  // is needed. Town's parent is 10, so it resolves to Vale.
  Load(g_areaTableDB, {{{0, "10"}, {3, "1"}, {11, "Vale"}},
                       {{0, "11"}, {2, "10"}, {3, "2"}, {11, "Town"}},
                       {{0, "12"}, {3, "3"}, {11, "Heights"}},
                       {{0, "13"}, {3, "4"}, {10, "-1"}, {11, "Abyss"}},
                       {{0, "20"}, {3, "5"}, {11, "Isle"}}});
  // A zero in column 2 marks a continent's own entry; other rows are zones of the map in column 1.
  // Area 99 has no row above, which leaves that zone without a name.
  Load(g_worldMapAreaDB,
       {{{0, "1"}, {1, "0"}, {2, "0"}, {3, "Northreach"}, {4, "4000.0"}, {5, "-4000.0"}, {6, "6000.0"}, {7, "-6000.0"}},
        {{0, "2"}, {1, "0"}, {2, "10"}, {3, "Vale"}, {4, "1500.0"}, {5, "-1500.0"}, {6, "0.0"}, {7, "-2000.0"}},
        {{0, "3"}, {1, "0"}, {2, "12"}, {3, "Heights"}, {4, "2000.0"}, {5, "0.0"}, {6, "3000.0"}, {7, "1000.0"}},
        {{0, "4"}, {1, "0"}, {2, "99"}, {3, "Nameless"}},
        {{0, "5"}, {1, "1"}, {2, "0"}, {3, "Southmarch"}, {4, "4000.0"}, {5, "-4000.0"}, {6, "6000.0"}, {7, "-6000.0"}},
        {{0, "6"}, {1, "1"}, {2, "20"}, {3, "Isle"}, {4, "100.0"}, {5, "-100.0"}, {6, "100.0"}, {7, "-100.0"}}});
  // Tiles 20..40 by 15..30 at scale 1: 21 x 16 tiles.
  Load(g_worldMapContinentDB,
       {{{0, "1"}, {1, "0"}, {2, "20"}, {3, "40"}, {4, "15"}, {5, "30"}, {6, "0.0"}, {7, "0.0"}, {8, "1.0"}},
        {{0, "2"}, {1, "7"}, {5, "63"}, {3, "63"}, {6, "0.0"}, {7, "0.0"}, {8, "1.0"}}});
  // Town's overlay on the vale (hit box 200..500 x 100..300 pixels), one of nothing.
  Load(g_worldMapOverlayDB,
       {{{0, "1"},
         {1, "2"},
         {2, "11"},
         {6, "5"},
         {7, "6"},
         {8, "Town"},
         {9, "256"},
         {10, "128"},
         {11, "10"},
         {12, "20"},
         {13, "100"},
         {14, "200"},
         {15, "300"},
         {16, "500"}},
        {{0, "2"}, {1, "2"}, {3, "99"}, {8, "Nowhere"}, {13, "0"}, {14, "0"}, {15, "668"}, {16, "1002"}}});
  // Ruins everywhere (0x1C), a world-only point (0x10), the heights' camp (needs the
  // heights explored), the abyss's gate (never needs exploring).
  Load(g_areaPOIDB, {{{0, "1"}, {2, "5"}, {4, "-1000.0"}, {5, "0.0"}, {7, "0"}, {8, "28"}, {10, "Ruins"}},
                     {{0, "2"}, {2, "6"}, {4, "2000.0"}, {5, "1000.0"}, {7, "0"}, {8, "16"}, {10, "Beacon"}},
                     {{0, "3"}, {2, "7"}, {4, "2000.0"}, {5, "1000.0"}, {7, "0"}, {8, "12"}, {9, "12"}, {10, "Camp"}},
                     {{0, "4"}, {2, "8"}, {4, "-1500.0"}, {5, "500.0"}, {7, "0"}, {8, "12"}, {9, "13"}, {10, "Gate"}}});
  // Alpha and Beta on map 0, Gamma on map 1, Far off the world, Delta on map 0 at
  // Alpha's spot.
  Load(g_taxiNodesDB, {{{0, "1"}, {1, "0"}, {2, "100.0"}, {3, "200.0"}, {5, "Alpha"}},
                       {{0, "2"}, {1, "0"}, {2, "1100.0"}, {3, "-800.0"}, {5, "Beta"}},
                       {{0, "3"}, {1, "1"}, {2, "0.0"}, {3, "0.0"}, {5, "Gamma"}},
                       {{0, "4"}, {1, "0"}, {2, "20000.0"}, {3, "0.0"}, {5, "Far"}},
                       {{0, "5"}, {1, "0"}, {2, "100.0"}, {3, "200.0"}, {5, "Delta"}}});
}

// The area grid of Northreach: the town (a sub-area of the vale) under world
// (-1000, 0), the heights under (2000, 1000); Southmarch's file is cut short.
void WriteGrids(const TestInstall& install) {
  // 128 x 128 cells of 4 bytes, low byte first, as WorldMapReadGrid expects them.
  std::vector<uint8_t> grid(65536, 0);
  auto put = [&grid](uint32_t row, uint32_t column, uint32_t area) {
    for (uint32_t i = 0; i < 4; ++i) grid[(row * 128 + column) * 4 + i] = uint8_t(area >> (8 * i));
  };
  // World x -1000 gives (0.5 + 1000 / 34133.333) * 128 = 67.75, so row 67; world y 0 gives column
  // 64.
  put(67, 64, AREA_TOWN);
  // World x 2000 gives 56.5 and y 1000 gives 60.25: row 56, column 60.
  put(56, 60, AREA_HEIGHTS);
  install.Write("Data/Interface/WorldMap/Northreach.zmp", grid);
  // One byte short, so the grid is refused. The isle is still set in the cell the tests click, so
  // a partial read would show up as a selected zone.
  std::vector<uint8_t> cut(65535, 0);
  cut[(67 * 128 + 64) * 4] = AREA_ISLE;
  install.Write("Data/Interface/WorldMap/Southmarch.zmp", cut);
}

int32_t FakeSetup(int32_t, uint64_t, uint64_t, TAXIRECT* rect) {
  // The rectangle is copied after the fit, so tests see what the caller gets back.
  ++MapsTest::s_setupCalls;
  TaxiMapFitRect(rect);
  MapsTest::s_setupRect = *rect;
  return MapsTest::s_setupResult;
}

// A route from 1 to 2 yields 102, so a result shows which pair was asked for. The path answer is
// read at call time and may be changed in mid-test.
const TAXIMAPDOUBLE kFakeRoute = {
    FakeSetup,
    [](int32_t node) { return node == 1 ? int32_t(TAXI_NODE_CURRENT) : int32_t(TAXI_NODE_DISTANT); },
    [](int32_t from, int32_t to) { return uint32_t(from * 100 + to); },
    [](int32_t, int32_t) { return int32_t(MapsTest::s_pathExists); },
    [] { return HTEXTURE(nullptr); },
    [](float, float) { return HMODEL(nullptr); },
};

// One list serves both registering and unregistering, which keeps the two matched.
const GAMEUISCRIPTMODULE kMapModules[] = {GAMEUISCRIPT_WORLD_MAP, GAMEUISCRIPT_TAXI_MAP};

}  // namespace

void MapsTest::SetUp() {
  PanelsTest::SetUp();
  LoadTables();
  // Created once and kept until the program ends, because each test's map start reads the grids
  // again.
  static TestInstall* s_install = nullptr;
  if (!s_install) {
    s_install = new TestInstall();
    WriteGrids(*s_install);
  }
  PlayerSetCurrentMapId(0);
  // The player stands where its own movement left it.
  m_player->m_move.m_position = NQuorrel::C3Vector(-1000.0f, 0.0f, 0.0f);
  // The player stands in the vale, as the hub's zone message left it.
  GameUISetZoneText(AREA_VALE, nullptr, nullptr, nullptr, 0);
  MapFramesTestInstall();
  TaxiMapDoubleSet(&kFakeRoute);
  // These statics outlive a test, so answers changed by one must not reach the next.
  s_setupCalls = 0;
  s_setupResult = 1;
  s_pathExists = true;
  GameUIModule(GAMEUIMODULE_TAXI_MAP).initialize();
  // Needs the tables and grids from above; entering the world then needs the active player to
  // watch.
  GameUIModule(GAMEUIMODULE_WORLD_MAP).initialize();
  GameUIModule(GAMEUIMODULE_WORLD_MAP).enterWorld();
  for (GAMEUISCRIPTMODULE module : kMapModules) GameUIScriptModule(module).registerFunctions();
  // Drops the events of the setup itself, so a test sees just its own.
  m_events.Take();
}

void MapsTest::TearDown() {
  GameUIModule(GAMEUIMODULE_TAXI_MAP).leaveWorld();
  // The explored-field handler comes off before the map state is cleared and before the base
  // fixture ends.
  GameUIModule(GAMEUIMODULE_WORLD_MAP).leaveWorld();
  GameUIModule(GAMEUIMODULE_WORLD_MAP).shutdown();
  for (GAMEUISCRIPTMODULE module : kMapModules) GameUIScriptModule(module).unregisterFunctions();
  TaxiMapDoubleSet(nullptr);
  MapFramesRemove();
  GameUIFreeZoneText();
  PanelsTest::TearDown();
}

// Relies on each event ending in ';'. Take empties the log, so events that match no prefix are
// dropped for good.
std::string MapsTest::MapEvents() {
  std::string all = m_events.Take(), kept;
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find(';', at);
    std::string one = all.substr(at, end - at + 1);
    for (const char* window : {"WORLD_MAP_", "TAXIMAP_", "UI_ERROR_MESSAGE", "UI_INFO_MESSAGE"})
      if (one.rfind(window, 0) == 0) kept += one;
    at = end + 1;
  }
  return kept;
}

// Writes the word directly, without an object update, so the map shows the change only after the
// next selection. Bit 33 would be bit 1 of word 610.
void MapsTest::SetExplored(uint32_t bit, bool on) {
  uint32_t& word = m_player->m_playerData[609 + bit / 32];
  word = on ? word | (1u << (bit % 32)) : word & ~(1u << (bit % 32));
}

// Collects errors through a temporary global handler. The text is copied before the next script
// runs, and the handler is then removed.
std::string MapsTest::Error(const std::string& call) {
  Run("errors = '' function _ERRORMESSAGE(m) errors = errors .. m .. ';' end");
  Run(call);
  const char* text = nullptr;
  std::string errors = FrameScript_GetGlobalString("errors", &text) && text ? text : "";
  Run("_ERRORMESSAGE = nil");
  return errors;
}

// arg.n counts trailing nils too: "Heights", "Vale", nil gives 3.
std::string MapsTest::Count(const std::string& call) { return Value("(function(...) return arg.n end)(" + call + ")"); }
