// On the OpenGL device under a private X server: a fixture map's loading screen
// (its picture and the progress bar where they belong) and a crossing's route map
// (the world-map tiles, the ships and the dots shown so far), read back from the
// frame each redraw presents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/ScreenUnits.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "LoadingScreen.h"
#include "LoadingScreenDouble.h"
#include "RouteTestTables.h"
#include "SFile.h"
#include "Services/Texture/Texture.h"
#include "TestClientDB.h"
#include "TestConsole.h"
#include "TestGlDevice.h"
#include "TestTgaWriter.h"

namespace {

const int kWidth = 640, kHeight = 480;

// The last presented frame, top row first.
std::vector<gltest::Rgb> s_frame;

void Capture() {
  TSGrowableArray<NQuorrel::CImVector> pixels;
  GxSceneReadRect(CGxIRect{0, 0, kHeight, kWidth}, pixels);
  s_frame.clear();
  for (uint32_t i = 0; i < pixels.Count(); ++i) s_frame.push_back({pixels[i].r, pixels[i].g, pixels[i].b});
}

// The pixel at a point of the window given in 0..1 from its bottom-left corner.
gltest::Rgb At(float x, float y) {
  int px = int(x * kWidth), py = kHeight - 1 - int(y * kHeight);
  if (s_frame.size() != size_t(kWidth) * kHeight) return {-1, -1, -1};
  return s_frame[size_t(py) * kWidth + size_t(px)];
}

bool Close(gltest::Rgb a, gltest::Rgb b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 90;
}

// Pixels near want (red by default) in the box (x0, y0)-(x1, y1), in 0..1 from the bottom left.
int Count(float x0, float y0, float x1, float y1, gltest::Rgb want = {255, 0, 0}) {
  int n = 0;
  for (int py = int(y0 * kHeight); py < int(y1 * kHeight); ++py)
    for (int px = int(x0 * kWidth); px < int(x1 * kWidth); ++px)
      if (Close(At((px + 0.5f) / kWidth, (py + 0.5f) / kHeight), want)) ++n;
  return n;
}

// A Targa image of w x h: colour(x, y) gives b, g, r, a of each pixel (row 0 at the bottom).
template <class F>
void WriteTga(const std::string& name, uint16_t w, uint16_t h, F colour) {
  TgaSpec spec;
  spec.width = w;
  spec.height = h;
  spec.depth = 32;
  spec.descriptor = 8;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t argb = colour(x, y);
      for (int shift : {0, 8, 16, 24}) spec.data.push_back(uint8_t(argb >> shift));
    }
  Bytes bytes = TgaBytes(spec);
  std::string path = ConsoleTestInstallPath() + "/" + name + ".tga";
  for (char& c : path)
    if (c == '\\') c = '/';
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ConsoleTestWriteFile(path, std::string(bytes.begin(), bytes.end()));
}

template <class Rec>
void Load(KelClientDB<Rec>* table, dbtest::KdbcWriter& w) {
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table->LoadFrom(&file));
}

// Map 3 shows loading screen 5; maps 0 and 1 carry the route of path 1 (leg 0
// from map 0 to map 1, bending through (0.5, 0.6)).
void LoadTables() {
  RouteTestLoadContinents();
  dbtest::KdbcWriter maps(MapRec::kColumnKinds);
  for (int32_t id : {0, 1, 3}) {
    maps.Row().I32(id);
    for (const char* kind = MapRec::kColumnKinds + 1; kind[1]; ++kind) *kind == 's' ? maps.Str("") : maps.I32(0);
    maps.I32(id == 3 ? 5 : 0);
  }
  Load(&g_mapDB, maps);
  dbtest::KdbcWriter screens(LoadingScreensRec::kColumnKinds);
  screens.Row().I32(5).Str("Test").Str("Interface\\Glues\\LoadingScreens\\Test.tga");
  Load(&g_loadingScreensDB, screens);
  dbtest::KdbcWriter nodes(TaxiPathNodeRec::kColumnKinds);
  struct {
    int32_t id, map;
  } const rows[] = {{10, 0}, {11, 0}, {13, 1}, {14, 1}};
  for (const auto& r : rows) nodes.Row().I32(r.id).I32(1).I32(0).I32(r.map).F32(0.0f).F32(0.0f).I32(0).I32(2).I32(0);
  Load(&g_taxiPathNodeDB, nodes);
  dbtest::KdbcWriter paths(TaxiPathRec::kColumnKinds);
  paths.Row().I32(1).I32(0).I32(0).I32(0);
  Load(&g_taxiPathDB, paths);
  dbtest::KdbcWriter splines(LoadingScreenTaxiSplinesRec::kColumnKinds);
  splines.Row().I32(1).I32(1).F32(0.5f);
  for (int i = 1; i < 8; ++i) splines.F32(0.0f);
  splines.F32(0.6f);
  for (int i = 1; i < 8; ++i) splines.F32(0.0f);
  splines.I32(0);
  Load(&g_loadingScreenTaxiSplinesDB, splines);
}

bool Transport(int32_t entry, uint32_t* path) {
  *path = 1;
  return entry == 555;
}

const uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kGrey = 0xFF404040u;

