// The input control driving the real player unit: sequences of key and button
// script calls against the movement messages sent, the mouse buttons' clicks and
// drags, event times and the handing over of the active mover.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "Camera/Camera.h"
#include "Camera/CameraWorldFrameHooks.h"
#include "Camera/InputControl.h"
#include "FrameScript.h"
#include "Movement.h"
#include "Net/Opcodes.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "SimpleInputEvents.h"
#include "TestConsole.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitTestTables.h"
#include "UnitTimerDouble.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;

struct SentMessage {
  uint32_t opcode;
  uint32_t time;
};
std::vector<SentMessage> s_sent;
std::vector<uint32_t> s_clicks;

void Sent(const CDataStore* msg) {
  SentMessage m = {0, 0};
  if (msg->m_size >= 4) memcpy(&m.opcode, msg->m_data, 4);
  if (msg->m_size >= 12) memcpy(&m.time, msg->m_data + 8, 4);  // after the flags
  s_sent.push_back(m);
}

std::vector<uint32_t> SentOpcodes() {
  std::vector<uint32_t> out;
  for (const SentMessage& m : s_sent) out.push_back(m.opcode);
  return out;
}

const UNITTIMERDOUBLE kTimers = {
    [](uint32_t, UNITTIMERFUNC, uint64_t) { return 1u; },
    [](uint32_t) {},
    [](uint32_t) { return 0.0f; },
};

class InputControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    ConsoleTestPrefPath();
    ConsoleTestDestroyAtExit();
    UnitTestLoadTables();
    UNITCLIENTHOOKS hooks = {};
    hooks.inputSyncMover = InputControlSyncActiveMover;
    hooks.inputReleaseMover = InputControlReleaseActiveMover;
    UnitClientSetHooks(&hooks);
    UnitTimerDoubleSet(&kTimers);
    NETCLIENTDOUBLE net = {};
    net.send = Sent;
    NetClientDoubleSet(&net);
    CAMERAWORLDFRAMEHOOKS frame = {};
    frame.handleClick = [](uint32_t button, uint32_t) { s_clicks.push_back(button); };
    CameraSetWorldFrameHooks(&frame);
    objtest::EnterWorld(&m_client);
    UnitMovementReset();
    UnitMovementRegisterHandlers(&m_client);
    FrameScript_Initialize();
    InputControlInitialize();
    InputControlRegisterScriptFunctions();
    Make(kPlayer);
    UnitSetActiveMover(kPlayer);
    Advance(100);
    s_sent.clear();
    s_clicks.clear();
  }
  void TearDown() override {
    InputControlUnregisterScriptFunctions();
    InputControlShutdown();
    FrameScript_Destroy();
    UnitMovementUnregisterHandlers(&m_client);
    UnitClearActiveMover();
    objtest::LeaveWorld();
    CameraSetWorldFrameHooks(nullptr);
    NetClientDoubleSet(nullptr);
    UnitClientSetHooks(nullptr);
    UnitTimerDoubleSet(nullptr);
  }
  CGUnit_C* Make(uint64_t guid) {
    Move m;
    m.z = 1;
    Fields fields = {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY},
                     {UNIT_FIELD_MAXHEALTH, 100},
                     {UNIT_FIELD_HEALTH, 100},
                     {UNIT_FIELD_FLAGS, 0x8}};
    objtest::DispatchUpdate(&m_client, {Create(guid, 4, m, fields, 0x1)});  // the active player
    Advance(100);
    return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
  }
  void Advance(uint32_t ms) {
    for (uint32_t done = 0; done < ms; done += 50) {
      objtest::g_now += 50;
      MovementIdle();
    }
  }
  // Runs each call with 100 ms of movement after it.
  void Play(const std::vector<std::string>& calls) {
    for (const std::string& call : calls) {
      ASSERT_EQ(FrameScript_ExecuteText((call + "()").c_str(), "test"), 1) << call;
      Advance(100);
    }
  }
  CGInputControl& Control() { return *CGInputControl::GetActive(); }
  NetClient m_client;
};

}  // namespace

