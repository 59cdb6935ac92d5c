// The world map: continents and sorted zones, selection, the .zmp grid under clicks
// and highlights, landmarks and overlays by explored areas, picture heights and the
// world-to-map transforms.
#include <gtest/gtest.h>

#include <string>

#include "GameUIModules.h"
#include "ObjectTestUtil.h"
#include "TestClientDB.h"
#include "UpdateBuilder.h"
#include "WorldMap.h"
#include "WorldTaxiMapTestSupport.h"

namespace {

class WorldMapTest : public MapsTest {
protected:
  double Num(const std::string& call, int result = 1) {
    std::string text = Value(call, result);
    return text == "nil" || text == "<error>" ? -999.0 : std::stod(text);
  }
  // The results of a call joined by commas, numbers rounded to 4 places.
  std::string All(const std::string& call, int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) {
      std::string text = Value(call, i);
      if (text != "nil" && text != "<error>" && (isdigit(text[0]) || text[0] == '-')) {
        char buf[32];
        snprintf(buf, sizeof(buf), "%.4f", std::stod(text));
        text = buf;
      }
      out += (i > 1 ? "," : "") + text;
    }
    return out;
  }
};

TEST_F(WorldMapTest, ContinentsAndZonesSortedByNameMissingLast) {
  EXPECT_EQ(All("GetMapContinents()", 3), "Northreach,Southmarch,nil");
  // Records in the order vale, heights, nameless: sorted heights, vale, the nameless last.
  EXPECT_EQ(All("GetMapZones(1)", 4), "Heights,Vale,nil,nil");
  EXPECT_EQ(Count("GetMapZones(1)"), "3");
  EXPECT_EQ(Count("GetMapZones(3)"), "0");
  EXPECT_NE(Error("GetMapZones('x')").find("Usage: GetMapZones(continentIndex)"), std::string::npos);
}

TEST_F(WorldMapTest, ACutAreaGridLeavesItsContinentWithoutZones) {
  dbtest::CaptureConsole();
  WorldMapShutdown();
  WorldMapInitialize();
  ASSERT_EQ(dbtest::ConsoleLines().size(), 1u);
  EXPECT_NE(dbtest::ConsoleLines()[0].find("Southmarch.zmp: 65535 of 65536 bytes"), std::string::npos);
  // The isle's cell of the cut file is not read: nothing under it, nothing selected.
  Run("SetMapZoom(2) ProcessMapClick(0.5, 0.58333)");
  EXPECT_EQ(Value("GetCurrentMapZone()"), "0");
  EXPECT_EQ(All("UpdateMapHighlight(0.5, 0.58333)", 2), "nil,nil");
  // The whole grid of Northreach is read.
  Run("SetMapZoom(1) ProcessMapClick(0.5, 0.58333)");
  EXPECT_EQ(Value("GetCurrentMapZone()"), "2");
}

TEST_F(WorldMapTest, SetMapZoomSelectsAndFiresTheUpdate) {
  struct Case {
    const char* call;
    const char* continent;
    const char* zone;
  } cases[] = {
      {"SetMapZoom(1, 2)", "1", "2"}, {"SetMapZoom(1, 99)", "1", "0"},  {"SetMapZoom(1)", "1", "0"},
      {"SetMapZoom(0)", "0", "0"},    {"SetMapZoom(2.9, 1)", "2", "1"}, {"SetMapZoom(9, 1)", "0", "0"},
  };
  for (const Case& c : cases) {
    Run(c.call);
    EXPECT_EQ(MapEvents(), "WORLD_MAP_UPDATE;") << c.call;
    EXPECT_EQ(Value("GetCurrentMapContinent()"), c.continent) << c.call;
    EXPECT_EQ(Value("GetCurrentMapZone()"), c.zone) << c.call;
  }
  EXPECT_NE(Error("SetMapZoom()").find("Usage: SetMapZoom(continentIndex [,zoneIndex])"), std::string::npos);
  EXPECT_EQ(MapEvents(), "");
}

TEST_F(WorldMapTest, MapInfoHeightsArePadded) {
  EXPECT_EQ(All("GetMapInfo()", 3), "nil,0.0000,0.0000");
  Run("SetMapZoom(1, 2)");  // the vale: 1002 x 2000 / 3000 = 668
  EXPECT_EQ(All("GetMapInfo()", 3), "Vale,668.0000,768.0000");
  Run("SetMapZoom(1)");  // 16 of 21 tiles: 763
  EXPECT_EQ(All("GetMapInfo()", 3), "Northreach,763.0000,768.0000");
  Run("SetMapZoom(1, 3)");  // a zone without edges
  EXPECT_EQ(All("GetMapInfo()", 3), "Nameless,0.0000,0.0000");
  Run("SetMapZoom(2)");  // no continent record
  EXPECT_EQ(All("GetMapInfo()", 3), "Southmarch,0.0000,0.0000");
}

