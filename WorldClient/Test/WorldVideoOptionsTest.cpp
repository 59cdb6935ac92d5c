// The world's video options on a recording device: what each value does to the world,
// what it says and whether the variable takes it; the start-up pass and Config.ktf.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "DetailDoodad.h"
#include "MapOptions.h"
#include "Services/Particle/ParticleDensity.h"
#include "Services/Texture/Texture.h"
#include "TestConsole.h"
#include "TestGxDevice.h"
#include "World.h"
#include "WorldVideoOptions.h"

namespace {

// Gives each test a recording device, an empty command table and cleared world state, but leaves
// the options unregistered. A test calls Register itself once it has changed the device's caps or
// written a settings file, since registration already depends on both.
class WorldVideoOptions : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    // The factory decides which device GxDevCreate makes, so it comes first and the cast below
    // depends on it.
    GxDevSetFactory(GxDeviceRecordingCreate);
    m_device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    ASSERT_TRUE(m_device);
    m_device->m_caps = GxTestCaps();
    // Zero counts as having pixel shaders; the test for a device without them sets -1 before it
    // registers.
    m_device->m_caps.m_pixelShaderTarget = 0;
    m_device->m_caps.m_texFilterAnisotropic = 1;
    ConsoleCommandInitialize();
    // Cleared so that any bit found later was set by registration or by a typed line. The start-up
    // test compares the whole word and relies on this.
    CWorld::s_enables = 0;
    // Zero is no valid far clip, so the 350 and 2112 read later can only come from the options'
    // callbacks.
    CWorld::s_farClip = 0.0f;
    CWorld::s_horizonFarClip = 0.0f;
    g_mapOptions = MAPOPTIONS();
    // The cache is global and may survive from an earlier test. Without this, registration would
    // not report "first time - starting up".
    BspNodeCacheDestroy();
  }
  void TearDown() override {
    // The variables were made after the command table, in Register, so they are destroyed before
    // it. The device goes after both.
    CVar_Destroy();
    ConsoleCommandDestroy();
    GxDevDestroy(g_theGxDevicePtr);
    ConsoleTestBase::TearDown();
  }
  // Runs the settings file and registers the options.
  void Register() {
    // Reads the settings file, so a test that wants saved values must write the file before
    // calling Register.
    CVar_Initialize("Config.ktf");
    // Drops what reading the settings printed, so Lines() afterwards holds only the output of
    // registration.
    ConsoleTestClearOutput();
    WorldRegisterVideoOptions();
  }
  // Returns the text of the captured lines in order, so a test can compare the whole output at
  // once and an extra line fails it too.
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const CapturedLine& line : ConsoleTestOutput()) lines.push_back(line.text);
    return lines;
  }
  // The name must belong to a known variable, as the lookup is dereferenced unchecked. The result
  // can still be null: lightMaps exists but never takes a value.
  static const char* Value(const char* name) { return CVar_Lookup(name)->m_stringValue; }

  // Set by SetUp and not deleted through this pointer; TearDown destroys the device through
  // g_theGxDevicePtr.
  CGxDeviceRecording* m_device = nullptr;
};

// The filter that default texture flags give at the moment of the call. It shows whether trilinear
// and anisotropic reach the texture code as well as the world's switches.
EGxTexFilter DefaultFilter() { return EGxTexFilter(TextureMakeFlags(CGxTexFlags(), 1).m_filter); }

// True only when all the given bits are set, so with several bits !Has does not mean that none is.
bool Has(uint32_t bits) { return (CWorld::s_enables & bits) == bits; }

// One typed line and the three things it is judged by: the variable's text, the console output and
// the state of the world.
struct OptionCase {
  const char* line;
  // This is about the text, not about the value in use. "lodDist 300" is out of range and sets the
  // world to 77, yet the variable keeps "300"; "SmallCull 3" is refused and keeps its old text.
  bool taken;           // the variable's text is the value typed
  // Compared with the complete output, so null demands silence. The second "fullAlpha 1" in a row
  // changes nothing and must print nothing.
  const char* message;  // the one console line, or none
  // Holds for refused lines too, where it checks that the old value survived: "MaxLights 5" must
  // leave 4. The lambdas capture nothing, which lets them convert to this plain pointer.
  bool (*effect)();
};

