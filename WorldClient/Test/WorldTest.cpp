// The world facade's own rules: the chunk rectangles around the viewer, the far
// clip's radius, the frame rate, the fifteen console commands and the three video
// options the world reads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "DayNight.h"
#include "SLog.h"
#include "Services/Particle/ParticleDensity.h"
#include "TestConsole.h"
#include "TestGxDevice.h"
#include "WaterParticulates.h"
#include "World.h"
#include "WorldLog.h"
#include "WorldVideoOptions.h"

namespace {

// Starts each test with the console commands registered and the world's statics at known values.
// Those statics belong to CWorld and outlive a test, so a change made in one test would otherwise
// reach the next. TearDown undoes SetUp in reverse order.
class World : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    // The command table is set up before WorldRegisterCommands adds to it, and destroyed only
    // after WorldUnregisterCommands has run.
    ConsoleCommandInitialize();
    WorldRegisterCommands();
    Reset();
  }
  // The state the world starts with.
  static void Reset() {
    // Zeroed first so that SetFarClip sees a changed value even when the last test left 350.
    CWorld::s_farClip = 0.0f;
    CWorld::SetFarClip(350.0f);
    CWorld::s_enables = CWorld::Enable_Initial;
    CWorld::s_nearLod = 3;
    CWorld::s_detailDoodadAlpha = 128;
    CWorld::s_simpleDoodads = 0;
    CWorld::s_shadowColor = NQuorrel::CImVector(0xFF, 0xFF, 0xFF, 0xFF);
    CWorld::s_waterMaxLod = 4;
  }
  void TearDown() override {
    WorldUnregisterCommands();
    ConsoleCommandDestroy();
    ConsoleTestBase::TearDown();
  }
  // Runs a console line; its result.
  static int32_t Run(const std::string& line) { return ConsoleCommandExecute(line.c_str(), false); }
};

// A viewer position and the two rectangles it must give, all edges inclusive. The map reaches
// 17066.666 from its middle and a chunk is 33.333 wide, so -266.67 lies in chunk (17066.666 +
// 266.67) / 33.333 = 520: 11 around it gives 509 to 531, and 13 gives 507 to 533.
struct RectCase {
  const char* what;
  float x, y;
  CiRect chunk;
  CiRect prepare;
};

// Row from world x, column from world y (the grid's rule), 11 chunks around, 13 kept.
const RectCase kRectCases[] = {
    {"the sample's spawn", -266.67f, -266.67f, {509, 509, 531, 531}, {507, 507, 533, 533}},
    {"the map's corner clamps to 0", 17066.0f, 17066.0f, {0, 0, 11, 11}, {0, 0, 13, 13}},
    {"the far corner clamps to 1023", -17066.0f, -17066.0f, {1012, 1012, 1023, 1023}, {1010, 1010, 1023, 1023}},
};

// Compares edge by edge, so a failure names the wrong edge and, through what, the position that
// caused it.
void ExpectRect(const CiRect& seen, const CiRect& expected, const char* what) {
  EXPECT_EQ(seen.miny, expected.miny) << what;
  EXPECT_EQ(seen.minx, expected.minx) << what;
  EXPECT_EQ(seen.maxy, expected.maxy) << what;
  EXPECT_EQ(seen.maxx, expected.maxx) << what;
}

}  // namespace

TEST_F(World, ChunkRectanglesFollowTheViewerAndStayOnTheMap) {
  for (const RectCase& c : kRectCases) {
    const NQuorrel::C3Vector p(c.x, c.y, 0.0f);
    CWorld::SetChunkRectFromCamera(&p);
    ExpectRect(CWorld::s_chunkRect, c.chunk, c.what);
    ExpectRect(CWorld::s_prepareRect, c.prepare, c.what);
  }
  // The two edges checked lie 150 from the viewer: 30 - 150 = -120 in height and 200 + 150 = 350
  // in y.
  const NQuorrel::C3Vector p(100.0f, 200.0f, 30.0f);
  CWorld::SetChunkRectFromCamera(&p);
  EXPECT_FLOAT_EQ(CWorld::s_doodadQueryBox.min.z, -120.0f);
  EXPECT_FLOAT_EQ(CWorld::s_mapObjQueryBox.max.y, 350.0f);
}