TEST_F(WorldMapTest, ClicksSelectContinentsAndTheZoneOfASubArea) {
  // Northreach's box on the world picture: x 0.3084..0.6437, y 0.0928..0.4760.
  Run("ProcessMapClick(0.1, 0.1)");
  EXPECT_EQ(Value("GetCurrentMapContinent()"), "0");
  Run("ProcessMapClick(0.5, 0.3)");
  EXPECT_EQ(Value("GetCurrentMapContinent()"), "1");
  EXPECT_EQ(Value("GetCurrentMapZone()"), "0");
  // The town's cell counts as the vale.
  Run("ProcessMapClick(0.5, 0.58333)");
  EXPECT_EQ(Value("GetCurrentMapZone()"), "2");
  Run("SetMapZoom(1) ProcessMapClick(0.375, 0.3333)");
  EXPECT_EQ(Value("GetCurrentMapZone()"), "1");
  // Nothing under the point: the selection stays.
  MapEvents();
  Run("SetMapZoom(1) ProcessMapClick(0.9, 0.9)");
  EXPECT_EQ(MapEvents(), "WORLD_MAP_UPDATE;");
  EXPECT_EQ(Value("GetCurrentMapZone()"), "0");
  EXPECT_NE(Error("ProcessMapClick(1)").find("Usage: ProcessMapClick(x, y)"), std::string::npos);
}

TEST_F(WorldMapTest, HighlightsOfContinentsZonesAndOverlays) {
  EXPECT_EQ(All("UpdateMapHighlight(0.5, 0.3)", 8), "Northreach,Northreach,1.0000,0.7619,0.3353,0.3832,0.3084,0.0928");
  EXPECT_EQ(All("UpdateMapHighlight(0.9, 0.9)", 8), "nil,nil,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000");
  Run("SetMapZoom(1)");
  EXPECT_EQ(All("UpdateMapHighlight(0.375, 0.3333)", 8), "Heights,Heights,1.0000,1.0000,0.2500,0.1667,0.2500,0.2500");
  EXPECT_EQ(All("UpdateMapHighlight(0.5, 0.58333)", 8), "Vale,Vale,1.0000,0.6641,0.3750,0.1667,0.3125,0.5000");
  // In the vale: over itself nil; over the town's overlay once explored, its name.
  Run("SetMapZoom(1, 2)");
  EXPECT_EQ(All("UpdateMapHighlight(0.5, 0.5)", 2), "nil,nil");
  EXPECT_EQ(All("UpdateMapHighlight(0.3, 0.3)", 3), "nil,nil,0.0000");
  SetExplored(2, true);
  Run("SetMapZoom(1, 2)");
  EXPECT_EQ(All("UpdateMapHighlight(0.3, 0.3)", 8), "Town,nil,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000");
  EXPECT_NE(Error("UpdateMapHighlight()").find("Usage: UpdateMapHighlight(x, y)"), std::string::npos);
}

TEST_F(WorldMapTest, LandmarksByFlagsAndExploredAreas) {
  // World view: only the ruins (0x1C); the beacon has 0x10 without 0x08.
  EXPECT_EQ(Value("GetNumMapLandmarks()"), "0");  // nothing selected yet
  Run("SetMapZoom(0)");
  EXPECT_EQ(Value("GetNumMapLandmarks()"), "1");
  EXPECT_EQ(All("GetMapLandmarkInfo(1)", 2), "Ruins,5.0000");
  Run("SetMapZoom(1)");
  EXPECT_EQ(Value("GetNumMapLandmarks()"), "2");  // ruins, gate; the camp waits for the heights
  SetExplored(3, true);
  Run("SetMapZoom(1)");
  EXPECT_EQ(Value("GetNumMapLandmarks()"), "3");
  EXPECT_EQ(All("GetMapLandmarkInfo(2)", 4), "Camp,7.0000,0.3750,0.3333");
  // A zone view shows icon 15 at the zone's own positions.
  Run("SetMapZoom(1, 2)");
  EXPECT_EQ(All("GetMapLandmarkInfo(1)", 4), "Ruins,15.0000,0.5000,0.5000");
  EXPECT_EQ(All("GetMapLandmarkInfo(2)", 4), "Gate,15.0000,0.3333,0.7500");
  EXPECT_EQ(All("GetMapLandmarkInfo(9)", 4), "nil,0.0000,0.0000,0.0000");
  // Clearing the bit hides the camp again at the next selection.
  SetExplored(3, false);
  Run("SetMapZoom(1)");
  EXPECT_EQ(Value("GetNumMapLandmarks()"), "2");
  EXPECT_NE(Error("GetMapLandmarkInfo()").find("Usage: GetMapLandmarkInfo(index)"), std::string::npos);
}

