// The world frame's per-frame update over the object mirror, the recording model
// and the recording device: the idle logout with the services' sends captured,
// and the paint of a frame without area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "CSimpleTop.h"
#include "ClientServices/ClientConnection.h"
#include "ClientServices/ClientServices.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "Map.h"
#include "Net/NetClient.h"
#include "Net/Opcodes.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "ScriptEventRecorder.h"
#include "ScriptEvents.h"
#include "TestGxDevice.h"
#include "UnitTestTables.h"
#include "World.h"
#include "WorldFrame.h"
#include "WorldFrameHooks.h"
#include "WorldFrameInternal.h"
#include "WorldView.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kUnit = 0xF130000000000100ull;

std::vector<uint32_t> s_sent;  // the opcodes the services sent

class WorldFrameUpdateTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    UnitTestLoadTables();
    recmodel::Install();
    objtest::EnterWorld(&m_client);
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    m_events.Start({"CHAT_MSG_SYSTEM"});
    ClientServices_Initialize(nullptr);
    ClientServices_SetInWorld(1);
    NETCLIENTHOOKS net = {};
    net.send = [](const CDataStore* msg) {
      uint32_t opcode = 0;
      std::memcpy(&opcode, msg->m_data, sizeof(opcode));
      s_sent.push_back(opcode);
    };
    NetClientSetHooks(&net);
    s_sent.clear();
    m_top = new CSimpleTop;
    // The world asks the frame's camera through the table the program installs at start-up.
    WorldFrameSetHooks(WorldViewFrameHooks());
    m_frame = new CGWorldFrame(nullptr);
    Move at;
    at.x = 11.0f;
    at.y = 22.0f;
    at.z = 33.0f;
    objtest::DispatchUpdate(
        &m_client, {Create(kPlayer, 4, at, {{UNIT_FIELD_HEALTH, 10}}, 0x1),
                    Create(kUnit, 3, at,
                           {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_FLAGS, 0x2}})});
    recmodel::Rec().calls.clear();
  }
  void TearDown() override {
    delete m_frame;
    WorldFrameSetHooks(nullptr);
    delete m_top;
    NetClientSetHooks(nullptr);
    ClientServices_Destroy();
    m_events.Stop();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    objtest::LeaveWorld();
    recmodel::Uninstall();
    GxDeviceFixture::TearDown();
  }
  // The logout requests sent (sitting down after 5 idle minutes sends too).
  static uint32_t Logouts() {
    uint32_t n = 0;
    for (uint32_t opcode : s_sent) n += opcode == CMSG_LOGOUT_REQUEST;
    return n;
  }
  // The calls that draw a model.
  static uint32_t ModelDraws() {
    uint32_t n = 0;
    for (const std::string& call : recmodel::Rec().calls) n += call.compare(0, 10, "addToScene") == 0;
    return n;
  }

  NetClient m_client;
  ScriptEventRecorder m_events;
  CSimpleTop* m_top = nullptr;
  CGWorldFrame* m_frame = nullptr;
};

}  // namespace

// From 30 idle minutes on the idle message goes to the chat and a logout is asked
// for, once: every later frame finds the logout pending. A cancelled logout is asked
// for again by the next idle frame.
TEST_F(WorldFrameUpdateTest, ThirtyIdleMinutesShowTheMessageAndAskForOneLogout) {
  FrameScript_ExecuteText("IDLE_MESSAGE = 'You have been idle.'", "test");
  const std::string message = "CHAT_MSG_SYSTEM:You have been idle.;";
  struct Step {
    uint32_t idleMs;
    const char* events;
    uint32_t logouts;
  };
  const Step steps[] = {
      {1799999, "", 0},
      {1800000, message.c_str(), 1},
      {1800016, "", 0},
      {3600000, "", 0},
  };
  m_top->m_lastInputTick = objtest::g_now;
  for (const Step& step : steps) {
    s_sent.clear();
    WorldFrameIdleCheck(objtest::g_now + step.idleMs);
    EXPECT_EQ(m_events.Take(), step.events) << step.idleMs;
    EXPECT_EQ(Logouts(), step.logouts) << step.idleMs;
    EXPECT_EQ(ClientServices_IsLogoutPending(), step.idleMs >= 1800000) << step.idleMs;
  }

  ClientServices_GetConnection()->m_logoutPending = 0;
  s_sent.clear();
  WorldFrameIdleCheck(objtest::g_now + 3600016);
  EXPECT_EQ(m_events.Take(), message);
  EXPECT_EQ(Logouts(), 1u);
}

// A frame without width or height draws nothing (not even the fading models), yet
// its world is updated all the same: the world's frame count and time advance.
TEST_F(WorldFrameUpdateTest, AFrameWithoutAreaDrawsNothingButUpdatesTheWorld) {
  CGWorldFrame::AddFadeOutObject(ClntObjMgrFindObject(kUnit), 255);
  struct Case {
    float width, height;
    bool draws;
  };
  const Case cases[] = {
      {0.0f, 0.3f, false},
      {0.4f, 0.0f, false},
      {0.0f, 0.0f, false},
      {0.4f, 0.3f, true},
  };
  CMap::s_bActive = 1;
  for (const Case& c : cases) {
    m_frame->SetWidth(c.width);
    m_frame->SetHeight(c.height);
    m_frame->SetPoint(FRAMEPOINT_BOTTOMLEFT, m_top, FRAMEPOINT_BOTTOMLEFT, 0.0f, 0.0f, true);
    CSimpleTop::LayoutUntilSettled();
    objtest::g_now += 16;
    m_top->m_lastInputTick = objtest::g_now;
    const uint32_t frames = CWorld::s_frameCounter;
    recmodel::Rec().calls.clear();
    m_device->ClearEvents();
    CGWorldFrame::RenderCallback(m_frame);
    EXPECT_EQ(CWorld::s_frameCounter, frames + 1) << c.width << "x" << c.height;
    EXPECT_EQ(CWorld::s_curTimeMs, objtest::g_now) << c.width << "x" << c.height;
    EXPECT_EQ(m_frame->m_frameTime, objtest::g_now) << c.width << "x" << c.height;
    // The camera keeps its last aspect: the cached view-projection stays finite.
    float m[16];
    std::memcpy(m, &m_frame->m_viewProjection, sizeof(m));
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(m[i])) << c.width << "x" << c.height << " " << i;
    EXPECT_EQ(ModelDraws() != 0, c.draws) << c.width << "x" << c.height;
    if (!c.draws) {
      EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 0u) << c.width << "x" << c.height;
    }
  }
  CMap::s_bActive = 0;
}