// Every function the bindings call is there while registered, and gone after.
TEST_F(InputControlTest, ScriptFunctionsComeAndGo) {
  const char* names[] = {"Jump",
                         "ToggleRun",
                         "ToggleAutoRun",
                         "MoveForwardStart",
                         "MoveForwardStop",
                         "MoveBackwardStart",
                         "MoveBackwardStop",
                         "TurnLeftStart",
                         "TurnLeftStop",
                         "TurnRightStart",
                         "TurnRightStop",
                         "StrafeLeftStart",
                         "StrafeLeftStop",
                         "StrafeRightStart",
                         "StrafeRightStop",
                         "PitchUpStart",
                         "PitchUpStop",
                         "PitchDownStart",
                         "PitchDownStop",
                         "TurnOrActionStart",
                         "TurnOrActionStop",
                         "CameraOrSelectOrMoveStart",
                         "CameraOrSelectOrMoveStop"};
  auto count = [&] {
    std::string code = "n = 0";
    for (const char* name : names) code += std::string(" if type(") + name + ") == 'function' then n = n + 1 end";
    FrameScript_ExecuteText(code.c_str(), "test");
    int n = -1;
    FrameScript_GetGlobalInt("n", &n);
    return n;
  };
  EXPECT_EQ(count(), 23);
  InputControlUnregisterScriptFunctions();
  EXPECT_EQ(count(), 0);
  InputControlRegisterScriptFunctions();
}

// Key and button sequences and the movement messages they send.
TEST_F(InputControlTest, SequencesSendTheirMovementMessages) {
  const uint32_t fwd = MSG_MOVE_START_FORWARD, back = MSG_MOVE_START_BACKWARD, stop = MSG_MOVE_STOP,
                 sl = MSG_MOVE_START_STRAFE_LEFT, sr = MSG_MOVE_START_STRAFE_RIGHT, sst = MSG_MOVE_STOP_STRAFE,
                 tl = MSG_MOVE_START_TURN_LEFT, tr = MSG_MOVE_START_TURN_RIGHT, tst = MSG_MOVE_STOP_TURN;
  struct Case {
    const char* name;
    std::vector<std::string> calls;
    std::vector<uint32_t> sent;
  } cases[] = {
      {"forward", {"MoveForwardStart", "MoveForwardStop"}, {fwd, stop}},
      {"backward", {"MoveBackwardStart", "MoveBackwardStop"}, {back, stop}},
      {"forward and backward cancel",
       {"MoveForwardStart", "MoveBackwardStart", "MoveBackwardStop", "MoveForwardStop"},
       {fwd, stop, fwd, stop}},
      {"auto-run on and off", {"ToggleAutoRun", "ToggleAutoRun"}, {fwd, stop}},
      {"forward takes over auto-run", {"ToggleAutoRun", "MoveForwardStart", "MoveForwardStop"}, {fwd, stop}},
      {"backward during auto-run reverses",
       {"ToggleAutoRun", "MoveBackwardStart", "MoveBackwardStop"},
       {fwd, stop, back, stop}},
      {"both buttons run and end auto-run",
       {"ToggleAutoRun", "TurnOrActionStart", "CameraOrSelectOrMoveStart", "CameraOrSelectOrMoveStop",
        "TurnOrActionStop"},
       {fwd, stop}},
      {"strafe left and right",
       {"StrafeLeftStart", "StrafeLeftStop", "StrafeRightStart", "StrafeRightStop"},
       {sl, sst, sr, sst}},
      {"opposite strafes cancel",
       {"StrafeLeftStart", "StrafeRightStart", "StrafeRightStop", "StrafeLeftStop"},
       {sl, sst, sl, sst}},
      {"turns", {"TurnLeftStart", "TurnLeftStop", "TurnRightStart", "TurnRightStop"}, {tl, tst, tr, tst}},
      {"steering turns strafe", {"TurnOrActionStart", "TurnLeftStart", "TurnLeftStop", "TurnOrActionStop"}, {sl, sst}},
      {"a stop without a start", {"MoveForwardStop", "TurnLeftStop"}, {}},
      {"pitch on land", {"PitchUpStart", "PitchUpStop"}, {}},
      {"jump", {"Jump"}, {MSG_MOVE_JUMP}},
      {"walk", {"ToggleRun"}, {MSG_MOVE_SET_WALK_MODE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s_sent.clear();
    Play(c.calls);
    Advance(2000);  // a jump lands
    std::vector<uint32_t> sent;
    for (uint32_t opcode : SentOpcodes())
      if (opcode != MSG_MOVE_HEARTBEAT && opcode != MSG_MOVE_FALL_LAND) sent.push_back(opcode);
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(Control().m_controlBits, 0u);
    if (!strcmp(c.name, "walk")) Play({"ToggleRun"});
  }
}

// A script's event time is taken, but never one in the future nor one before the
// movement layer's last pass.
TEST_F(InputControlTest, EventTimesAreNeverLaterThanNow) {
  struct Case {
    int64_t offset;
    int64_t sentOffset;
  } cases[] = {{-60, -40}, {-30, -30}, {0, 0}, {5000, 0}};
  for (const Case& c : cases) {
    s_sent.clear();
    objtest::g_now += 40;  // the last pass was 40 ms ago
    uint32_t now = objtest::g_now;
    std::string call = "MoveForwardStart(" + std::to_string(int64_t(now) + c.offset) + ")";
    ASSERT_EQ(FrameScript_ExecuteText(call.c_str(), "test"), 1);
    Advance(50);
    ASSERT_FALSE(s_sent.empty());
    EXPECT_EQ(int64_t(s_sent[0].time) - int64_t(now), c.sentOffset) << c.offset;
    Play({"MoveForwardStop"});
  }
}

// Camera-or-select and turn-or-action releases: a click unless held 800 ms, or
// moved 8 units after 200 ms; a second button cancels the click.
TEST_F(InputControlTest, ReleasesClickOrDrag) {
  struct Case {
    const char* press;
    const char* release;
    uint32_t heldMs;
    float motion;
    std::vector<uint32_t> clicks;
  } cases[] = {
      {"CameraOrSelectOrMoveStart", "CameraOrSelectOrMoveStop", 100, 0.0f, {1}},
      {"CameraOrSelectOrMoveStart", "CameraOrSelectOrMoveStop", 750, 7.5f, {1}},
      {"CameraOrSelectOrMoveStart", "CameraOrSelectOrMoveStop", 800, 0.0f, {}},
      {"CameraOrSelectOrMoveStart", "CameraOrSelectOrMoveStop", 150, 8.0f, {1}},
      {"CameraOrSelectOrMoveStart", "CameraOrSelectOrMoveStop", 200, 8.0f, {}},
      {"TurnOrActionStart", "TurnOrActionStop", 100, 0.0f, {4}},
      {"TurnOrActionStart", "TurnOrActionStop", 300, 12.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.press) + " " + std::to_string(c.heldMs) + " " + std::to_string(c.motion));
    s_clicks.clear();
    ASSERT_EQ(FrameScript_ExecuteText((std::string(c.press) + "()").c_str(), "test"), 1);
    CMouseEvent motion;
    motion.x = c.motion / 2;
    motion.y = -1.0f;
    Control().OnMouseMotion(motion);
    Control().OnMouseMotion(motion);
    objtest::g_now += c.heldMs;
    ASSERT_EQ(FrameScript_ExecuteText((std::string(c.release) + "()").c_str(), "test"), 1);
    EXPECT_EQ(s_clicks, c.clicks);
  }
  s_clicks.clear();
  Play({"CameraOrSelectOrMoveStart", "TurnOrActionStart", "TurnOrActionStop", "CameraOrSelectOrMoveStop"});
  EXPECT_TRUE(s_clicks.empty());
}

// A click is judged by its press's and its release's own times, not by when the
// frame read them: a quick click read after a slow frame stays a click, and a long
// hold read at once stays a drag.
TEST_F(InputControlTest, ClickIsJudgedByTheEventsTimes) {
  struct Case {
    uint32_t pressAt;    // after the frame's start
    uint32_t releaseAt;  // after the frame's start
    uint32_t readAt;     // when the frame reads both
    std::vector<uint32_t> clicks;
  } cases[] = {
      {0, 50, 900, {1}},     // both read after a 900 ms frame
      {0, 50, 5000, {1}},    // a frame of seconds
      {0, 850, 850, {}},     // held 850 ms: a drag however it is read
      {100, 950, 2000, {}},  // held 850 ms, read late
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pressAt) + "-" + std::to_string(c.releaseAt) + " read at " +
                 std::to_string(c.readAt));
    s_clicks.clear();
    uint32_t start = objtest::g_now;
    objtest::g_now = start + c.readAt;
    std::string press = "CameraOrSelectOrMoveStart(" + std::to_string(start + c.pressAt) + ")";
    std::string release = "CameraOrSelectOrMoveStop(" + std::to_string(start + c.releaseAt) + ")";
    ASSERT_EQ(FrameScript_ExecuteText(press.c_str(), "test"), 1);
    ASSERT_EQ(FrameScript_ExecuteText(release.c_str(), "test"), 1);
    EXPECT_EQ(s_clicks, c.clicks);
  }
}