// A server position off the map streams nothing and says so once, instead of ending
// the program.
TEST_F(World, AViewerOffTheMapGetsAnEmptyRectangleAndOneLogLine) {
  // Twelve chunks past the edge, one more than the radius of 11 that the fixture's far clip gives,
  // so nothing within the radius touches the map.
  const float far = 17066.666f + 33.34f * 12.0f;
  const NQuorrel::C3Vector cases[] = {{far, 0.0f, 0.0f}, {-far, 0.0f, 0.0f}, {0.0f, far, 0.0f}, {0.0f, -far, 0.0f}};
  for (const NQuorrel::C3Vector& p : cases) {
    // Read again for each position, because each of the four calls must add a line of its own.
    uint32_t lines = WorldLogLineCount();
    CWorld::SetChunkRectFromCamera(&p);
    EXPECT_EQ(WorldLogLineCount(), lines + 1);
    // Empty means a minimum above its maximum. Rows are checked on one rectangle and columns on
    // the other for positions off either axis, so an axis that is still on the map must come out
    // inverted too.
    EXPECT_GT(CWorld::s_chunkRect.miny, CWorld::s_chunkRect.maxy);
    EXPECT_GT(CWorld::s_prepareRect.minx, CWorld::s_prepareRect.maxx);
  }
}

TEST_F(World, TheFarClipSetsTheChunkRadiusAndTheBuffersOnlyGrow) {
  struct {
    float farClip;
    // The radius is the far clip in chunks of 33.333, rounded up: 350 is 10.5 chunks and gives 11,
    // 777 is 23.3 and gives 24, 177 is 5.3 and gives 6.
    int32_t radius;
    // The viewer's own chunk plus the radius and two more on either side: 2 * (11 + 2) + 1 = 27.
    int32_t prepareWidth;
  } const cases[] = {{350.0f, 11, 27}, {777.0f, 24, 53}, {177.0f, 6, 17}};  // the widest before a narrower
  // From the middle of the map even 26 chunks to a side stay clear of the edges, so clamping
  // cannot change a width.
  const NQuorrel::C3Vector middle(0.0f, 0.0f, 0.0f);
  for (const auto& c : cases) {
    CWorld::SetFarClip(c.farClip);
    EXPECT_EQ(CWorld::s_chunkRadius[0], c.radius) << c.farClip;
    EXPECT_EQ(CWorld::s_chunkRadius[1], c.radius) << c.farClip;
    CWorld::SetChunkRectFromCamera(&middle);
    // Both edges are inclusive, so a width of 27 chunks shows as a difference of 26.
    EXPECT_EQ(CWorld::s_prepareRect.maxx - CWorld::s_prepareRect.minx, c.prepareWidth - 1) << c.farClip;
  }
  // The last far clip needs a radius of only 6, yet the capacities must still be those of radius
  // 24 from the row before it.
  EXPECT_EQ(CWorld::s_chunkVertexCapacity, 290 * 24 * 24);
  EXPECT_EQ(CWorld::s_chunkIndexCapacity, 1536 * 24 * 24);
}

// The terrain shadow pass draws this texture under the shadow colour: its pixels
// must reach the device, as the shadow colour of the moment it was made.
TEST_F(World, TheShadowTextureIsFilledWithTheShadowColour) {
  // GxDevCreate makes its device through this factory, so it is set first; the static_cast on the
  // next line relies on it.
  GxDevSetFactory(GxDeviceRecordingCreate);
  auto* device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
  ASSERT_TRUE(device);
  device->m_caps = GxTestCaps();
  // This test does not register the video options, whose default would supply this distance, so it
  // is set by hand before Initialize.
  CWorld::s_horizonFarClip = 2112.0f;
  CWorld::Initialize();
  ASSERT_NE(nullptr, CWorld::s_shadowTexture);
  device->TexFlush(CWorld::s_shadowTexture);
  const std::vector<std::vector<uint8_t>>* levels = device->TexLevels(CWorld::s_shadowTexture);
  ASSERT_TRUE(levels);
  // One level of 8 by 8 pixels at 4 bytes is 256 bytes. Reset made the shadow colour 0xFF in all
  // four channels, so the check holds whatever the byte order.
  ASSERT_EQ(8u * 8u * 4u, levels->front().size());
  for (uint8_t byte : levels->front()) ASSERT_EQ(0xFF, byte);
  // The world goes first, while the device that holds its texture still exists.
  CWorld::Destroy();
  GxDevDestroy(g_theGxDevicePtr);
}

