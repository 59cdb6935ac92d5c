// The world frame's ground decal patch, a frame without a device, and the
// full-screen effect's choice: an effect is installed only when it says it is usable,
// and the ghost effect is usable only with both of its shaders; the ghost's light and sky.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CSimpleTop.h"
#include "DayNight.h"
#include "DayNightLights.h"
#include "DayNightSky.h"
#include "DayNightSkyDraw.h"
#include "DayNightSkyInternal.h"
#include "FrameScript.h"
#include "GameUIWorldViewHooks.h"
#include "Gx/CGxDevice/CGxShader.h"
#include "Gx/Test/GxShaderWriter.h"
#include "Net/NetClient.h"
#include "ObjectTestUtil.h"
#include "Services/SysMsg/SysMsg.h"
#include "TestGxDevice.h"
#include "TestHome.h"
#include "UnitTestTables.h"
#include "WorldFrame.h"
#include "WorldFrameDecal.h"
#include "WorldFrameHooks.h"
#include "WorldView.h"

namespace {

TEST(WorldFrameDecalTest, ThePatchCoversTheRadiusAcrossAndTwoYardsUpAndDown) {
  struct Case {
    float radius, half;
  } cases[] = {{0.0f, kWorldFrameDecalDefaultRadius}, {5.0f, 5.0f}, {20.0f, 20.0f}};
  const NQuorrel::C3Vector centre(10.0f, -4.0f, 7.0f);
  for (const Case& c : cases) {
    NQuorrel::CAaBox box = WorldFrameDecalBox(centre, c.radius);
    EXPECT_FLOAT_EQ(box.min.x, 10.0f - c.half) << c.radius;
    EXPECT_FLOAT_EQ(box.max.y, -4.0f + c.half) << c.radius;
    EXPECT_FLOAT_EQ(box.min.z, 5.0f) << c.radius;
    EXPECT_FLOAT_EQ(box.max.z, 9.0f) << c.radius;
  }
}

TEST(WorldFrameDecalTest, WithoutADeviceNoTextureLoadsAndNoEffectRuns) {
  UnitTestLoadTables();
  NetClient client;
  objtest::EnterWorld(&client);
  FrameScript_Initialize();
  CSimpleTop* top = new CSimpleTop;
  // The world asks the frame's camera through the table the program installs at start-up.
  WorldFrameSetHooks(WorldViewFrameHooks());
  CGWorldFrame* frame = new CGWorldFrame(nullptr);
  EXPECT_EQ(CGWorldFrame::s_spellShadowTexture[0], nullptr);
  EXPECT_EQ(CGWorldFrame::s_spellShadowTexture[1], nullptr);
  // Without a device there is no render target: an installed effect never runs.
  CGWorldFrame::SetFullScreenEffect([](int32_t*) {});
  EXPECT_FALSE(CGWorldFrame::FullScreenEffectActive());
  CGWorldFrame::SetFullScreenEffect(nullptr);
  delete frame;
  WorldFrameSetHooks(nullptr);
  delete top;
  FrameScript_Destroy();
  objtest::LeaveWorld();
}

// The ghost's world as the program installs it: the death light and the death
// clouds' sky while a ghost; back alive, both go and the fog fades in from white.
TEST(WorldViewGhostTest, TheGhostsWorldHasTheDeathLightAndSkyAndFadesBack) {
  TestStartPrivateHomeUntilExit("WorldFrameEffectTest");
  WorldViewInstall();
  ASSERT_NE(GameUIWorldView().setGhostWorld, nullptr);
  DayNightStartFogFade(0.0f, nullptr);
  GameUIWorldView().setGhostWorld(true);
  EXPECT_EQ(DayNightGetState()->overrideLight, DayNightGetDeathLight());
  // The sample has no such model here: its entry is made, and selects no sky.
  EXPECT_NE(DayNightSky().overrideSkies.Ptr("Environments\\Stars\\DeathClouds.mdx"), nullptr);
  float duration = -1.0f, amount = -1.0f;
  DayNightGetFogFade(&duration, &amount);
  EXPECT_EQ(duration, 0.0f);
  GameUIWorldView().setGhostWorld(false);
  EXPECT_EQ(DayNightGetState()->overrideLight, nullptr);
  EXPECT_EQ(DayNightGetOverrideSky(), nullptr);
  DayNightGetFogFade(&duration, &amount);
  EXPECT_EQ(duration, 7.0f);
  DayNightStartFogFade(0.0f, nullptr);
  WorldViewRemove();
  // The sky's entries are the day and night's own until its shutdown.
  DayNightSkyShutdown();
}

std::map<std::string, std::vector<uint8_t>> s_shaderFiles;
std::vector<int32_t> s_asked;

int32_t ReadShader(const char* name, TSGrowableArray<uint8_t>& out) {
  auto it = s_shaderFiles.find(name);
  if (it == s_shaderFiles.end()) return 0;
  out.SetCount(uint32_t(it->second.size()));
  memcpy(out.Ptr(), it->second.data(), it->second.size());
  return 1;
}

std::vector<std::string> s_messages;
void RecordMessage(const char* text, uint32_t) { s_messages.push_back(text); }
bool Reported(const char* fileName) {
  for (const std::string& m : s_messages)
    if (m.find(fileName) != std::string::npos) return true;
  return false;
}

void Usable(int32_t* usable) {
  if (usable) s_asked.push_back(*usable);
}
void Unusable(int32_t* usable) {
  if (usable) {
    s_asked.push_back(*usable);
    *usable = 0;
  }
}

class WorldFrameEffectTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    m_device->m_caps.m_pixelShaderTarget = CGxPixelShader::Target_arbfp1;
    GxShaderSetFileReader(ReadShader);
    s_shaderFiles.clear();
    s_asked.clear();
    SysMsgInitialize();
    SysMsgSetCallback(RecordMessage);
    s_messages.clear();
  }
  void TearDown() override {
    CGWorldFrame::SetFullScreenEffect(nullptr);
    CGWorldFrame::DestroyFullScreenEffect();
    SysMsgSetCallback(nullptr);
    SysMsgDestroy();
    GxShaderSetFileReader(nullptr);
    GxDeviceFixture::TearDown();
  }
  void Provide(const char* name) {
    ShaderWriter::Permutation p;
    p.second = {{"tone", 0, CGxShaderParam::Type_Vector4}};
    p.code = "!!ARBfp1.0\nEND\n";
    s_shaderFiles[name] = ShaderWriter::File("SPXG", GxShaderFile::kPixelTargets, CGxPixelShader::Target_arbfp1, {p});
  }
};