// In order: each row starts from the state the rows above left.
const OptionCase kCases[] = {
    {"lod 0", true, "Terrain LOD disabled.", [] { return !Has(CWorld::Enable_TerrainLod); }},
    {"lod 1", true, "Terrain LOD enabled.", [] { return Has(CWorld::Enable_TerrainLod); }},
    {"fullAlpha 1", true, "Full alpha on doodads enabled.", [] { return !Has(CWorld::Enable_DoodadFullAlphaOff); }},
    {"fullAlpha 1", true, nullptr, [] { return !Has(CWorld::Enable_DoodadFullAlphaOff); }},
    {"fullAlpha 0", true, "Full alpha on doodads disabled.", [] { return Has(CWorld::Enable_DoodadFullAlphaOff); }},
    {"doodadAnim 0", true, "Doodad animation disabled.", [] { return Has(CWorld::Enable_DoodadAnimOff); }},
    {"doodadAnim 1", true, "Doodad animation enabled.", [] { return !Has(CWorld::Enable_DoodadAnimOff); }},
    {"mapShadows 0", true, "Terrain shadows disabled.", [] { return !Has(CWorld::Enable_TerrainShadows); }},
    {"lightMaps 0", false, nullptr, [] { return true; }},
    {"lodDist 300", true, "Lod distance must be in range 50.0f - 250.0f.", [] { return CWorld::s_lodDist == 77.0f; }},
    {"lodDist 120", true, nullptr, [] { return CWorld::s_lodDist == 120.0f; }},
    {"lodDist far", true, nullptr, [] { return CWorld::s_lodDist == 100.0f; }},
    {"lodDist .6e2", true, nullptr, [] { return CWorld::s_lodDist == 60.0f; }},
    {"lodDist -", true, nullptr, [] { return CWorld::s_lodDist == 100.0f; }},
    {"SmallCull 3", false, "SmallCull must be in range 0.001 - 2.0.", [] { return CWorld::s_smallCull == 0.04f; }},
    {"SmallCull 0.5", true, nullptr, [] { return CWorld::s_smallCull == 0.5f; }},
    {"SmallCull tiny", true, nullptr, [] { return CWorld::s_smallCull == 0.04f; }},
    {"DistCull 900", false, "DistCull must be in range 1.0 - 888.888916.", [] { return CWorld::s_distCull == 500; }},
    {"DistCull 100", true, nullptr, [] { return CWorld::s_distCull == 100.0f; }},
    {"MaxLights 5", false, "MaxLights must be in range 1 - 4.", [] { return CWorld::s_maxLights == 4; }},
    {"MaxLights 2", true, nullptr, [] { return CWorld::s_maxLights == 2; }},
    {"shadowLevel -1", true, "Shadow mip level changed upon restart.", [] { return WorldVideoShadowLevel() == -1; }},
    {"shadowLevel 2", false, "Shadow mip level must be in range 0 - 1.", [] { return WorldVideoShadowLevel() == -1; }},
    {"alphaLevel 0", true, "Alpha mip level changed upon restart.", [] { return WorldVideoAlphaLevel() == 0; }},
    {"alphaLevel 3", false, "Alpha mip level must be in range 0 - 1.", [] { return WorldVideoAlphaLevel() == 0; }},
    {"texLodBias -1.5", false, "TexLodBias must be in range -1.0 - 1.0.", [] { return CWorld::s_texLodBias == 0.5f; }},
    {"texLodBias -0.25", true, nullptr, [] { return CWorld::s_texLodBias == -0.25f; }},
    {"trilinear 1", true, "Trilinear filtering enabled upon restart.",
     [] { return Has(CWorld::Enable_Trilinear) && DefaultFilter() == GxTex_LinearMipLinear; }},
    {"trilinear 0", true, "Trilinear filtering disabled upon restart.", [] { return !Has(CWorld::Enable_Trilinear); }},
    {"frillDensity 0", false, "Frill Density must be in range 1 - 128.",
     [] { return DetailDoodadFrillDensity() == 16; }},
    {"frillDensity 128", true, nullptr, [] { return DetailDoodadFrillDensity() == 128; }},
    {"horizonfarclip 700", false, "HorizonFarClip must be in range 878.000000 - 2112.000000.",
     [] { return CWorld::s_horizonFarClip == 2112.0f; }},
    {"horizonfarclip 900", true, nullptr, [] { return CWorld::s_horizonFarClip == 900.0f; }},
    {"farclip 778", false, "FarClip must be in range 177.0 - 777.0.", [] { return CWorld::s_farClip == 350.0f; }},
    // The horizon far clip set for the old far clip is pushed out where it is used.
    {"farclip 777", true, nullptr, [] { return CWorld::s_farClip == 777.0f && CWorld::HorizonFarClip() == 1305.0f; }},
    {"nearclip 2", false, "NearClip must be in range 0.01 - 1.0", [] { return CWorld::s_nearClip == 0.1f; }},
    {"nearclip 0.5", true, nullptr, [] { return CWorld::s_nearClip == 0.5f; }},
    {"specular 1", true, "Specular enabled", [] { return Has(CWorld::Enable_Specular); }},
    {"specular 0", true, "Specular disabled.", [] { return !Has(CWorld::Enable_Specular); }},
    {"mapObjOverbright 0", true, "MapObjOverbright disabled.", [] { return !g_mapOptions.mapObjOverbright; }},
    {"mapObjOverbright 1", true, "MapObjOverbright enabled", [] { return g_mapOptions.mapObjOverbright; }},
    {"mapObjLightLOD 3", false, "MapObjLightLOD must be 0-2", [] { return g_mapOptions.mapObjLightLod == 0; }},
    {"mapObjLightLOD 2", true, nullptr, [] { return g_mapOptions.mapObjLightLod == 2; }},
    {"pixelShaders 1", true, "Pixel shaders enabled.", [] { return Has(CWorld::Enable_PixelShaders); }},
    {"pixelShaders 0", true, "Pixel shaders disabled.", [] { return !Has(CWorld::Enable_PixelShaders); }},
    {"particleDensity 0.2", false, "Value must be between 0.3 and 1.0.", [] { return ParticleGetDensity() == 1.0f; }},
    {"particleDensity 0.5", true, nullptr, [] { return ParticleGetDensity() == 0.5f; }},
    {"unitDrawDist 10", false, "Value must be between 20 and 300.", [] { return CWorld::s_unitDrawDist == 300.0f; }},
    {"unitDrawDist 150", true, nullptr, [] { return CWorld::s_unitDrawDist == 150.0f; }},
    {"waterLOD 1", false, "waterLOD fixed to 0", [] { return g_mapOptions.waterLod == 0; }},
    {"baseMip 2", false, "BaseMip must be 0 or 1", [] { return GxDevBaseMip() == 0; }},
    {"baseMip 1", true, "Set upon game restart", [] { return GxDevBaseMip() == 1; }},
    {"anisotropic 17", false, "Anisotropy must be between 1 and 16 inclusive",
     [] { return !Has(CWorld::Enable_Anisotropic); }},
    {"anisotropic 8", true, "anisotropic enabled, set upon game restart",
     [] {
       // One typed value has to arrive in three places: the world's switch, the flags handed to
       // textures with both filter and level, and the world's own level with its shift, where 1 <<
       // 3 = 8.
       return Has(CWorld::Enable_Anisotropic) && DefaultFilter() == GxTex_Anisotropic &&
              TextureMakeFlags(CGxTexFlags(), 1).m_maxAnisotropy == 8 && CWorld::s_anisotropy == 8 &&
              CWorld::s_anisotropyShift == 3;
     }},
    {"anisotropic 1", true, "anisotropic disabled, set upon game restart",
     [] { return !Has(CWorld::Enable_Anisotropic) && CWorld::s_anisotropy == 1; }},
    {"textureLodDist 50", true, "Texure Lod distance must be in range 80.0f - 777.0f.",
     [] { return CWorld::s_textureLodDist == 80.0f; }},
    {"textureLodDist none", true, nullptr, [] { return CWorld::s_textureLodDist == 777.0f; }},
    {"showfootprints 0", true, "Hiding foot prints.", [] { return !Has(CWorld::Enable_Footprints); }},
    {"showfootprints 1", true, "Showing foot prints.", [] { return Has(CWorld::Enable_Footprints); }},
    {"bspcache 1", true, "Enabling BSP node cache (already enabled, so clearing content.)", BspNodeCacheExists},
    {"bspcache 0", true, "Disabling BSP node cache.", [] { return !BspNodeCacheExists(); }},
    {"bspcache 0", true, "BSP node cache already disabled.", [] { return !BspNodeCacheExists(); }},
    {"bspcache 1", true, "Enabling BSP node cache (first time - starting up)", BspNodeCacheExists},
    {"triangleStrips 0", true, "Triangle strips disabled on restart.",
     [] { return !Has(CWorld::Enable_TriangleStrips); }},
};

}  // namespace