class LoadingScreenDisplay : public testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(SFileSetBaseDir((ConsoleTestInstallPath() + "/").c_str()));
    LoadTables();
    WriteTga("Interface\\Glues\\LoadingScreens\\Test", 8, 8, [](uint32_t, uint32_t) { return kRed; });
    WriteTga("Interface\\Glues\\LoadingBar\\Loading-BarFill", 8, 8, [](uint32_t, uint32_t) { return kGreen; });
    // The border: a blue frame four texels wide around a clear middle.
    WriteTga("Interface\\Glues\\LoadingBar\\Loading-BarBorder", 64, 16,
             [](uint32_t x, uint32_t y) { return x < 4 || x >= 60 || y < 4 || y >= 12 ? kBlue : 0u; });
    for (int n = 1; n <= 12; ++n)
      WriteTga("Interface\\WorldMap\\World\\World" + std::to_string(n), 8, 8, [](uint32_t, uint32_t) { return kGrey; });
    // The route's elements: a ship in each upper quarter (a red ring, clear inside, so
    // that a dot under it shows), the dot in the lower left (green).
    WriteTga("Interface\\Glues\\LoadingScreens\\DynamicElements", 64, 64, [](uint32_t x, uint32_t y) {
      bool ring = x % 32 < 6 || x % 32 >= 26 || y % 32 < 6 || y % 32 >= 26;
      return y >= 32 ? (ring ? kRed : 0u) : x < 32 ? kGreen : 0u;
    });
  }
  void SetUp() override {
    ASSERT_TRUE(SFileSetBaseDir((ConsoleTestInstallPath() + "/").c_str()));
    ASSERT_TRUE(gltest::CreateDevice(kWidth, kHeight));
    ScreenSetAspect(4.0f / 3.0f);
    TextureInitialize();
    LoadingScreenInitialize();
    const LOADINGSCREENHOOKS hooks = {Transport};
    LoadingScreenSetHooks(&hooks);
    const LOADINGSCREENDOUBLE frames = {Capture};
    LoadingScreenDoubleSet(&frames);
  }
  void TearDown() override {
    LoadingScreenDisable();
    LoadingScreenSetHooks(nullptr);
    LoadingScreenDoubleSet(nullptr);
    TextureDestroy();
    GxDevDestroy(g_theGxDevicePtr);
  }
};

TEST_F(LoadingScreenDisplay, PictureAndBarWhereTheyBelong) {
  LoadingScreenEnable(3);
  LoadingScreenOnFileProgress(1.0f, 0);                         // 70 % loaded: the fill ends at 0.2375 + 0.7 x 0.525
  EXPECT_TRUE(gltest::Near(At(0.5f, 0.5f), {255, 0, 0}, 8));    // the map's picture
  EXPECT_TRUE(gltest::Near(At(0.05f, 0.95f), {255, 0, 0}, 8));  // to the window's corners
  EXPECT_TRUE(gltest::Near(At(0.3f, 0.075f), {0, 255, 0}, 8));  // the fill
  EXPECT_TRUE(gltest::Near(At(0.59f, 0.075f), {0, 255, 0}, 8));
  EXPECT_TRUE(gltest::Near(At(0.62f, 0.075f), {255, 0, 0}, 8));   // the picture beyond it
  EXPECT_TRUE(gltest::Near(At(0.202f, 0.075f), {0, 0, 255}, 8));  // the border's ends
  EXPECT_TRUE(gltest::Near(At(0.798f, 0.075f), {0, 0, 255}, 8));
  EXPECT_TRUE(gltest::Near(At(0.5f, 0.0525f), {0, 0, 255}, 8));
  EXPECT_TRUE(gltest::Near(At(0.19f, 0.075f), {255, 0, 0}, 8));  // nothing outside the border
  EXPECT_TRUE(gltest::Near(At(0.5f, 0.11f), {255, 0, 0}, 8));
  EXPECT_EQ(Count(0.0f, 0.15f, 1.0f, 1.0f, {0, 255, 0}), 0);
}

TEST_F(LoadingScreenDisplay, TheRouteShowsOneDotAtTheStartAndAllAtTheEnd) {
  LoadingScreenEnableTransfer(555, 0, 1);
  ASSERT_EQ(LoadingScreenCurrentMap(), -1);
  // The tiles cover the window; no picture and no bar.
  EXPECT_TRUE(gltest::Near(At(0.05f, 0.95f), {64, 64, 64}, 8));
  EXPECT_TRUE(gltest::Near(At(0.3f, 0.075f), {64, 64, 64}, 8));
  // Map 0's dock (0.6597, 0.6198) and map 1's (0.5, 0.5): a ship at each, and at
  // progress 0 the one dot over the departing ship.
  EXPECT_GT(Count(0.64f, 0.60f, 0.68f, 0.64f), 0) << "no ship at the departure dock";
  EXPECT_GT(Count(0.64f, 0.60f, 0.68f, 0.64f, {0, 255, 0}), 0);
  EXPECT_GT(Count(0.48f, 0.48f, 0.52f, 0.52f), 0) << "no ship at the arrival dock";
  int greenAtStart = Count(0.0f, 0.0f, 1.0f, 1.0f, {0, 255, 0});
  EXPECT_EQ(greenAtStart, Count(0.64f, 0.60f, 0.68f, 0.64f, {0, 255, 0}));
  // Everything loaded: dots along the whole curve, off the straight line between the docks.
  LoadingScreenOnFileProgress(1.0f, 0);
  LoadingScreenOnWorldProgress(1.0f, nullptr);
  EXPECT_GT(Count(0.0f, 0.0f, 1.0f, 1.0f, {0, 255, 0}), 4 * greenAtStart);
  EXPECT_GT(Count(0.52f, 0.55f, 0.64f, 0.66f, {0, 255, 0}), 0);
}

}  // namespace
