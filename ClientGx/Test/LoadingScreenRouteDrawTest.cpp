// The route map of a crossing: its prepare from the client tables, what a failed
// prepare leaves, and what the loading screen draws through the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "LoadingScreen.h"
#include "LoadingScreenDouble.h"
#include "LoadingScreenRoute.h"
#include "RouteTestTables.h"
#include "SFile.h"
#include "Services/Texture/Texture.h"
#include "TestClientDB.h"
#include "TestConsole.h"
#include "TestTgaWriter.h"

using NQuorrel::C3Vector;

namespace {

template <class Rec>
void Load(KelClientDB<Rec>* table, dbtest::KdbcWriter& w) {
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table->LoadFrom(&file));
}

// Path 1: leg 0 on map 0 (stops 10, 11), leg 1 on map 1 (stops 13, 14), every node
// at the world origin. Path 2: one leg whose stops lie on map 7, which has no
// world-map continent. Loaded once per test program.
void LoadTables() {
  RouteTestLoadContinents();
  if (g_taxiPathNodeDB.IsLoaded()) return;
  dbtest::KdbcWriter nodes(TaxiPathNodeRec::kColumnKinds);
  struct {
    int32_t id, path, map, flags;
  } const rows[] = {{10, 1, 0, 2}, {11, 1, 0, 2}, {12, 1, 1, 0}, {13, 1, 1, 2},
                    {14, 1, 1, 2}, {20, 2, 7, 2}, {21, 2, 7, 2}};
  for (const auto& r : rows)
    nodes.Row().I32(r.id).I32(r.path).I32(0).I32(r.map).F32(0.0f).F32(0.0f).I32(0).I32(r.flags).I32(0);
  Load(&g_taxiPathNodeDB, nodes);
  dbtest::KdbcWriter paths(TaxiPathRec::kColumnKinds);
  for (int32_t id : {1, 2}) paths.Row().I32(id).I32(0).I32(0).I32(0);
  Load(&g_taxiPathDB, paths);
  RouteTestLoadContinents();
  // Path 1 leg 0 bends through (0.5, 0.6); leg 1 is straight; path 2 leg 0 exists.
  dbtest::KdbcWriter splines(LoadingScreenTaxiSplinesRec::kColumnKinds);
  struct {
    int32_t id, path;
    float x0, y0;
    int32_t leg;
  } const curves[] = {{1, 1, 0.5f, 0.6f, 0}, {2, 1, 0.0f, 0.0f, 1}, {3, 2, 0.5f, 0.5f, 0}};
  for (const auto& c : curves) {
    splines.Row().I32(c.id).I32(c.path).F32(c.x0);
    for (int i = 1; i < 8; ++i) splines.F32(0.0f);
    splines.F32(c.y0);
    for (int i = 1; i < 8; ++i) splines.F32(0.0f);
    splines.I32(c.leg);
  }
  Load(&g_loadingScreenTaxiSplinesDB, splines);
}

std::string TexturePath(const std::string& name) { return ConsoleTestInstallPath() + "/" + name + ".tga"; }

void WriteTexture(const std::string& name) {
  std::filesystem::create_directories(std::filesystem::path(TexturePath(name)).parent_path());
  TgaSpec spec;
  spec.width = spec.height = 8;
  spec.data = TgaPattern(8, 8, 3);
  Bytes bytes = TgaBytes(spec);
  ConsoleTestWriteFile(TexturePath(name), std::string(bytes.begin(), bytes.end()));
}

std::string Tile(int n) { return "Interface/WorldMap/World/World" + std::to_string(n); }

int s_presents = 0;
void CountPresent() { ++s_presents; }
uint32_t s_transportPath = 1;
bool Transport(int32_t entry, uint32_t* path) {
  if (entry != 555) return false;
  *path = s_transportPath;
  return true;
}

