/*
 * Drives a real camera through script text, console commands and direct calls, then checks its
 * motion flags, easings, views and messages. Each test gets a new camera, a clock that moves only
 * when told to, and world frame hooks that hand out the camera and log what they are told. Script
 * calls pass through those hooks to the camera, while motion tests call UpdateMotions with chosen
 * times, so no test waits for real time. Hook calls and system messages go into one list, which
 * lets a test check their order as well as their number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Base/ScreenUnits.h"
#include "Camera/Camera.h"
#include "Camera/CameraControls.h"
#include "Camera/CameraWorldFrameHooks.h"
#include "Camera/InputControl.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "FrameScript.h"
#include "Movement.h"
#include "Services/SysMsg/SysMsg.h"
#include "TestConsole.h"

namespace {

// Must not be 0: a start of 0 marks an easing at rest, and an end of 0 marks a motion without an
// end.
const uint32_t kStart = 100000;
uint32_t s_now = kStart;
// Kept apart from the fixture's own pointer so that a test can make the hook answer null while the
// camera still exists to be checked and deleted.
CGCamera* s_camera = nullptr;
std::vector<std::string> s_events;

// The hooks and callbacks are lambdas without captures, which is why the clock, the camera they
// return and the event list live at file scope and are reset for each test.
class CameraControlsTest : public ConsoleTestBase {
protected:
  static void SetUpTestSuite() { ConsoleTestDestroyAtExit(); }
  // The order matters: the console stands before the camera variables are registered, and the
  // script system before the camera's functions are.
  void SetUp() override {
    ConsoleTestBase::SetUp();
    ConsoleCommandInitialize();
    CameraRegisterCVars();
    s_now = kStart;
    MovementSetClock([] { return s_now; });
    ScreenSetAspect(4.0f / 3.0f);
    SysMsgInitialize();
    s_events.clear();
    SysMsgSetCallback([](const char* text, uint32_t) { s_events.push_back(text); });
    m_camera = new CGCamera;
    s_camera = m_camera;
    CAMERAWORLDFRAMEHOOKS hooks = {};
    hooks.activeCamera = [] { return s_camera; };
    hooks.onFreeLookStart = [] { s_events.push_back("start"); };
    hooks.onFreeLookEnd = [] { s_events.push_back("end"); };
    hooks.setCameraAlpha = [](uint8_t alpha) { s_events.push_back("alpha " + std::to_string(alpha)); };
    CameraSetWorldFrameHooks(&hooks);
    InputControlInitialize();
    FrameScript_Initialize();
    CameraRegisterScriptFunctions();
  }
  // Undoes SetUp from the script side down. The input control is asked for first because one test
  // has already shut it down, and the hooks go before the camera they hand out is deleted.
  void TearDown() override {
    CameraUnregisterScriptFunctions();
    FrameScript_Destroy();
    if (InputControlExists()) InputControlShutdown();
    CameraSetWorldFrameHooks(nullptr);
    delete m_camera;
    s_camera = nullptr;
    SysMsgSetCallback(nullptr);
    MovementSetClock(nullptr);
    ConsoleCommandDestroy();
    ConsoleTestBase::TearDown();
  }
  // Expects the script to run without an error, even where the called function does nothing. A
  // failed assertion leaves only this helper, not the test that called it.
  static void Run(const char* code) { ASSERT_EQ(FrameScript_ExecuteText(code, "test"), 1) << code; }
  // Each motion has two neighbouring bits: the lower one says it runs, the upper one that a stop
  // is pending. A stopped motion keeps its lower bit until an update has counted its remaining
  // time.
  bool Active(uint32_t motion) const { return (m_camera->m_motionFlags >> (2 * motion)) & 1; }
  bool Stopping(uint32_t motion) const { return (m_camera->m_motionFlags >> (2 * motion + 1)) & 1; }
  // Meaningful only for a motion with an end time; with an end of 0 the unsigned difference wraps.
  uint32_t Duration(uint32_t motion) const { return m_camera->m_motionEnd[motion] - m_camera->m_motionLast[motion]; }

  CGCamera* m_camera = nullptr;
};

// Zooming runs at 8.33 yards a second, so 8.33 yards take 1000 ms. The second call comes 400 ms
// later but adds its second to the first one's end, giving kStart + 2000 and not kStart + 2400.
TEST_F(CameraControlsTest, AZoomOfEightYardsRunsASecondAndASecondCallExtendsIt) {
  Run("CameraZoomIn(nil, 8.33)");
  EXPECT_TRUE(Active(CGCamera::MOTION_IN));
  EXPECT_EQ(m_camera->m_motionLast[CGCamera::MOTION_IN], kStart);
  EXPECT_EQ(Duration(CGCamera::MOTION_IN), 1000u);
  s_now += 400;
  Run("CameraZoomIn(nil, 8.33)");
  EXPECT_EQ(m_camera->m_motionEnd[CGCamera::MOTION_IN], kStart + 2000);
  // A script's own time is taken as given; one yard by default.
  Run("CameraZoomOut(123456)");
  // Zooming out puts a stop on the zoom in at the script's own time, even though that time lies
  // ahead of the test's clock.
  EXPECT_TRUE(Stopping(CGCamera::MOTION_IN));
  EXPECT_EQ(m_camera->m_motionStop[CGCamera::MOTION_IN], 123456u);
  EXPECT_TRUE(Active(CGCamera::MOTION_OUT));
  EXPECT_EQ(Duration(CGCamera::MOTION_OUT), 120u);  // 1000 / 8.33
}

// Each row runs one motion from a start value for some time. Distance moves 8.33 yards, yaw half a
// turn and pitch 45 degrees a second. Zooming in from 1 would pass zero and is held at 0.1111111;
// pitching down from 0 would reach -0.785 and is held at -0.349.
TEST_F(CameraControlsTest, MotionsMoveTheirValueWithinLimits) {
  const float twoPi = 6.2831855f;
  const struct {
    uint32_t motion;
    float from;
    uint32_t ms;
    float to;
  } cases[] = {
      {CGCamera::MOTION_IN, 5.55f, 500, 5.55f - 4.165f},
      {CGCamera::MOTION_IN, 1.0f, 1000, 0.1111111f},  // not below the near clip
      {CGCamera::MOTION_OUT, 10.0f, 1000, 15.0f},     // not beyond 15 whatever the views allow
      {CGCamera::MOTION_RIGHT, twoPi - 0.1f, 1000, 3.1415927f - 0.1f},
      {CGCamera::MOTION_LEFT, 0.1f, 1000, 0.1f + 3.1415927f},
      {CGCamera::MOTION_UP, 1.5f, 1000, 1.553343f},
      {CGCamera::MOTION_DOWN, 0.0f, 1000, -0.34906584f},  // -20 degrees behind the target
      {CGCamera::MOTION_DOWN, 0.5f, 400, 0.5f - 0.31415927f},
  };
  for (const auto& c : cases) {
    m_camera->m_motionFlags = 0;
    // The comparisons rely on the order of the motion numbers: the two zooms, then the two yaw
    // motions, then the two pitch motions.
    CameraEasing& ease = c.motion <= CGCamera::MOTION_OUT    ? m_camera->m_distanceEase
                         : c.motion <= CGCamera::MOTION_LEFT ? m_camera->m_yawEase
                                                             : m_camera->m_pitchEase;
    // At rest, so that no running easing takes precedence over the motion.
    ease.start = 0;
    ease.target = c.from;
    // The end time of 0 leaves the motion open, which is why it is still active after the update.
    m_camera->StartMotion(c.motion, kStart, 0);
    m_camera->UpdateMotions(kStart + c.ms);
    float value = c.motion <= CGCamera::MOTION_OUT    ? m_camera->m_distance
                  : c.motion <= CGCamera::MOTION_LEFT ? m_camera->m_yawOffset
                                                      : m_camera->m_pitch;
    EXPECT_NEAR(ease.target, c.to, 1e-4f) << "motion " << c.motion << " from " << c.from;
    // With the easing at rest, the camera's value goes to the target in the same update.
    EXPECT_FLOAT_EQ(value, ease.target);
    EXPECT_TRUE(Active(c.motion));
  }
}

// The update comes 900 ms after the start, but the stop lies at 240 ms, so only 0.24 * 8.33, about
// 2 yards, is added. The flags are cleared once that time has been counted.
TEST_F(CameraControlsTest, AStopCountsUpToItsTimeAndARunningEasingWins) {
  m_camera->m_distanceEase.target = 10.0f;
  m_camera->StartMotion(CGCamera::MOTION_OUT, kStart, 0);
  m_camera->StopMotion(CGCamera::MOTION_OUT, kStart + 240);
  m_camera->UpdateMotions(kStart + 900);
  EXPECT_NEAR(m_camera->m_distanceEase.target, 10.0f + 0.24f * 8.33f, 1e-4f);
  EXPECT_EQ(m_camera->m_motionFlags, 0u);
  // An end time reached stops the motion at that frame.
  m_camera->StartMotion(CGCamera::MOTION_IN, kStart, 300);
  // The end lies at 300 ms, between two updates. The second update counts its whole time up to 320
  // ms, so the zoom covers 0.32 * 8.33 yards.
  m_camera->UpdateMotions(kStart + 200);
  m_camera->UpdateMotions(kStart + 320);
  EXPECT_NEAR(m_camera->m_distanceEase.target, 10.0f + 0.24f * 8.33f - 0.32f * 8.33f, 1e-4f);
  EXPECT_EQ(m_camera->m_motionFlags, 0u);
  // While the distance eases, zooming drops its time.
  m_camera->m_distanceEase.start = kStart;
  const float before = m_camera->m_distanceEase.target;
  m_camera->StartMotion(CGCamera::MOTION_IN, kStart, 0);
  m_camera->UpdateMotions(kStart + 500);
  EXPECT_EQ(m_camera->m_distanceEase.target, before);
  EXPECT_EQ(m_camera->m_motionLast[CGCamera::MOTION_IN], kStart + 500);
}

// The exception to a running easing winning: while the pulled-in flag is set, zooming shifts the
// target and leaves the easing running. Zooming out for 240 ms moves the target from 10 to about
// 12, with the start value still 2.
TEST_F(CameraControlsTest, AZoomMovesTheTargetAWallsPullEasesTo) {
  // Pulled in to 2 yards by a wall, easing back out to 10.
  m_camera->m_distanceEase = {kStart, 2.0f, 10.0f, 2.0f};
  m_camera->m_distance = 2.0f;
  m_camera->m_flags |= CGCamera::FLAG_PULLED_IN;
  m_camera->StartMotion(CGCamera::MOTION_OUT, kStart, 0);
  m_camera->UpdateMotions(kStart + 240);
  EXPECT_NEAR(m_camera->m_distanceEase.target, 10.0f + 0.24f * 8.33f, 1e-4f);
  EXPECT_EQ(m_camera->m_distanceEase.startValue, 2.0f);
  // In past the wall, the camera comes in at once.
  m_camera->m_motionFlags = 0;
  // From 3 the target drops by 2 to about 1, nearer than the 2 yards the wall allows. The start
  // value is set to the target, so there is nothing left to ease.
  m_camera->m_distanceEase.target = 3.0f;
  m_camera->StartMotion(CGCamera::MOTION_IN, kStart, 0);
  m_camera->UpdateMotions(kStart + 240);
  EXPECT_NEAR(m_camera->m_distanceEase.target, 3.0f - 0.24f * 8.33f, 1e-4f);
  EXPECT_EQ(m_camera->m_distanceEase.startValue, m_camera->m_distanceEase.target);
  // A view's easing still wins over the zoom.
  m_camera->m_motionFlags = 0;
  // Setting a distance target clears the pulled-in flag, so this easing blocks the zoom and the
  // target stays at 8.
  m_camera->SetDistanceTarget(8.0f, kStart);
  EXPECT_FALSE(m_camera->m_flags & CGCamera::FLAG_PULLED_IN);
  m_camera->StartMotion(CGCamera::MOTION_IN, kStart, 0);
  m_camera->UpdateMotions(kStart + 240);
  EXPECT_EQ(m_camera->m_distanceEase.target, 8.0f);
}

// View 0 is first person. Motions are refused both on a direct call and through the script.
TEST_F(CameraControlsTest, FirstPersonHasNoMotions) {
  m_camera->m_flags &= ~CGCamera::FLAG_VIEW_MASK;
  m_camera->StartMotion(CGCamera::MOTION_UP, kStart, 0);
  Run("CameraZoomIn(nil, 3)");
  EXPECT_EQ(m_camera->m_motionFlags, 0u);
}

TEST_F(CameraControlsTest, ViewArgumentsOutsideOneToFiveDoNothing) {
  // Covers texts, a missing argument, not-a-number and a value too large for an integer.
  // SaveView(1) is refused although 1 is in range for SetView: it names first person, which is not
  // saved.
  for (const char* code : {"SetView(6)", "SetView(0)", "SetView('x')", "SetView()", "SetView(0/0)", "SetView(1e300)",
                           "ResetView(7)", "SaveView(1)", "SaveView(-2)"})
    Run(code);
  EXPECT_EQ(m_camera->GetView(), 1u);
  // The whole flag word is compared, so a refused call may not leave any other bit changed either.
  EXPECT_EQ(m_camera->m_flags, uint32_t(1 | CGCamera::FLAG_PITCH_SETTLED));
  // The script's views are the camera's plus one.
  Run("SetView(3)");
  EXPECT_EQ(m_camera->GetView(), 2u);
  // From view 2 the three steps go to 3, 4 and 4: the last view holds and does not wrap round to
  // the first.
  Run("NextView() NextView() NextView()");
  EXPECT_EQ(m_camera->GetView(), 4u);
  Run("PrevView()");
  EXPECT_EQ(m_camera->GetView(), 3u);
  // Script view 2 is entry 1 of the camera's views. Saving writes the distance target there, and
  // resetting brings back 5.55.
  m_camera->m_distanceEase.target = 7.0f;
  Run("SaveView(2)");
  EXPECT_EQ(m_camera->m_views[1].distance, 7.0f);
  Run("ResetView(2)");
  EXPECT_FLOAT_EQ(m_camera->m_views[1].distance, 5.55f);
}

// The zoom and move functions need the input control even though the camera is still there; the
// view functions need the hook to return a camera. The camera object outlives both steps, so its
// unchanged state can be read.
TEST_F(CameraControlsTest, WithoutTheInputControlOrACameraTheFunctionsDoNothing) {
  InputControlShutdown();
  for (const char* code : {"CameraZoomIn(nil, 8.33)", "CameraZoomOut()", "MoveViewInStart()", "MoveViewLeftStart(5)",
                           "MoveViewDownStart()"})
    Run(code);
  EXPECT_EQ(m_camera->m_motionFlags, 0u);
  s_camera = nullptr;
  for (const char* code :
       {"SetView(3)", "SaveView(2)", "ResetView(2)", "NextView()", "PrevView()", "ToggleMouseMove()"})
    Run(code);
  EXPECT_EQ(m_camera->GetView(), 1u);
  EXPECT_FALSE(m_camera->IsFreeLook());
}

// Starting sets just the motion's lower bit, with an end of 0, so it runs until stopped. Stopping
// adds the upper bit and keeps the lower: motion 1 goes from 4 to 12. No update runs here, so the
// flags are cleared by hand for each row.
TEST_F(CameraControlsTest, MoveViewFunctionsStartAndStopTheirMotions) {
  const struct {
    const char* start;
    const char* stop;
    uint32_t motion;
  } cases[] = {
      {"MoveViewInStart()", "MoveViewInStop()", CGCamera::MOTION_IN},
      {"MoveViewOutStart()", "MoveViewOutStop()", CGCamera::MOTION_OUT},
      {"MoveViewRightStart()", "MoveViewRightStop()", CGCamera::MOTION_RIGHT},
      {"MoveViewLeftStart()", "MoveViewLeftStop()", CGCamera::MOTION_LEFT},
      {"MoveViewUpStart()", "MoveViewUpStop()", CGCamera::MOTION_UP},
      {"MoveViewDownStart()", "MoveViewDownStop()", CGCamera::MOTION_DOWN},
  };
  for (const auto& c : cases) {
    m_camera->m_motionFlags = 0;
    Run(c.start);
    EXPECT_EQ(m_camera->m_motionFlags, 1u << (2 * c.motion)) << c.start;
    EXPECT_EQ(m_camera->m_motionEnd[c.motion], 0u) << c.start;
    Run(c.stop);
    EXPECT_EQ(m_camera->m_motionFlags, 3u << (2 * c.motion)) << c.stop;
  }
}

// A refused value leaves the old text in place and prints the bounds. The bounds themselves are
// accepted, as 27.777779, 1 and 90 show. The text "x" passes for an angle because 0 lies within
// its range.
TEST_F(CameraControlsTest, OutOfRangeValuesAreRefusedWithTheBounds) {
  const struct {
    const char* name;
    const char* value;
    bool taken;
    const char* message;
  } cases[] = {
      {"cameraDistanceA", "30", false, "Value out of range (1.000000 - 27.777779)\n"},
      {"cameraDistanceD", "0.5", false, "Value out of range (1.000000 - 27.777779)\n"},
      {"cameraDistanceB", "27.777779", true, nullptr},
      {"cameraDistanceC", "1", true, nullptr},
      {"cameraAngleA", "-91", false, "Value out of range (-90.000000 - 90.000000)\n"},
      {"cameraAngleC", "90", true, nullptr},
      {"cameraAngleB", "x", true, nullptr},  // reads as 0
      {"cameraLinearSpeed", "1000", true, nullptr},
  };
  for (const auto& c : cases) {
    CVar* var = CVar_Lookup(c.name);
    ASSERT_TRUE(var) << c.name;
    // A copy, since the old text is still needed after the variable has been set.
    const std::string old = var->m_stringValue;
    ConsoleTestClearOutput();
    CVar_Set(var, c.value, true, false, false);
    EXPECT_EQ(std::string(var->m_stringValue), c.taken ? c.value : old) << c.name << " " << c.value;
    EXPECT_EQ(ConsoleTestOutputText(), c.message ? c.message : "") << c.name << " " << c.value;
    CVar_Set(var, old.c_str(), true, false, false);
  }
}

// 1.2 would pass with the usual lower bound of 1. With a near clip of 0.5 the bound rises to
// 1.388889, so the value is refused and the distance stays 5.55.
TEST_F(CameraControlsTest, TheDistanceRangeFollowsTheNearClipOfTheMoment) {
  CVar* nearclip = CVar_Register("nearclip", nullptr, 0, "0.5", nullptr, 1, false, 0);
  CVar* var = CVar_Lookup("cameraDistanceA");
  ConsoleTestClearOutput();
  CVar_Set(var, "1.2", true, false, false);
  EXPECT_EQ(std::string(var->m_stringValue), "5.55");
  EXPECT_EQ(ConsoleTestOutputText(), "Value out of range (1.388889 - 27.777779)\n");
  CVar_Set(nearclip, "0.1111111", true, false, false);
}

// The rows run in order, each from the state the one before left. Without an argument the setting
// flips from 1 to 0 and back; with one it is set, so a repeated "cameraClip 0" stays off, 7 counts
// as on and "abc" as off.
TEST_F(CameraControlsTest, CameraClipTogglesOrTakesItsArgument) {
  const struct {
    const char* line;
    int32_t on;
  } cases[] = {{"cameraClip", 0},   {"cameraClip", 1},   {"cameraClip 0", 0},
               {"cameraClip 0", 0}, {"cameraClip 7", 1}, {"cameraClip abc", 0}};
  // The setting is static and outlives the camera, so it is set before the rows and put back after
  // them.
  CGCamera::s_cameraClip = 1;
  for (const auto& c : cases) {
    ConsoleCommandExecute(c.line, false);
    EXPECT_EQ(CGCamera::s_cameraClip != 0, c.on != 0) << c.line;
  }
  CGCamera::s_cameraClip = 1;
}

// Free look is entered and left twice each, by script and by a direct call. The exact list shows
// that the second call of each pair is silent and that the hook is told before the message
// appears.
TEST_F(CameraControlsTest, FreeLookStartsAndEndsOnceAndSaysSo) {
  Run("ToggleMouseMove()");
  m_camera->EnterFreeLook();
  EXPECT_TRUE(m_camera->IsFreeLook());
  Run("ToggleMouseMove()");
  m_camera->LeaveFreeLook();
  EXPECT_FALSE(m_camera->IsFreeLook());
  EXPECT_EQ(s_events, (std::vector<std::string>{"start", "Camera FREELOOK", "end", "Camera NORMAL"}));
}

TEST_F(CameraControlsTest, MouseLookTurnsByTheFactorsAndTheInversions) {
  const float yawStep = 0.0019634955f, pitchStep = 0.002617994f;
  const struct {
    const char* invertYaw;
    const char* invertPitch;
    float yaw, pitch;
  } cases[] = {{"0", "0", -yawStep, pitchStep}, {"1", "0", yawStep, pitchStep}, {"0", "1", -yawStep, -pitchStep}};
  float x = 0.0f, y = 0.0f;
  // The expected turn is worked out from the normalized movement, so it follows the screen shape
  // set in SetUp.
  ScreenDiagonalToNorm(10.0f, 10.0f, &x, &y);
  for (const auto& c : cases) {
    CVar_Set(CVar_Lookup("mouseInvertYaw"), c.invertYaw, true, false, false);
    CVar_Set(CVar_Lookup("mouseInvertPitch"), c.invertPitch, true, false, false);
    // The variables are looked up again after each change, before MouseLook uses them.
    CGCamera::LookupVars();
    m_camera->m_yaw = 1.0f;
    m_camera->m_pitch = 0.0f;
    m_camera->MouseLook(10.0f, 10.0f);
    EXPECT_NEAR(m_camera->m_yaw, 1.0f + c.yaw * x, 1e-6f) << c.invertYaw << c.invertPitch;
    EXPECT_NEAR(m_camera->m_pitch, c.pitch * y, 1e-6f) << c.invertYaw << c.invertPitch;
  }
  CVar_Set(CVar_Lookup("mouseInvertYaw"), "0", true, false, false);
  CVar_Set(CVar_Lookup("mouseInvertPitch"), "0", true, false, false);
  CGCamera::LookupVars();
}

// In the kept case the yaw went from 1.0 to 1.5, so the offset grows by 0.5 from 0.25 to 0.75, and
// the pitch becomes its own target.
TEST_F(CameraControlsTest, EndingMouseLookKeepsTheTurnOrSwingsBackTheShortWay) {
  // Kept: the offset takes the turn made since free look began.
  m_camera->m_yaw = 1.0f;
  m_camera->m_yawEase.target = 0.25f;
  m_camera->EnterFreeLook();
  m_camera->m_yaw = 1.5f;
  m_camera->m_pitch = 0.3f;
  m_camera->EndMouseLook(true);
  EXPECT_FLOAT_EQ(m_camera->m_yawEase.target, 0.75f);
  EXPECT_FLOAT_EQ(m_camera->m_yawOffset, 0.75f);
  EXPECT_FLOAT_EQ(m_camera->m_pitchEase.target, 0.3f);
  EXPECT_FALSE(m_camera->IsFreeLook());
  // Swinging back (no target: from the current offset) to a view's offset across
  // 2 pi: the view's offset is taken a full turn nearer, never mirrored.
  const struct {
    float from, viewOffset, to, seconds;
  } cases[] = {
      {3.0f, 0.5f, 0.5f, 2.5f * 0.31830987f * 0.5f},
      {5.5f, 0.5f, 0.5f + 6.2831855f, (0.5f + 6.2831855f - 5.5f) * 0.31830987f * 0.5f},
      {0.2f, 6.0f, 6.0f - 6.2831855f, (0.2f - 6.0f + 6.2831855f) * 0.31830987f * 0.5f},
  };
  // From 5.5 to 0.5 the direct way is 5.0 but the way across 2 pi is about 1.28, so the target
  // becomes about 6.78. The time is the distance over 2 pi: about 0.2 seconds here, and about 0.4
  // for the 2.5 from 3.0 to 0.5.
  for (const auto& c : cases) {
    m_camera->m_views[1].yawOffset = c.viewOffset;
    m_camera->m_yawOffset = c.from;
    m_camera->EnterFreeLook();
    m_camera->EndMouseLook(false);
    EXPECT_NEAR(m_camera->m_yawEase.target, c.to, 1e-5f) << c.from << " " << c.viewOffset;
    EXPECT_FLOAT_EQ(m_camera->m_yawEase.startValue, c.from);
    EXPECT_NEAR(m_camera->m_yawEase.duration, c.seconds, 1e-5f);
    EXPECT_EQ(m_camera->m_yawEase.start, kStart);
  }
  // Nothing to swing: at rest.
  m_camera->m_views[1].yawOffset = 1.0f;
  m_camera->m_yawOffset = 1.0f;
  m_camera->EnterFreeLook();
  m_camera->EndMouseLook(false);
  EXPECT_EQ(m_camera->m_yawEase.start, 0u);
}

// With a target distance of 0 the camera goes from 2 to 0 at once instead of easing, and the alpha
// of 0 comes after free look has been reported as ended.
TEST_F(CameraControlsTest, EndingMouseLookInFirstPersonHidesTheTarget) {
  m_camera->m_flags &= ~CGCamera::FLAG_VIEW_MASK;
  m_camera->m_distanceEase.target = 0.0f;
  m_camera->m_distance = 2.0f;
  m_camera->EnterFreeLook();
  // Drops the events of entering free look, so the list below holds just those of leaving it.
  s_events.clear();
  m_camera->EndMouseLook(false);
  EXPECT_EQ(m_camera->m_distance, 0.0f);
  EXPECT_EQ(s_events, (std::vector<std::string>{"end", "Camera NORMAL", "alpha 0"}));
}

}  // namespace
