// On the OpenGL device under a private X server: the plate of a hostile unit shows a
// red health bar and the plate of a friendly creature a green one, read back from
// the window where the unit code placed each plate.
#include <string>

#include "CSimpleTop.h"
#include "FrameScriptEvents.h"
#include "FrameWidgets.h"
#include "GameUIServices.h"
#include "Gx/Font/GxuFont.h"
#include "NamePlateFrame.h"
#include "NamePlateTestHooks.h"
#include "NamePlates.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "ScriptEvents.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "SimpleHealthBar.h"
#include "TestFrame.h"
#include "TestGlDevice.h"
#include "TestTgaWriter.h"
#include "UnitClientHooks.h"
#include "UnitNamePlates.h"
#include "UnitOverlayHooks.h"
#include "UnitTestTables.h"

using testupdate::Create;
using testupdate::Fields;
using testupdate::Move;

namespace {

const int kWidth = 640, kHeight = 480;
const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kBoar = 0xF130000000000100ull;
const uint64_t kFriend = 0xF130000000000101ull;
CSimpleFrame* s_world;

class NamePlateDisplay : public FrameTest {
protected:
  void SetUp() override {
    // The object tests' home first: its settings are freed at the end of the run.
    objtest::InitLogs();
    ASSERT_TRUE(gltest::CreateDevice(kWidth, kHeight));
    GxSceneSetClearColor(NQuorrel::CImVector(0, 0, 0, 0xFF));
    AsyncFileReadStart();
    TextureInitialize();
    GxuFontInitialize();
    FrameWidgets_Install();
    FrameTest::SetUp();
    // A white bar the reaction colour tints; border and glow let it through.
    Tga("Interface\\TargetingFrame\\UI-TargetingFrame-BarFill.tga", 0xFFFFFFFFu);
    Tga("Interface\\Tooltips\\Nameplate-Border.tga", 0x00000000u);
    Tga("Interface\\Tooltips\\Nameplate-Glow.tga", 0x00000000u);
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    UnitTestLoadTables();
    objtest::EnterWorld(&m_client);
    // The boar is of the player's enemies (template 2), the others of a faction
    // with reputation (template 5) at a friendly standing.
    UnitTestLoadFactions();
    UNITCLIENTHOOKS units = {};
    units.reputationGetStanding = [](uint32_t) { return UnitTestStandingForReaction(4); };
    UnitClientSetHooks(&units);
    s_world = new CSimpleFrame(nullptr);
    UNITOVERLAYHOOKS hooks = NamePlateTestOverlayHooks();
    NamePlatesInstall([] { return s_world; });
    hooks.cameraTarget = [] { return kPlayer; };
    // A yard is a hundredth of the layout's units from the screen's middle.
    hooks.worldToScreen = [](const NQuorrel::C3Vector& p, float* x, float* y) {
      *x = 0.4f + p.x / 100.0f;
      *y = 0.3f + p.y / 100.0f;
      return true;
    };
    UnitOverlaySetHooks(&hooks);
    UnitGlobalsSetFlagBit0(true);
    Make(kPlayer, 4, 0, 0, 0x1);
  }
  void TearDown() override {
    UnitGlobalsSetFlagBit0(false);
    UnitNamePlatesShutdown();
    delete s_world;
    objtest::LeaveWorld();
    UnitOverlaySetHooks(nullptr);
    UnitClientSetHooks(nullptr);
    FrameScript_SetEventNames(nullptr, 0);
    FrameTest::TearDown();
    GxuFontDestroy();
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
    GxDevDestroy(g_theGxDevicePtr);
  }
  void Tga(const std::string& name, uint32_t argb) {
    TgaSpec spec;
    spec.width = 8;
    spec.height = 8;
    spec.depth = 32;
    spec.descriptor = 8;
    for (int i = 0; i < 64; ++i) Put32(spec.data, argb);
    ::Bytes bytes = TgaBytes(spec);
    Write(name, std::string(bytes.begin(), bytes.end()));
  }
  CGUnit_C* Make(uint64_t guid, uint8_t type, float x, float y, uint32_t createFlags = 0) {
    Move m;
    m.x = x;
    m.y = y;
    Fields fields = {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY},
                     {UNIT_FIELD_HEALTH, 100},
                     {UNIT_FIELD_MAXHEALTH, 100},
                     {UNIT_FIELD_FACTIONTEMPLATE, guid == kPlayer ? 1u
                                                  : guid == kBoar ? 2u
                                                                  : 5u}};
    objtest::DispatchUpdate(&m_client, {Create(guid, type, m, fields, createFlags)});
    auto* unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
    unit->m_unitStateFlags |= 0x20;  // seen in the frame before
    unit->UpdateNamePlate();
    return unit;
  }
  void Paint() {
    UnitLayoutNamePlates();
    for (int i = 0; i < 2; ++i) {
      AsyncFileReadWaitAll();
      CSimpleTop::LayoutUntilSettled();
      GxSceneClear(3);
      CSimpleTop::PaintFrames(m_top, nullptr, nullptr, 0.0f);
    }
  }
  // The middle of a plate's health bar, anchored at (x, y) in layout units.
  static gltest::Rgb BarMiddle(float x, float y) {
    float left = x - CGNamePlateFrame::kWidth * 0.5f + CGNamePlateFrame::kWidth * (0.031f + 0.804f * 0.5f);
    float up = y + CGNamePlateFrame::kHeight * (0.125f + 0.281f * 0.5f);
    return gltest::Pixel(int(left / 0.8f * kWidth), int(up / 0.6f * kHeight));
  }
  NetClient m_client;
};

TEST_F(NamePlateDisplay, HostileRedFriendlyGreen) {
  Make(kBoar, 3, -15, 0);
  Make(kFriend, 3, 15, 0);
  Paint();
  EXPECT_TRUE(gltest::Near(BarMiddle(0.25f, 0.3f), {255, 0, 0}, 8));
  EXPECT_TRUE(gltest::Near(BarMiddle(0.55f, 0.3f), {0, 255, 0}, 8));
  // Outside the plates the window stays clear.
  EXPECT_TRUE(gltest::Near(gltest::Pixel(kWidth / 2, kHeight / 10), {0, 0, 0}));
}

}  // namespace