class LoadingScreenRoute : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(SFileSetBaseDir((ConsoleTestInstallPath() + "/").c_str()));
    WriteTexture("Interface/Glues/LoadingScreens/DynamicElements");
    for (int n = 1; n <= 12; ++n) WriteTexture(Tile(n));
    GxDevSetFactory(GxDeviceRecordingCreate);
    m_device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    ASSERT_TRUE(m_device);
    m_device->m_caps.m_numTmus = 2;
    m_device->m_caps.m_numStreams = 16;
    m_device->m_caps.m_colorFormat = 1;
    TextureInitialize();
    LoadTables();
    LoadingScreenInitialize();
    const LOADINGSCREENHOOKS hooks = {Transport};
    LoadingScreenSetHooks(&hooks);
    const LOADINGSCREENDOUBLE frames = {CountPresent};
    LoadingScreenDoubleSet(&frames);
  }
  void TearDown() override {
    LoadingScreenDisable();
    LoadingScreenSetHooks(nullptr);
    LoadingScreenDoubleSet(nullptr);
    TextureDestroy();
    GxDevDestroy(g_theGxDevicePtr);
  }
  // The draws of the last paint: the twelve tiles, then the route.
  std::vector<CGxBatch> Draws() const {
    std::vector<CGxBatch> draws;
    for (const CGxDeviceRecording::Event& e : m_device->m_events)
      if (e.kind == CGxDeviceRecording::Rec_Draw) draws.push_back(e.batch);
    return draws;
  }
  static C3Vector Centre(uint32_t firstVertex) {
    const TSGrowableArray<DYNAMICELEMENTVERT>& v = LoadingScreenRouteVertices();
    return C3Vector((v[firstVertex].position.x + v[firstVertex + 3].position.x) / 2,
                    (v[firstVertex].position.y + v[firstVertex + 3].position.y) / 2, 0.0f);
  }

  CGxDeviceRecording* m_device = nullptr;
};

TEST_F(LoadingScreenRoute, PrepareLaysShipsAtTheDocksAndDotsAlongTheCurve) {
  ASSERT_TRUE(LoadingScreenRoutePrepare(1, 0));
  const TSGrowableArray<DYNAMICELEMENTVERT>& v = LoadingScreenRouteVertices();
  ASSERT_GE(v.Count(), 16u);
  uint32_t dots = (v.Count() - 8) / 4;
  EXPECT_EQ(v.Count() % 4, 0u);
  // From stop 11 (map 0) to stop 13 (map 1, the next leg's first).
  const C3Vector a(0.5f + 10.0f * 0.015968064f, 1.0f - (-5.0f * 0.023952097f + 0.5f), 0.0f), b(0.5f, 0.5f, 0.0f);
  EXPECT_NEAR(Centre(0).x, a.x, 1e-5);
  EXPECT_NEAR(Centre(0).y, a.y, 1e-5);
  EXPECT_NEAR(Centre(4).x, b.x, 1e-5);
  EXPECT_NEAR(v[3].position.x - v[0].position.x, 0.04f, 1e-5);
  EXPECT_NEAR(v[3].position.y - v[0].position.y, 0.053f, 1e-5);
  EXPECT_EQ(v[0].texCoord.x, 0.5f);  // the departure ship's quadrant
  EXPECT_EQ(v[4].texCoord.x, 0.0f);  // the arrival ship's
  EXPECT_EQ(v[0].color.a, 255);
  EXPECT_NEAR(Centre(8).x, a.x, 1e-5);  // the first dot at the departure dock
  EXPECT_NEAR(Centre(8 + 4 * (dots - 1)).x, b.x, 1e-5);
  EXPECT_NEAR(Centre(8 + 4 * (dots - 1)).y, b.y, 1e-5);
  EXPECT_EQ(v[8].texCoord.y, 1.0f);
  EXPECT_NEAR(v[11].position.x - v[8].position.x, 0.02f, 1e-5);
  // Off the straight line from dock to dock: the curve passes (0.5, 0.6).
  auto offLine = [&](const C3Vector& p) { return std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)); };
  EXPECT_GT(offLine(Centre(8 + 4 * (dots / 2))), 0.005f);
  // A first control point of (0, 0): straight from dock to dock (leg 1 back to leg 0).
  ASSERT_TRUE(LoadingScreenRoutePrepare(1, 1));
  uint32_t straight = (LoadingScreenRouteVertices().Count() - 8) / 4;
  for (uint32_t d = 0; d < straight; ++d) EXPECT_LT(offLine(Centre(8 + 4 * d)), 1e-4f) << d;
}