TEST_F(WorldVideoOptions, EachValueIsCheckedReportedAndApplied) {
  Register();
  // Rows cannot be reordered freely. The first "bspcache 1" finds the cache that registration
  // started and clears it, the two rows with 0 disable it and then find it already disabled, and
  // only then can 1 report a first start again.
  for (const OptionCase& c : kCases) {
    std::string line = c.line;
    // Splits at the first space: "lodDist .6e2" gives the name "lodDist" and the value ".6e2". The
    // value stays text, so the variable is expected to hold ".6e2" although the world uses 60.
    std::string name = line.substr(0, line.find(' ')), value = line.substr(line.find(' ') + 1);
    // Copied into a string before the line runs, because running it may replace the variable's
    // text. A null text becomes "(none)", as it does on the later read.
    std::string before = Value(name.c_str()) ? Value(name.c_str()) : "(none)";
    ConsoleTestClearOutput();
    ConsoleCommandExecute(c.line, false);
    std::vector<std::string> want;
    if (c.message) want.push_back(c.message);
    EXPECT_EQ(want, Lines()) << c.line;
    const char* now = Value(name.c_str());
    // A refused line must leave the earlier text. For "lightMaps 0" both sides are "(none)", since
    // that variable has no text before or after.
    EXPECT_EQ(c.taken ? value : before, now ? now : "(none)") << c.line;
    EXPECT_TRUE(c.effect()) << c.line;
  }
}

