// While the loading screen shows, window input passes through the scheduler's
// interactive context: keys, characters and buttons end at its swallower, the wheel
// goes on to the console's and the interface's handlers below it.
#include <gtest/gtest.h>

#include <string>

#include "Evt/EvtApi.h"
#include "Evt/EvtInput.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "LoadingScreen.h"
#include "LoadingScreenDouble.h"
#include "Os/OsProp.h"
#include "SFile.h"
#include "Services/Texture/Texture.h"
#include "TestConsole.h"
#include "TestInput.h"

namespace {

// The event ids that reached the handlers at the console's and the interface's
// priorities (and, plus 100, the one above the loading screen's).
std::string s_reached;
bool s_shown = false;

int32_t Below(const void*, void* param) {
  s_reached += std::to_string(reinterpret_cast<intptr_t>(param)) + ";";
  return 1;
}
const int32_t kProbed[] = {EVENT_ID_KEYDOWN, EVENT_ID_CHAR, EVENT_ID_MOUSEDOWN, EVENT_ID_MOUSEWHEEL};

int32_t OnInitialize(const void*, void*) {
  for (int32_t id : kProbed) {
    EventRegisterEx(id, Below, reinterpret_cast<void*>(intptr_t(id + 100)), 9.0f);  // above the screen
    EventRegisterEx(id, Below, reinterpret_cast<void*>(intptr_t(id)), 7.0f);        // the console
    EventRegisterEx(id, Below, reinterpret_cast<void*>(intptr_t(id)), 1.0f);        // the interface
  }
  LoadingScreenEnable(-1);
  s_shown = LoadingScreenIsShown();
  return 1;
}
int32_t OnDestroy(const void*, void*) {
  LoadingScreenDisable();
  return 1;
}
void NoPresent() {}

class LoadingScreenInput : public testing::Test {
protected:
  void SetUp() override {
    static bool s_props = (PropInitialize(), true);
    (void)s_props;
    ASSERT_TRUE(SFileSetBaseDir((ConsoleTestInstallPath() + "/").c_str()));
    GxDevSetFactory(GxDeviceRecordingCreate);
    CGxDeviceRecording* device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    ASSERT_TRUE(device);
    device->m_caps.m_numTmus = 2;
    device->m_caps.m_numStreams = 16;
    device->m_caps.m_colorFormat = 1;
    TextureInitialize();
    const LOADINGSCREENDOUBLE frames = {NoPresent};
    LoadingScreenDoubleSet(&frames);
    s_reached.clear();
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
    EXPECT_FALSE(LoadingScreenIsShown());
    TestInputUninstall();
    LoadingScreenDoubleSet(nullptr);
    TextureDestroy();
    GxDevDestroy(g_theGxDevicePtr);
  }
  void Turn() { TestInputTurn(); }

  HEVENTCONTEXT m_context = 0;
};

TEST_F(LoadingScreenInput, KeysStopAtTheLoadingScreenTheWheelGoesOn) {
  ASSERT_TRUE(s_shown);
  TestInputSend(OS_INPUT_KEY_DOWN, 'A', 0, 0);
  TestInputSend(OS_INPUT_CHAR, 'a', 0, 0);
  TestInputSend(OS_INPUT_MOUSE_DOWN, 1, 100, 100);
  TestInputSend(OS_INPUT_MOUSE_WHEEL, 1, 100, 100);
  Turn();
  // Each event was delivered (the handler above saw it); only the wheel got past.
  EXPECT_EQ(s_reached, "108;101;111;116;16;16;");
}

}  // namespace
