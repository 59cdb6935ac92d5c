// The world frame over the object mirror and the recording model: the fading
// models of objects that left, key routing into the bindings, the idle check, the
// listener and the screen projection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "CGObject_C.h"
#include "CSimpleTop.h"
#include "ConsoleVar.h"
#include "FrameScript.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Os/W32/OsSound.h"
#include "RecordingModel.h"
#include "SimpleInputEvents.h"
#include "UIBindings.h"
#include "UnitTestTables.h"
#include "WorldFrame.h"
#include "WorldFrameHooks.h"
#include "WorldFrameInternal.h"
#include "WorldView.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kUnit = 0xF130000000000100ull;
const uint32_t kShift = 1;

// The calls of the steps the frame makes itself, in order.
std::vector<std::string> FadeCalls() {
  std::vector<std::string> out;
  for (const std::string& call : recmodel::Rec().calls)
    for (const char* prefix : {"setWorldTransform", "addToScene", "setAlpha", "release"})
      if (call.compare(0, strlen(prefix), prefix) == 0) out.push_back(call);
  return out;
}

std::string Global(const char* name) {
  const char* text = nullptr;
  return FrameScript_GetGlobalString(name, &text) ? text : "nil";
}

class WorldFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    recmodel::Install();
    objtest::EnterWorld(&m_client);
    FrameScript_Initialize();
    m_top = new CSimpleTop;
    // The world asks the frame's camera through the table the program installs at start-up.
    WorldFrameSetHooks(WorldViewFrameHooks());
    m_frame = new CGWorldFrame(nullptr);
    UIBindingsInitialize(nullptr, nullptr);
    m_bindings = CGUIBindings::GetActive();
    Move at;
    at.x = 11.0f;
    at.y = 22.0f;
    at.z = 33.0f;
    objtest::DispatchUpdate(
        &m_client, {Create(kPlayer, 4, at, {{UNIT_FIELD_HEALTH, 10}}, 0x1),
                    Create(kUnit, 3, at,
                           {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_FLAGS, 0x2}})});
    m_unit = ClntObjMgrFindObject(kUnit);
    ASSERT_NE(m_unit, nullptr);
    recmodel::Rec().calls.clear();
  }
  void TearDown() override {
    UIBindingsShutdown();
    delete m_frame;
    WorldFrameSetHooks(nullptr);
    delete m_top;
    FrameScript_Destroy();
    objtest::LeaveWorld();
    recmodel::Uninstall();
  }
  CGUnit_C* Player() { return static_cast<CGUnit_C*>(ClntObjMgrFindObject(kPlayer)); }
  void Bind(const char* key, const char* command) {
    std::string script = std::string("ran = (ran or '') .. '") + command + "' .. keystate .. ';'";
    m_bindings->AddCommand(command, script.c_str(), false, true);
    ASSERT_TRUE(m_bindings->Bind(key, command));
  }
  CKeyEvent Key(uint32_t code, uint32_t modifiers) {
    CKeyEvent e;
    e.key = code;
    e.metaKeyState = modifiers;
    e.time = objtest::g_now;
    return e;
  }

  NetClient m_client;
  CSimpleTop* m_top = nullptr;
  CGWorldFrame* m_frame = nullptr;
  CGUIBindings* m_bindings = nullptr;
  CGObject_C* m_unit = nullptr;
};

}  // namespace

TEST_F(WorldFrameTest, ALeavingObjectsModelFadesOutOverTwoSecondsThenIsReleased) {
  CGWorldFrame::AddFadeOutObject(m_unit, 255);
  CGWorldFrame::AddFadeOutObject(m_unit, 100);  // already fading: the first fade stays
  CGWorldFrame::AddFadeOutObject(nullptr, 100);
  EXPECT_EQ(CGWorldFrame::FadeOutCount(), 1u);
  // The object goes; the fade keeps its model.
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
  EXPECT_EQ(recmodel::Rec().Live(), 2u);  // the player's and the fading one

  struct Step {
    uint32_t after;
    std::vector<std::string> calls;
  };
  const Step steps[] = {
      {0, {"setAlpha m2 255", "setWorldTransform m2 10,20,30 1 -1", "addToScene m2 0"}},
      {1000, {"setAlpha m2 127", "setWorldTransform m2 10,20,30 1 -1", "addToScene m2 0"}},
      {2000, {"setAlpha m2 0", "setWorldTransform m2 10,20,30 1 -1", "addToScene m2 0"}},
      {2001, {"release m2"}},
      {3000, {}},
  };
  uint32_t start = objtest::g_now;
  const NQuorrel::C3Vector eye(1.0f, 2.0f, 3.0f), ahead(2.0f, 2.0f, 3.0f);
  for (const Step& step : steps) {
    objtest::g_now = start + step.after;
    recmodel::Rec().calls.clear();
    CGWorldFrame::RenderFadeOutObjects(eye, ahead);
    EXPECT_EQ(FadeCalls(), step.calls) << step.after;
  }
  EXPECT_EQ(CGWorldFrame::FadeOutCount(), 0u);
}