// The world makes its one cloud of specks at start-up, dormant until the camera's liquid
// turns it on, and frees it at shutdown.
TEST_F(World, TheWaterSpecksLiveWithTheWorld) {
  GxDevSetFactory(GxDeviceRecordingCreate);
  auto* device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
  ASSERT_TRUE(device);
  device->m_caps = GxTestCaps();
  CWorld::s_horizonFarClip = 2112.0f;
  CWorld::Initialize();
  CWaterParticulates* specks = CWorld::s_waterParticulates;
  ASSERT_NE(nullptr, specks);
  EXPECT_EQ(CWaterParticulates::MAX_PARTICLES, specks->m_count);
  EXPECT_FLOAT_EQ(1.0f / 36.0f, specks->m_size);
  EXPECT_FLOAT_EQ(30.0f, specks->m_boxSize);
  EXPECT_FALSE(specks->m_enabled);
  EXPECT_NE(nullptr, specks->m_texture);
  // After this call specks points at freed memory, so only the static pointer is looked at.
  CWorld::Destroy();
  EXPECT_EQ(nullptr, CWorld::s_waterParticulates);
  GxDevDestroy(g_theGxDevicePtr);
}

TEST_F(World, TheFramerateAveragesTheLastThirtyFrames) {
  // With no time recorded the average is zero, and the rate must be a fixed 100 instead of a
  // division by zero.
  for (float& t : CWorld::s_frameTimes) t = 0.0f;
  EXPECT_FLOAT_EQ(CWorld::GetFramerate(), 100.0f);
  // With 0.02 seconds in each slot the rate is 1 / 0.02 = 50, whichever slot would be written
  // next.
  for (float& t : CWorld::s_frameTimes) t = 0.02f;
  EXPECT_NEAR(CWorld::GetFramerate(), 50.0f, 1e-3);
}

TEST_F(World, TheLodDistancesKeepTheirRanges) {
  // The setters return 0 for a refused distance and 1 for a stored one. The limits themselves are
  // valid: 250 at the top of the first range, 80 at the bottom of the second.
  EXPECT_EQ(CWorld::SetLodDistance(300.0f), 0);
  EXPECT_EQ(CWorld::SetLodDistance(250.0f), 1);
  EXPECT_FLOAT_EQ(CWorld::s_lodDist, 250.0f);
  EXPECT_EQ(CWorld::SetTextureLodDistance(79.0f), 0);
  EXPECT_EQ(CWorld::SetTextureLodDistance(80.0f), 1);
  CWorld::SetAnisotropy(8);
  // The shift is the exponent of the level: 1 << 3 = 8 and 1 << 0 = 1.
  EXPECT_EQ(CWorld::s_anisotropyShift, 3);
  CWorld::SetAnisotropy(1);
  EXPECT_EQ(CWorld::s_anisotropyShift, 0);
}