TEST_F(WorldFrameEffectTest, AnEffectIsInstalledOnlyWhenItLeavesTheFlagSet) {
  CGWorldFrame::CreateFullScreenEffect();
  EXPECT_EQ(CGWorldFrame::SetFullScreenEffect(Unusable), nullptr);
  EXPECT_EQ(CGWorldFrame::SetFullScreenEffect(Usable), nullptr);  // the refused one never came in
  EXPECT_EQ(CGWorldFrame::SetFullScreenEffect(Unusable), &Usable);
  EXPECT_EQ(s_asked, (std::vector<int32_t>{1, 1, 1}));  // each asked with the flag set
  EXPECT_EQ(CGWorldFrame::SetFullScreenEffect(nullptr), &Usable);
  EXPECT_EQ(CGWorldFrame::SetFullScreenEffect(nullptr), nullptr);
}

// A shader that did not load (missing, or damaged: cut short) is told in the system
// messages and leaves the ghost off.
TEST_F(WorldFrameEffectTest, TheGhostIsUsableOnlyWithItsMidtoneAndGlowShaders) {
  const char* const midtone = "Shaders\\Pixel\\FFXMidtoneMap.bls";
  const char* const glow = "Shaders\\Pixel\\FFXGlow_2.bls";
  enum { Missing, Damaged, Good };
  struct Case {
    int midtone, glow;
    bool usable;
  } cases[] = {{Good, Good, true},        {Good, Missing, false}, {Missing, Good, false},
               {Missing, Missing, false}, {Damaged, Good, false}, {Good, Damaged, false}};
  for (const Case& c : cases) {
    s_shaderFiles.clear();
    s_messages.clear();
    if (c.midtone != Missing) Provide(midtone);
    if (c.glow != Missing) Provide(glow);
    if (c.midtone == Damaged) s_shaderFiles[midtone].resize(s_shaderFiles[midtone].size() - 8);
    if (c.glow == Damaged) s_shaderFiles[glow].resize(s_shaderFiles[glow].size() - 8);
    CGWorldFrame::CreateFullScreenEffect();
    CGWorldFrame::SetFullScreenEffect(CGWorldFrame::GhostEffect);
    EXPECT_EQ(CGWorldFrame::SetFullScreenEffect(nullptr) == &CGWorldFrame::GhostEffect, c.usable)
        << c.midtone << c.glow;
    EXPECT_EQ(Reported(midtone), c.midtone != Good) << c.midtone << c.glow;
    EXPECT_EQ(Reported(glow), c.glow != Good) << c.midtone << c.glow;
    CGWorldFrame::DestroyFullScreenEffect();
  }
}

// Without a shader target no shader ever loads: nothing to tell.
TEST_F(WorldFrameEffectTest, ADeviceWithoutShadersReportsNoShader) {
  m_device->m_caps.m_pixelShaderTarget = -1;
  CGWorldFrame::CreateFullScreenEffect();
  EXPECT_TRUE(s_messages.empty());
}

}  // namespace