// The mouse turns only once a press has become a drag and while it moves.
TEST_F(InputControlTest, MouseTurnsOnlyInADrag) {
  Play({"CameraOrSelectOrMoveStart"});
  CMouseEvent motion;
  motion.x = 10.0f;
  Control().OnMouseMotion(motion);
  EXPECT_FALSE(Control().IsMouseTurning());  // under 200 ms
  objtest::g_now += 200;
  EXPECT_TRUE(Control().IsMouseTurning());
  Control().m_motionFrame -= 2;  // no motion for two frames
  EXPECT_FALSE(Control().IsMouseTurning());
  Play({"CameraOrSelectOrMoveStop"});
  EXPECT_TRUE(s_clicks.empty());
}

// Motion without a held bit is no drag.
TEST_F(InputControlTest, MotionCountsOnlyWhileABitIsHeld) {
  CMouseEvent motion;
  motion.x = 50.0f;
  Control().OnMouseMotion(motion);
  EXPECT_EQ(Control().m_mouseMotion[0], 0.0f);
}

// Reset releases everything without telling the mover; held buttons still click.
TEST_F(InputControlTest, ResetReleasesEveryBit) {
  Play({"MoveForwardStart", "CameraOrSelectOrMoveStart"});
  s_sent.clear();
  Control().Reset();
  EXPECT_EQ(Control().m_controlBits, 0u);
  EXPECT_EQ(s_clicks, std::vector<uint32_t>{1});
  Advance(100);
  EXPECT_TRUE(s_sent.empty());
}