namespace {

// One typed line, what ConsoleCommandExecute must return for it, and a check of the world's state
// afterwards.
struct CommandCase {
  const char* line;
  int32_t result;
  const char* message;  // "" for none
  bool (*check)();
};

bool DetailDoodadsOff() { return !(CWorld::s_enables & CWorld::Enable_DetailDoodads); }
// "maxLOD 1" must move the value from 3 to 2, while 7 and -1 end at 3 and print nothing.
bool NearLod2() { return CWorld::s_nearLod == 2; }
bool NearLod3() { return CWorld::s_nearLod == 3; }
bool CullOff() { return !(CWorld::s_enables & CWorld::Enable_TerrainCull); }
// The first number is the alpha: 1 becomes 0xFF. Each 0.5 is 127.5 of 255, cut down to 127 = 0x7F.
bool ShadowColourGrey() {
  const NQuorrel::CImVector& c = CWorld::s_shadowColor;
  return c.a == 0xFF && c.r == 0x7F && c.g == 0x7F && c.b == 0x7F;
}
// A refused setShadow must leave Reset's white whole, including the channels whose own numbers
// were in range.
bool ShadowColourWhite() {
  const NQuorrel::CImVector& c = CWorld::s_shadowColor;
  return c.a == 0xFF && c.r == 0xFF && c.g == 0xFF && c.b == 0xFF;
}
bool WaterLod4() { return CWorld::s_waterMaxLod == 4; }
// -2 takes the value from 4 down to 0, so a number below the range is clamped to its end and not
// ignored.
bool WaterLod0() { return CWorld::s_waterMaxLod == 0; }
bool Waves3() { return CWorld::s_waterWaves == 3; }
bool Specular0() { return CWorld::s_waterSpecular == 0; }
bool Ripples0() { return CWorld::s_waterRipples == 0; }
bool ParticulatesOff() { return !(CWorld::s_enables & CWorld::Enable_WaterParticulates); }
bool ShadowsOff() { return !(CWorld::s_enables & CWorld::Enable_TerrainShadows); }
bool LowDetailOff() { return !(CWorld::s_enables & CWorld::Enable_LowDetail); }
bool SimpleDoodadsOn() { return CWorld::s_simpleDoodads != 0; }
// 256 is one past the range: the command prints the range and keeps 128, but still returns 1.
bool Alpha128() { return CWorld::s_detailDoodadAlpha == 128; }
bool Alpha40() { return CWorld::s_detailDoodadAlpha == 40; }
// For the refused log commands, which have no world state to look at; result and message carry the
// test.
bool Nothing() { return true; }

// Each row starts from the fixture's state (the switches as the world starts them).
const CommandCase kCommands[] = {
    {"showDetailDoodads", 1, "Detail doodads disabled.", DetailDoodadsOff},
    {"maxLOD 1", 1, "", NearLod2},
    {"maxLOD 7", 1, "", NearLod3},
    {"maxLOD -1", 1, "", NearLod3},
    {"showCull", 1, "Terrain culling disabled.", CullOff},
    {"setShadow 1 0.5 0.5 0.5", 1, "", ShadowColourGrey},
    {"setShadow 1 0.5 0.5", 0, "Color values must be in range (0.0,1.0).", ShadowColourWhite},
    {"setShadow 1 0.5 0.5 1.5", 0, "Color values must be in range (0.0,1.0).", ShadowColourWhite},
    {"waterMaxLOD 9", 1, "", WaterLod4},
    {"waterMaxLOD -2", 1, "", WaterLod0},
    {"waterWaves 3", 1, "", Waves3},
    {"waterSpecular 0", 1, "", Specular0},
    {"waterRipples 0", 1, "", Ripples0},
    {"waterParticulates", 1, "Particulates disabled", ParticulatesOff},
    {"showShadow", 1, "Terrain shadow disabled.", ShadowsOff},
    {"showLowDetail", 1, "Terrain low detail disabled.", LowDetailOff},
    {"showSimpleDoodads", 1, "Simple doodads enabled.", SimpleDoodadsOn},
    {"detailDoodadAlpha 256", 1, "Alpha ref range 0 - 255.", Alpha128},
    {"detailDoodadAlpha 40", 1, "", Alpha40},
    {"enumTextures", 0, "Must specify log file name.", Nothing},
    {"enumTextureGxCache", 0, "Must specify log file name.", Nothing},
    {"enumTextures ..\\..\\escape", 0, "A log file name may hold only letters, digits, '_' and '-'.", Nothing},
};

}  // namespace