TEST_F(WorldFrameTest, LeavingTheWorldReleasesTheFadingModels) {
  CGWorldFrame::AddFadeOutObject(m_unit, 255);
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
  CGWorldFrame::ClearFadeOutObjects();
  EXPECT_EQ(CGWorldFrame::FadeOutCount(), 0u);
  EXPECT_EQ(recmodel::Rec().Live(), 1u);
}

// A key runs the binding captured when it went down, whatever the modifiers are
// when it comes up; codes from 780 on never reach the bindings.
TEST_F(WorldFrameTest, KeysRunTheBindingTheyStartedWith) {
  Bind("SHIFT-W", "SHIFTW");
  Bind("W", "PLAINW");
  Bind("UNKNOWN", "UNKNOWN");
  Bind("F12", "F12");
  struct Case {
    uint32_t code;
    uint32_t downModifiers, upModifiers;
    bool taken;
    const char* ran;
  };
  const Case cases[] = {
      {'W', kShift, 0, true, "SHIFTWdown;SHIFTWup;"},
      {'W', 0, kShift, true, "PLAINWdown;PLAINWup;"},
      {779, 0, 0, true, "F12down;F12up;"},
      {780, 0, 0, false, "nil"},
      {9999, 0, 0, false, "nil"},
  };
  for (const Case& c : cases) {
    FrameScript_ExecuteText("ran = nil", "test");
    EXPECT_EQ(m_frame->OnKeyDown(Key(c.code, c.downModifiers)), c.taken) << c.code;
    EXPECT_EQ(m_frame->OnKeyUp(Key(c.code, c.upModifiers)), c.taken) << c.code;
    EXPECT_EQ(Global("ran"), c.ran) << c.code;
  }
}

// A standing player sits after 5 idle minutes; one that sits already or is short
// of 5 minutes is left.
TEST_F(WorldFrameTest, FiveIdleMinutesSitThePlayerDown) {
  struct Case {
    uint32_t idleMs;
    uint32_t standBefore;
    uint32_t standAfter;
  };
  const Case cases[] = {
      {299999, 0, 0},
      {300000, 0, 1},
      {1799999, 0, 1},
      {300000, 3, 3},
  };
  for (const Case& c : cases) {
    Player()->SetStandState(c.standBefore);
    m_top->m_lastInputTick = objtest::g_now;
    WorldFrameIdleCheck(objtest::g_now + c.idleMs);
    EXPECT_EQ(Player()->GetStandState(), c.standAfter) << c.idleMs;
  }
}

TEST_F(WorldFrameTest, TheListenerFollowsTheCharacterOrTheCamera) {
  CVar* atCharacter = g_worldFrameCVars.soundListenerAtCharacter;
  if (!atCharacter)
    atCharacter = g_worldFrameCVars.soundListenerAtCharacter =
        CVar_Register("SoundListenerAtCharacter", "", 0, "1", nullptr, 0, false, 0);
  CVar_Set(atCharacter, "1", true, false, false);
  WorldFramePlaceListener();
  NQuorrel::C3Vector at;
  OsSoundGetListenerPosition(&at);
  CGUnit_C* player = Player();
  EXPECT_NEAR(at.x, 11.0f, 1e-3);
  EXPECT_NEAR(at.z, 33.0f + player->m_modelHeight * player->GetRenderScale(), 1e-3);

  CVar_Set(atCharacter, "0", true, false, false);
  g_worldFrameView.position = NQuorrel::C3Vector(5.0f, 6.0f, 7.0f);
  WorldFramePlaceListener();
  OsSoundGetListenerPosition(&at);
  EXPECT_NEAR(at.x, 5.0f, 1e-3);
  EXPECT_NEAR(at.y, 6.0f, 1e-3);
  EXPECT_NEAR(at.z, 7.0f, 1e-3);
  g_worldFrameCVars.soundListenerAtCharacter = nullptr;
}