TEST_F(WorldMapTest, OverlaysOfExploredAreas) {
  Run("SetMapZoom(1, 2)");
  EXPECT_EQ(Value("GetNumMapOverlays()"), "0");
  SetExplored(2, true);
  Run("SetMapZoom(1, 2)");
  EXPECT_EQ(Value("GetNumMapOverlays()"), "1");
  EXPECT_EQ(All("GetMapOverlayInfo(1)", 7),
            "Interface\\WorldMap\\Vale\\Town,256.0000,128.0000,10.0000,20.0000,5.0000,6.0000");
  EXPECT_EQ(All("GetMapOverlayInfo(2)", 7), "nil,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000");
  // The continent view shows none.
  Run("SetMapZoom(1)");
  EXPECT_EQ(Value("GetNumMapOverlays()"), "0");
  EXPECT_NE(Error("GetMapOverlayInfo('a')").find("Usage: GetMapOverlayInfo(index)"), std::string::npos);
}

TEST_F(WorldMapTest, WorldPositionsOnTheSelectedMap) {
  Run("SetMapZoom(1)");
  EXPECT_EQ(All("GetWorldLocMapPosition(0, -1000, 0)", 2), "0.5000,0.5833");
  EXPECT_EQ(All("GetWorldLocMapPosition(7, 0, 0)", 2), "0.0000,0.0000");  // another continent
  EXPECT_EQ(All("GetWorldLocMapPosition(1, 0, 0)", 2), "0.0000,0.0000");  // no continent record
  Run("SetMapZoom(1, 2)");
  EXPECT_EQ(All("GetWorldLocMapPosition(0, -1000, 1600)", 2), "0.0000,0.0000");  // just outside the vale
  EXPECT_EQ(All("GetPlayerMapPosition('player')", 2), "0.5000,0.5000");
  EXPECT_EQ(All("GetPlayerMapPosition('target')", 2), "0.0000,0.0000");
  EXPECT_EQ(All("GetBoundMapPosition()", 2), "0.0000,0.0000");
  // The world view places map 0's origin by its offset and scale.
  Run("SetMapZoom(0)");
  EXPECT_EQ(All("GetWorldLocMapPosition(0, 0, 0)", 2), "0.5000,0.5000");
  EXPECT_EQ(All("GetWorldLocMapPosition(7, 533.3333, 0)", 2), "0.5000,0.4760");
  EXPECT_NE(Error("GetWorldLocMapPosition(0, 1)").find("Usage: GetWorldLocMapPosition(continent, x, y)"),
            std::string::npos);
  EXPECT_NE(Error("GetPlayerMapPosition()").find("Usage: GetPlayerMapPosition(\"player\")"), std::string::npos);
}

TEST_F(WorldMapTest, CurrentZoneAndTheExploredFieldHandler) {
  Run("SetMapToCurrentZone()");
  EXPECT_EQ(Value("GetCurrentMapContinent()"), "1");
  EXPECT_EQ(Value("GetCurrentMapZone()"), "2");
  EXPECT_EQ(MapEvents(), "WORLD_MAP_UPDATE;");
  // A change of the explored areas re-selects the map: the town's overlay appears.
  const uint32_t explored = 6 + 158 + 609;
  objtest::DispatchUpdate(&m_client, {testupdate::Values(meleetest::kPlayer, {{explored, 1u << 2}})});
  EXPECT_EQ(MapEvents(), "WORLD_MAP_UPDATE;");
  EXPECT_EQ(Value("GetNumMapOverlays()"), "1");
  // Out of the world the handler is gone; leaving twice is harmless.
  GameUIModule(GAMEUIMODULE_WORLD_MAP).leaveWorld();
  GameUIModule(GAMEUIMODULE_WORLD_MAP).leaveWorld();
  objtest::DispatchUpdate(&m_client, {testupdate::Values(meleetest::kPlayer, {{explored, 0}})});
  EXPECT_EQ(MapEvents(), "");
  EXPECT_EQ(Value("GetNumMapOverlays()"), "1");
  GameUIModule(GAMEUIMODULE_WORLD_MAP).enterWorld();
  objtest::DispatchUpdate(&m_client, {testupdate::Values(meleetest::kPlayer, {{explored, 1u << 3}})});
  EXPECT_EQ(MapEvents(), "WORLD_MAP_UPDATE;");
  EXPECT_EQ(Value("GetNumMapOverlays()"), "0");
}

}  // namespace