// A dead or rooted mover is stopped and keeps no started state; the keys held
// start it again once it may move.
TEST_F(InputControlTest, AMoverThatMayNotMoveIsStopped) {
  CGUnit_C* player = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kPlayer));
  Play({"MoveForwardStart", "StrafeLeftStart", "TurnLeftStart"});
  s_sent.clear();
  player->m_obj[UNIT_FIELD_FLAGS] |= 0x40000;  // stunned
  Control().SyncMover(objtest::g_now, true);
  Advance(100);
  EXPECT_EQ(SentOpcodes(), (std::vector<uint32_t>{MSG_MOVE_STOP_TURN}));
  s_sent.clear();
  Control().SyncMover(objtest::g_now, false);
  Advance(100);
  EXPECT_EQ(SentOpcodes(), (std::vector<uint32_t>{MSG_MOVE_STOP, MSG_MOVE_STOP_STRAFE}));
  EXPECT_EQ(Control().m_controlBits & 0xF000u, 0u);
  player->m_obj[UNIT_FIELD_FLAGS] &= ~0x40000u;
  s_sent.clear();
  Control().SyncMover(objtest::g_now, true);
  Advance(100);
  EXPECT_EQ(SentOpcodes(),
            (std::vector<uint32_t>{MSG_MOVE_START_FORWARD, MSG_MOVE_START_STRAFE_LEFT, MSG_MOVE_START_TURN_LEFT}));
}

// Losing and gaining control of the player replaces the active mover.
TEST_F(InputControlTest, ControlOfThePlayerSetsTheActiveMover) {
  Play({"MoveForwardStart"});
  CGInputControl::ClearActiveMover();
  Advance(100);
  EXPECT_EQ(UnitGetActiveMover(), 0u);
  EXPECT_EQ(Control().m_controlBits & INPUTCONTROL_MOVING, 0u);
  s_sent.clear();
  CGInputControl::SetActiveMover();
  Advance(100);
  EXPECT_EQ(UnitGetActiveMover(), kPlayer);
  std::vector<uint32_t> sent = SentOpcodes();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], uint32_t(CMSG_SET_ACTIVE_MOVER));
  EXPECT_EQ(sent[1], uint32_t(MSG_MOVE_START_FORWARD));
}

// The camera's facing steers the mover only while the steering button turns the
// camera that follows it; local-only facing sends nothing.
TEST_F(InputControlTest, SteeringSetsTheMoversFacing) {
  static CGCamera* s_camera;
  CGCamera camera;
  s_camera = &camera;
  CAMERAWORLDFRAMEHOOKS frame = {};
  frame.activeCamera = [] { return s_camera; };
  CameraSetWorldFrameHooks(&frame);
  CGUnit_C* player = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kPlayer));
  struct Case {
    const char* button;
    uint64_t cameraTarget;
    bool localOnly;
    std::vector<uint32_t> sent;
    float facing;
  } cases[] = {
      {"TurnOrAction", kPlayer, false, {MSG_MOVE_SET_FACING}, 1.0f},
      {"TurnOrAction", kPlayer, true, {}, 1.0f},
      {"TurnOrAction", 0x99, false, {}, 0.0f},
      {"CameraOrSelectOrMove", kPlayer, false, {}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.localOnly ? " local" : ""));
    MovementSetFacing(player->m_move, 0.0f);
    camera.m_target = c.cameraTarget;
    Play({std::string(c.button) + "Start"});
    ASSERT_TRUE(camera.IsFreeLook());
    s_sent.clear();
    Control().SetFacingAndPitch(objtest::g_now, 1.0f, 0.0f, c.localOnly);
    Advance(100);
    EXPECT_EQ(SentOpcodes(), c.sent);
    EXPECT_FLOAT_EQ(player->m_move.m_facing, c.facing);
    Play({std::string(c.button) + "Stop"});
    EXPECT_FALSE(camera.IsFreeLook());
  }
  CameraSetWorldFrameHooks(nullptr);
}