// Through the identity projection about the eye: points ahead land within the
// screen, clamped to its edge when they lie beside it; a point at or behind the eye
// (w not above 0) is not on it and never mirrored or NaN. Only a point inside the
// view is in it.
TEST_F(WorldFrameTest, WorldPointsLandOnTheScreenOrAtItsCorner) {
  struct Case {
    NQuorrel::C3Vector point;
    NQuorrel::C4Vector viewProjectionW;  // the matrix's w column
    float x, y;
    bool inView;
  };
  g_worldFrameView.position = NQuorrel::C3Vector(0.0f, 0.0f, 0.0f);
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 0.4f, 0.3f, true},
      {{0.5f, -0.5f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 0.6f, 0.15f, true},
      {{50.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 0.8f, 0.3f, false},
      {{-50.0f, -50.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 0.0f, false},
      // w = x: a point behind the eye (x < 0) and one in its plane (x = 0).
      {{-2.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, false},
      {{0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    NQuorrel::C44Matrix m;
    m.a3 = c.viewProjectionW.x;
    m.b3 = c.viewProjectionW.y;
    m.c3 = c.viewProjectionW.z;
    m.d3 = c.viewProjectionW.w;
    m_frame->m_viewProjection = m;
    NQuorrel::C2Vector p = CGWorldFrame::WorldToScreen(c.point);
    EXPECT_NEAR(p.x, c.x, 1e-4) << c.point.x << "," << c.point.y;
    EXPECT_NEAR(p.y, c.y, 1e-4) << c.point.x << "," << c.point.y;
    NQuorrel::C2Vector q = CGWorldFrame::ProjectPoint(c.point, m, true, false);
    EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.y));
    EXPECT_EQ(CGWorldFrame::InView(c.point), c.inView) << c.point.x << "," << c.point.y;
  }
}

// The player's fade steps by its rates (alpha units per second, truncated) and
// stops at PlayerFadeOutAlpha going out and at 255 coming in; nothing moves while
// the camera hides the player.
TEST_F(WorldFrameTest, ThePlayersFadeStopsAtItsFloorAndAtFullAlpha) {
  struct Case {
    uint32_t mode;
    int32_t alpha;
    uint8_t cameraAlpha;
    float dt;
    int32_t alphaAfter;
    uint32_t modeAfter;
  };
  const Case cases[] = {
      {CGWorldFrame::FADE_OUT, 255, 255, 0.01f, 215, CGWorldFrame::FADE_OUT},
      {CGWorldFrame::FADE_OUT, 140, 255, 0.01f, 128, CGWorldFrame::FADE_IDLE},
      {CGWorldFrame::FADE_IN, 128, 255, 0.01f, 168, CGWorldFrame::FADE_IN},
      {CGWorldFrame::FADE_IN, 250, 255, 0.01f, 255, CGWorldFrame::FADE_IDLE},
      {CGWorldFrame::FADE_OUT, 255, 0, 0.01f, 255, CGWorldFrame::FADE_OUT},
      {CGWorldFrame::FADE_IDLE, 200, 255, 1.0f, 200, CGWorldFrame::FADE_IDLE},
  };
  for (const Case& c : cases) {
    m_frame->m_playerFadeMode = c.mode;
    m_frame->m_playerFadeAlpha = c.alpha;
    m_frame->m_cameraAlpha = c.cameraAlpha;
    m_frame->UpdatePlayerFade(c.dt);
    EXPECT_EQ(m_frame->m_playerFadeAlpha, c.alphaAfter) << c.mode << " " << c.alpha;
    EXPECT_EQ(m_frame->m_playerFadeMode, c.modeAfter) << c.mode << " " << c.alpha;
  }
}

// Before the player's create block (or after it went) there is nothing to follow:
// the frame is skipped instead of failing.
TEST_F(WorldFrameTest, WithoutTargetOrPlayerTheFrameIsSkipped) {
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kPlayer)));
  CGWorldFrame::SetCameraTarget(nullptr);
  m_top->m_lastInputTick = objtest::g_now;
  EXPECT_FALSE(m_frame->OnWorldUpdate());
}