TEST_F(WorldVideoOptions, RegistrationRunsEveryDefaultThroughItsCallback) {
  Register();
  // The order is part of the test. Options that print nothing at start-up are absent, doodadAnim
  // among them: its Off bit starts clear and stays clear.
  const std::vector<std::string> startUp = {
      "Terrain LOD enabled.",
      "Full alpha on doodads disabled.",
      "Terrain shadows enabled.",
      "Shadow mip level changed upon restart.",
      "Alpha mip level changed upon restart.",
      "Trilinear filtering disabled upon restart.",
      "Specular disabled.",
      "MapObjOverbright enabled",
      "Pixel shaders disabled.",
      "Set upon game restart",
      "anisotropic disabled, set upon game restart",
      "Showing foot prints.",
      "Enabling BSP node cache (first time - starting up)",
      "Triangle strips enabled on restart.",
  };
  EXPECT_EQ(startUp, Lines());
  // An exact comparison, so an unexpected extra bit fails as well. Enable_DoodadFullAlphaOff is
  // set because fullAlpha starts at 0 and the bit means the opposite of the option.
  EXPECT_EQ(CWorld::Enable_TerrainLod | CWorld::Enable_DoodadFullAlphaOff | CWorld::Enable_TerrainShadows |
                CWorld::Enable_Footprints | CWorld::Enable_TriangleStrips,
            CWorld::s_enables);
  // The device's caps do not enter into these; they are the options' own defaults after passing
  // through the callbacks.
  EXPECT_EQ(350.0f, CWorld::s_farClip);
  EXPECT_EQ(2112.0f, CWorld::s_horizonFarClip);
  EXPECT_EQ(100.0f, CWorld::s_lodDist);
  EXPECT_EQ(0.04f, CWorld::s_smallCull);
  EXPECT_EQ(0.5f, CWorld::s_texLodBias);
  EXPECT_EQ(300.0f, CWorld::s_unitDrawDist);
  const char* names[] = {"lod",
                         "fullAlpha",
                         "doodadAnim",
                         "mapShadows",
                         "lightMaps",
                         "lodDist",
                         "SmallCull",
                         "DistCull",
                         "MaxLights",
                         "shadowLevel",
                         "alphaLevel",
                         "texLodBias",
                         "trilinear",
                         "frillDensity",
                         "farclip",
                         "nearclip",
                         "specular",
                         "mapObjOverbright",
                         "mapObjLightLOD",
                         "pixelShaders",
                         "particleDensity",
                         "unitDrawDist",
                         "waterLOD",
                         "baseMip",
                         "anisotropic",
                         "textureLodDist",
                         "horizonfarclip",
                         "showfootprints",
                         "bspcache",
                         "triangleStrips"};
  for (const char* name : names) {
    // The assertion that follows stops the test before a missing variable is dereferenced.
    CVar* var = CVar_LookupRegistered(name);
    ASSERT_TRUE(var) << name;
    // Masked, so a variable may carry other flags besides the one that has it saved.
    EXPECT_EQ(CVAR_FLAG_SAVE, var->m_flags & CVAR_FLAG_SAVE) << name;
    EXPECT_EQ(uint32_t(CATEGORY_GRAPHICS), var->m_category) << name;
  }
  EXPECT_EQ(nullptr, Value("lightMaps")) << "no value is ever taken";
}

