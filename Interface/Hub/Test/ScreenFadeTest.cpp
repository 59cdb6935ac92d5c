// The screen fade painted on the recording device through the screen layers, with
// the game UI's clock in the test's hands; its input swallowing through a
// scheduler context fed by a scripted input source.
#include <gtest/gtest.h>

#include <string>

#include "Evt/EvtApi.h"
#include "Evt/EvtInput.h"
#include "GameUI.h"
#include "Os/OsProp.h"
#include "ScreenFade.h"
#include "Services/Screen/Screen.h"
#include "TestGxDevice.h"
#include "TestInput.h"

namespace {

uint32_t s_tick = 0;
uint32_t Tick() { return s_tick; }
std::string s_calls;
void Done(void* param) { s_calls += static_cast<const char*>(param); }

class ScreenFadeTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    GameUISetTickProbe(Tick);
    s_tick = 1000;
    s_calls.clear();
  }
  void TearDown() override {
    StopScreenFade();
    GameUISetTickProbe(nullptr);
    GxDeviceFixture::TearDown();
  }
  // One paint at the tick: the fade's alpha then and the callbacks run so far.
  std::string PaintAt(uint32_t tick) {
    s_tick = tick;
    ScrnPaint();
    return std::to_string(ScreenFadeLastAlpha()) + s_calls;
  }
};

TEST_F(ScreenFadeTest, EachPhaseEndsOnThePaintAfterItsFinalColour) {
  StartScreenFade(0.25f, Done, const_cast<char*>("out;"));
  EXPECT_TRUE(ScreenFadeIsActive());
  EXPECT_EQ(PaintAt(1000), "0");
  EXPECT_EQ(PaintAt(1100), "102");
  EXPECT_EQ(PaintAt(1250), "255");
  EXPECT_EQ(PaintAt(1260), "255out;");
  // Held black until told to come back; input is still kept.
  EXPECT_EQ(PaintAt(5000), "255out;");
  EXPECT_TRUE(ScreenFadeIsActive());
  EndScreenFade(0.5f, Done, const_cast<char*>("in;"));
  EXPECT_EQ(PaintAt(6000), "255out;");
  EXPECT_EQ(PaintAt(6250), "128out;");
  EXPECT_EQ(PaintAt(6500), "0out;");
  EXPECT_TRUE(ScreenFadeIsActive());
  EXPECT_EQ(PaintAt(6510), "0out;in;");
  EXPECT_FALSE(ScreenFadeIsActive());
  // The layer is gone: further paints draw nothing of the fade.
  m_device->ClearEvents();
  PaintAt(7000);
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 0u);
}

TEST_F(ScreenFadeTest, NoTimeIsOpaqueAtOnceAndCallsBackOnTheSecondPaint) {
  StartScreenFade(0.0f, Done, const_cast<char*>("out;"));
  EXPECT_EQ(PaintAt(1000), "255");
  EXPECT_EQ(PaintAt(1000), "255out;");
}

TEST_F(ScreenFadeTest, EndWithoutAFadeDoesNothing) {
  EndScreenFade(0.25f, Done, const_cast<char*>("in;"));
  EXPECT_FALSE(ScreenFadeIsActive());
  m_device->ClearEvents();
  PaintAt(2000);
  EXPECT_EQ(s_calls, "");
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 0u);
}

TEST_F(ScreenFadeTest, AStartDuringAFadeBeginsAgainFromClear) {
  StartScreenFade(0.25f, Done, const_cast<char*>("first;"));
  PaintAt(1000);
  PaintAt(1200);
  StartScreenFade(0.25f, Done, const_cast<char*>("second;"));
  EXPECT_EQ(PaintAt(1300), "0");
  EXPECT_EQ(PaintAt(1550), "255");
  EXPECT_EQ(PaintAt(1560), "255second;");
}

// ---- Input while a fade is in force.

// The ids that reached the handler at the interface's priority.
std::string s_reached;
int32_t Below(const void*, void* param) {
  s_reached += std::to_string(reinterpret_cast<intptr_t>(param)) + ";";
  return 1;
}
const int32_t kProbed[] = {EVENT_ID_KEYDOWN, EVENT_ID_KEYUP,     EVENT_ID_CHAR,      EVENT_ID_MOUSEDOWN,
                           EVENT_ID_MOUSEUP, EVENT_ID_MOUSEMOVE, EVENT_ID_MOUSEWHEEL};
// Stops the fade from inside the context once asked (handlers belong to it).
bool s_stop = false;
int32_t OnIdle(const void*, void*) {
  if (s_stop) StopScreenFade();
  return 1;
}
int32_t OnInitialize(const void*, void*) {
  for (int32_t id : kProbed) EventRegisterEx(id, Below, reinterpret_cast<void*>(intptr_t(id)), 1.0f);
  EventRegisterEx(EVENT_ID_IDLE, OnIdle, nullptr, 0.0f);
  StartScreenFade(0.25f, nullptr, nullptr);
  return 1;
}
int32_t OnDestroy(const void*, void*) {
  StopScreenFade();
  return 1;
}

class ScreenFadeInput : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    static bool s_props = (PropInitialize(), true);
    (void)s_props;
    s_reached.clear();
    s_stop = false;
    TestInputInstall(640, 480);
    IEvtSchedulerInitialize(1, 0);
    EvtSchedulerThreadBegin();
    m_context = EvtContextCreate(1, OnInitialize, OnDestroy, 1, 0);
    Turn();
  }
  void TearDown() override {
    EventPostClose(m_context);
    Turn();
    IEvtSchedulerShutdown();
    while (EvtSchedulerThreadStep(0)) {
    }
    EvtSchedulerThreadEnd();
    IEvtSchedulerDestroy();
    TestInputUninstall();
    GxDeviceFixture::TearDown();
  }
  void Turn() { TestInputTurn(); }
  void Feed() {
    TestInputSend(OS_INPUT_KEY_DOWN, 'A', 0, 0);
    TestInputSend(OS_INPUT_CHAR, 'a', 0, 0);
    TestInputSend(OS_INPUT_KEY_UP, 'A', 0, 0);
    TestInputSend(OS_INPUT_MOUSE_DOWN, 1, 100, 100);
    TestInputSend(OS_INPUT_MOUSE_UP, 1, 100, 100);
    TestInputSend(OS_INPUT_MOUSE_MOVE, 0, 120, 100);
    TestInputSend(OS_INPUT_MOUSE_WHEEL, 1, 120, 100);
    Turn();
  }

  HEVENTCONTEXT m_context = 0;
};

TEST_F(ScreenFadeInput, NothingReachesTheInterfaceUntilTheFadeStops) {
  ASSERT_TRUE(ScreenFadeIsActive());
  Feed();
  EXPECT_EQ(s_reached, "");
  s_stop = true;
  Turn();
  EXPECT_FALSE(ScreenFadeIsActive());
  Feed();
  EXPECT_NE(s_reached.find("8;"), std::string::npos);
  EXPECT_NE(s_reached.find("16;"), std::string::npos);
  EXPECT_NE(s_reached.find("11;"), std::string::npos);
}

}  // namespace