TEST_F(World, TheFifteenCommands) {
  for (const CommandCase& c : kCommands) {
    Reset();
    // Cleared after Reset, so the output checked below comes from the row's own line.
    ConsoleTestClearOutput();
    EXPECT_EQ(Run(c.line), c.result) << c.line;
    // A row with a message needs that line to be present; a row without one must print nothing at
    // all.
    if (*c.message)
      EXPECT_TRUE(ConsoleTestSaw(c.message, 0)) << c.line << ": " << ConsoleTestOutputText();
    else
      EXPECT_TRUE(ConsoleTestOutput().empty()) << c.line << ": " << ConsoleTestOutputText();
    EXPECT_TRUE(c.check()) << c.line;
  }
  Reset();
  // A toggle names the state after it, and toggles back.
  Run("showShadow");
  ConsoleTestClearOutput();
  Run("showShadow");
  EXPECT_TRUE(ConsoleTestSaw("Terrain shadow enabled.", 0));
  EXPECT_TRUE(CWorld::s_enables & CWorld::Enable_TerrainShadows);
  for (const char* name : {"showDetailDoodads", "maxLOD", "showCull", "setShadow", "waterMaxLOD", "waterWaves",
                           "waterSpecular", "waterRipples", "waterParticulates", "showShadow", "showLowDetail",
                           "showSimpleDoodads", "detailDoodadAlpha", "enumTextures", "enumTextureGxCache"}) {
    // An assertion, because the next line dereferences the lookup.
    ASSERT_NE(ConsoleCommandLookup(name), nullptr) << name;
    // rfind with position 0 can match only at the start, so it tests for a prefix: "enumTextures"
    // belongs to debug, "showCull" to graphics.
    EXPECT_EQ(ConsoleCommandLookup(name)->m_category,
              uint32_t(std::string(name).rfind("enum", 0) == 0 ? CATEGORY_DEBUG : CATEGORY_GRAPHICS))
        << name;
  }
}

// Log names come from typed lines, scripts and add-ons: only a plain file name may
// reach the log folder.
TEST(WorldLogName, OnlyPlainNamesAreTaken) {
  // A dot is refused anywhere, which rules out extensions as well as "..", and bytes above 0x7F
  // are refused, so only ASCII letters count. The empty name is not plain either.
  struct {
    const char* name;
    bool plain;
  } const cases[] = {{"textures", true}, {"Tex_2-b", true}, {"", false},   {"..\\up", false},   {"a/b", false},
                     {"a.b", false},     {"a b", false},    {"C:", false}, {"\xC3\xA9", false}, {"0123456789", true}};
  for (const auto& c : cases) EXPECT_EQ(WorldIsPlainLogName(c.name), c.plain) << c.name;
}