TEST_F(WorldVideoOptions, WithoutPixelShadersTheShaderOptionsStayOff) {
  // Changed before Register, because the defaults are checked against the device too:
  // mapObjOverbright starts enabled with shaders and must start off without them.
  m_device->m_caps.m_pixelShaderTarget = -1;
  // With a limit of 4, "anisotropic 8" lies inside the option's own range of 1 to 16 and is
  // refused only because of the device.
  m_device->m_caps.m_maxTexAnisotropy = 4;
  Register();
  EXPECT_FALSE(g_mapOptions.mapObjOverbright);
  struct {
    const char* line;
    const char* message;
  } const cases[] = {
      {"specular 1", "Specular unsupported on current API/HW."},
      {"pixelShaders 1", "Pixel shaders unsupported on current API/HW."},
      {"mapObjOverbright 1", "MapObjOverbright unsupported on current API/HW."},
      {"anisotropic 8", "max anisotropy is 4, not set"},
  };
  for (const auto& c : cases) {
    ConsoleTestClearOutput();
    ConsoleCommandExecute(c.line, false);
    EXPECT_EQ(std::vector<std::string>{c.message}, Lines()) << c.line;
  }
  // The refusals must leave the switches alone, not just print their message.
  EXPECT_FALSE(Has(CWorld::Enable_Specular) || Has(CWorld::Enable_PixelShaders) || Has(CWorld::Enable_Anisotropic));
  // The refused 8 must not stay behind as the variable's text either; the default is still there.
  EXPECT_STREQ("1", Value("anisotropic"));
  // A device that cannot filter anisotropically takes no anisotropy at all.
  m_device->m_caps.m_texFilterAnisotropic = 0;
  ConsoleTestClearOutput();
  // With the filter gone the limit falls from 4 to 1, so 2, which the device took into account
  // before, is now too much.
  ConsoleCommandExecute("anisotropic 2", false);
  EXPECT_EQ(std::vector<std::string>{"max anisotropy is 1, not set"}, Lines());
}

TEST_F(WorldVideoOptions, SavedValuesAreAppliedWhenTheOptionsRegister) {
  // The name and folder must match what CVar_Initialize("Config.ktf") opens inside Register. All
  // three saved values differ from the defaults, so a default applied in their place would show.
  ConsoleTestWriteFile(ConsoleTestPrefPath() + "/KTF/Config.ktf",
                       "SET farclip \"500\"\nSET lodDist \"300\"\nSET showfootprints \"0\"\n");
  Register();
  EXPECT_EQ(500.0f, CWorld::s_farClip);
  // A saved value passes through the same callback as a typed one: 300 is out of range, so the
  // world uses 77 while the text stays "300".
  EXPECT_EQ(77.0f, CWorld::s_lodDist);
  EXPECT_STREQ("300", Value("lodDist"));
  EXPECT_FALSE(Has(CWorld::Enable_Footprints));
  // The saved 500 replaces the value only; the default still reads 350.
  EXPECT_STREQ("350", CVar_Lookup("farclip")->m_defaultValue);
}