TEST_F(LoadingScreenRoute, AnUnpreparableRouteLeavesNothing) {
  struct Case {
    uint32_t path, leg;
  } const cases[] = {
      {0, 0},  // a path without legs
      {1, 5},  // no such leg (and no spline row)
      {2, 0},  // its map has no world-map continent
      {9, 0},  // beyond the paths
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadingScreenRoutePrepare(1, 0));
    EXPECT_FALSE(LoadingScreenRoutePrepare(c.path, c.leg)) << c.path << "/" << c.leg;
    EXPECT_EQ(LoadingScreenRouteVertices().Count(), 0u) << c.path << "/" << c.leg;
    EXPECT_FALSE(LoadingScreenRouteDraw());
  }
  // A tile that does not load fails the prepare too.
  std::filesystem::remove(TexturePath(Tile(12)));
  EXPECT_FALSE(LoadingScreenRoutePrepare(1, 0));
  EXPECT_EQ(LoadingScreenRouteVertices().Count(), 0u);
}

TEST_F(LoadingScreenRoute, TheLegIsFoundByTheMapOfItsFirstStop) {
  EXPECT_EQ(LoadingScreenRouteFindLeg(1, 0), 0);
  EXPECT_EQ(LoadingScreenRouteFindLeg(1, 1), 1);
  EXPECT_EQ(LoadingScreenRouteFindLeg(1, 5), -1);
  EXPECT_EQ(LoadingScreenRouteFindLeg(8, 0), -1);
}

TEST_F(LoadingScreenRoute, DotsAppearWithTheProgressAndReplaceThePictureAndBar) {
  m_device->ClearEvents();
  // Another transport: the map's picture and the bar.
  LoadingScreenEnableTransfer(444, 1, 0);
  EXPECT_EQ(LoadingScreenCurrentMap(), 0);
  EXPECT_EQ(LoadingScreenRouteVertices().Count(), 0u);
  LoadingScreenDisable();
  m_device->ClearEvents();
  // The player's transport arriving on map 1: leg 1's route.
  LoadingScreenEnableTransfer(555, 1, 0);
  EXPECT_EQ(LoadingScreenCurrentMap(), -1);
  uint32_t dots = (LoadingScreenRouteVertices().Count() - 8) / 4;
  std::vector<CGxBatch> draws = Draws();
  ASSERT_EQ(draws.size(), 13u);  // twelve tiles and the route; no picture, no bar
  for (int i = 0; i < 12; ++i) EXPECT_EQ(draws[i].m_count, 4u) << i;
  EXPECT_EQ(draws[12].m_count, 6u * 1 + 12);  // one dot at progress 0, and the ships
  EXPECT_EQ(draws[12].m_maxIndex, 11u);
  // Everything loaded: every dot.
  m_device->ClearEvents();
  LoadingScreenOnFileProgress(1.0f, 0);
  LoadingScreenOnWorldProgress(1.0f, nullptr);
  draws = Draws();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().m_count, 6u * dots + 12);
  EXPECT_EQ(draws.back().m_maxIndex, 4u * dots + 7);
  // The transport form with a leg that cannot be prepared shows the picture again.
  LoadingScreenDisable();
  LoadingScreenEnable(0);
  LoadingScreenEnableTransportLeg(555, 7);
  EXPECT_EQ(LoadingScreenCurrentMap(), 0);
}

}  // namespace