TEST_F(World, TheVideoOptionsCheckTheirRanges) {
  ConsoleTestDestroyAtExit();
  // Registering applies the defaults at once; the four checks below read them before any line is
  // typed.
  WorldRegisterVideoOptions();
  EXPECT_FLOAT_EQ(CWorld::s_farClip, 350.0f);
  EXPECT_FLOAT_EQ(CWorld::s_horizonFarClip, 2112.0f);
  EXPECT_FLOAT_EQ(WorldVideoFarClip(), 350.0f);
  EXPECT_EQ(WorldVideoShadowLevel(), 1);
  // The rows build on each other: "farclip 177" still expects the horizon of 900 set by the row
  // above it, and a refused line expects the old values.
  struct {
    const char* line;
    const char* message;
    float farClip;
    float horizon;
    int32_t shadowLevel;
  } const cases[] = {
      {"farclip 100", "FarClip must be in range 177.0 - 777.0.", 350.0f, 2112.0f, 1},
      {"horizonfarclip 700", "HorizonFarClip must be in range 878.000000 - 2112.000000.", 350.0f, 2112.0f, 1},
      {"horizonfarclip 900", "", 350.0f, 900.0f, 1},
      {"farclip 177", "", 177.0f, 900.0f, 1},
      {"shadowLevel 2", "Shadow mip level must be in range 0 - 1.", 177.0f, 900.0f, 1},
      {"shadowLevel -1", "Shadow mip level changed upon restart.", 177.0f, 900.0f, -1},
  };
  for (const auto& c : cases) {
    ConsoleTestClearOutput();
    Run(c.line);
    // Unlike the command table, an empty message here does not demand silence.
    if (*c.message) {
      EXPECT_TRUE(ConsoleTestSaw(c.message, 0)) << c.line << ": " << ConsoleTestOutputText();
    }
    EXPECT_FLOAT_EQ(CWorld::s_farClip, c.farClip) << c.line;
    EXPECT_FLOAT_EQ(CWorld::s_horizonFarClip, c.horizon) << c.line;
    EXPECT_EQ(WorldVideoShadowLevel(), c.shadowLevel) << c.line;
  }
  // The last accepted far clip was 177, or 5.3 chunks, so the option must have updated the radius
  // along with the distance.
  EXPECT_EQ(CWorld::s_chunkRadius[0], 6);
  // The particle density: the console takes 0.3 to 1.0 only.
  struct {
    const char* line;
    bool refused;
    float density;
  } const densities[] = {{"particleDensity 0.5", false, 0.5f},
                         {"particleDensity 0.2", true, 0.5f},
                         {"particleDensity 1.5", true, 0.5f},
                         {"particleDensity 0.3", false, 0.3f}};
  // A refused density leaves the one from the row above, so 0.2 and 1.5 both still read 0.5.
  for (const auto& c : densities) {
    ConsoleTestClearOutput();
    Run(c.line);
    EXPECT_EQ(ConsoleTestSaw("Value must be between 0.3 and 1.0.", 0), c.refused) << c.line;
    EXPECT_FLOAT_EQ(ParticleGetDensity(), c.density) << c.line;
  }
  // Reset does not cover the density, so it is put back by hand for the tests that follow.
  ParticleSetDensity(1.0f);
}

// Without a light table: white light, the fog from halfway to the far clip, shadows
// at a third of the ambient light.
TEST(WorldDayNight, AMapWithoutLightsIsWhiteWithFogAtTheFarClip) {
  DayNightInitialize("World\\Maps\\Sample\\lights.lit", false);
  DNState* state = DayNightGetState();
  // Set before the update, which derives the fog from it: the end at 350 and the start at 350 / 2
  // = 175.
  state->farClip = 350.0f;
  DayNightUpdate();
  EXPECT_FLOAT_EQ(state->fog.end, 350.0f);
  EXPECT_FLOAT_EQ(state->fog.start, 175.0f);
  EXPECT_EQ(state->fog.color.r, 0xFF);
  EXPECT_EQ(state->directColor.g, 0xFF);
  // A third of the white ambient light: 255 / 3 = 85, with the alpha left full.
  EXPECT_EQ(state->shadowColor.r, 85);
  EXPECT_EQ(state->shadowColor.a, 0xFF);
  // The light must point downwards and have unit length.
  EXPECT_LT(state->lightDir.z, 0.0f);
  EXPECT_NEAR(std::sqrt(state->lightDir.x * state->lightDir.x + state->lightDir.y * state->lightDir.y +
                        state->lightDir.z * state->lightDir.z),
              1.0f, 1e-5);
}

// A plain name writes the texture list and the terrain's share into its own log.
TEST_F(World, EnumTexturesWritesItsLogInTheLogsFolder) {
  // Another test in the same process may have started the log already.
  if (!SLogIsInitialized()) SLogInitialize();
  EXPECT_EQ(Run("enumTextures worldtex"), 1);
  std::string found;
  // The file's name continues after "worldtex_" with text the test does not know, so the folder is
  // searched by prefix.
  for (const auto& entry : std::filesystem::directory_iterator(ConsoleTestPrefPath() + "/Logs"))
    if (entry.path().filename().string().rfind("worldtex_", 0) == 0) found = entry.path().string();
  ASSERT_FALSE(found.empty());
  std::ifstream file(found);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The share is 0.00 because CMap::GetTerrainTextureBytes returns 0 in this test build.
  EXPECT_NE(text.find("Terrain Texture in Mbytes:\t\t0.00"), std::string::npos) << text;
}
