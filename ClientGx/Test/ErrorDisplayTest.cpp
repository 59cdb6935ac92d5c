/*
 * Feeds messages to the on-screen error display and checks the text lines it lays out, on a
 * recording device. A test starts the display with a font, enables it, hands in messages and
 * paints; the lines are read only after a paint, since their presence, position and alpha are
 * checked as of that paint. Time comes from a counter the tests move by hand, so fading needs no
 * waiting.
 */
#include "ErrorDisplay.h"

#include <gtest/gtest.h>

#include <string>

#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/Font/CGxString.h"
#include "Gx/Font/GxuFont.h"
#include "Gx/GxApi/GxApi.h"
#include "SFile.h"
#include "Services/SysMsg/SysMsg.h"
#include "TestConsole.h"

namespace {

// Milliseconds as the display sees them; set back to 100000 before each test and moved only by the
// fading test.
uint32_t s_now = 0;
uint32_t Clock() { return s_now; }

class ErrorDisplay : public testing::Test {
protected:
  void SetUp() override {
    // The OS layer's roots and the file system, through which the font is read.
    ASSERT_TRUE(SFileSetBaseDir((ConsoleTestInstallPath() + "/").c_str()));
    GxDevSetFactory(GxDeviceRecordingCreate);
    CGxDeviceRecording* device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    ASSERT_TRUE(device);
    device->m_caps.m_numTmus = 2;
    device->m_caps.m_numStreams = 16;
    device->m_caps.m_colorFormat = 1;
    device->m_caps.m_pixelShaderTarget = -1;
    device->m_caps.m_vertexShaderTarget = -1;
    GxuFontInitialize();
    ASSERT_TRUE(GxuFontCreateFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0.02f, &m_font, 0));
    SysMsgInitialize();
    s_now = 100000;
    ErrorDisplaySetClock(Clock);
  }
  // The display goes before the font, because its lines were created with m_font, and the device
  // goes last.
  void TearDown() override {
    ErrorDisplayDestroy();
    SysMsgDestroy();
    GxuFontDestroyFont(&m_font);
    GxuFontDestroy();
    GxDevDestroy(g_theGxDevicePtr);
  }
  void Paint() {
    RECTF rect = {0.0f, 0.0f, 1.0f, 1.0f};
    ErrorDisplayPaint(&rect);
  }
  // Owned by the fixture: the display only borrows it through ErrorDisplayInitializeWithFont.
  CGxFont* m_font = nullptr;
};

TEST_F(ErrorDisplay, CapturesOnlyWhenEnabledAfterInitialize) {
  ErrorDisplayEnable();  // before the start: stays off
  ErrorDisplayInitializeWithFont(m_font, 0.02f);
  ErrorDisplayOnSysMsg("ignored", SYSMSG_WARNING);
  Paint();
  // Index 9 is the newest line and 0 the oldest; an empty slot gives null.
  EXPECT_EQ(ErrorDisplayLine(9), nullptr);
  ErrorDisplayEnable();
  ErrorDisplayOnSysMsg("shown", SYSMSG_WARNING);
  Paint();
  CGxString* newest = ErrorDisplayLine(9);
  ASSERT_NE(newest, nullptr);
  EXPECT_NEAR(newest->m_position.y, 1.0f - 0.525f, 1e-6);
  EXPECT_EQ(newest->m_colour.r, 255);
  EXPECT_EQ(newest->m_colour.g, 255);
  EXPECT_EQ(newest->m_colour.b, 127);
  // Each newer message moves the older lines up by one step.
  ErrorDisplayOnSysMsg("newer", SYSMSG_ERROR);
  Paint();
  // One step is 0.025: the older line rises from 0.475 to 0.5 and its index drops from 9 to 8.
  EXPECT_NEAR(ErrorDisplayLine(8)->m_position.y, 1.0f - 0.5f, 1e-6);
  EXPECT_NEAR(ErrorDisplayLine(9)->m_position.y, 1.0f - 0.525f, 1e-6);
}

TEST_F(ErrorDisplay, LinesFadeAndGo) {
  ErrorDisplayInitializeWithFont(m_font, 0.02f);
  ErrorDisplayEnable();
  // The message is stamped with this time, and the loop then sets the clock relative to it.
  uint32_t start = s_now;
  ErrorDisplayOnSysMsg("fading", SYSMSG_INFO);
  struct Case {
    uint32_t at;
    int alpha;  // -1: gone
  } cases[] = {{0, 255}, {10000, 255}, {11500, 125}, {13000, 0}, {13001, -1}};
  for (const Case& c : cases) {
    s_now = start + c.at;
    Paint();
    CGxString* line = ErrorDisplayLine(9);
    if (c.alpha < 0) {
      EXPECT_EQ(line, nullptr) << c.at;
    } else {
      ASSERT_NE(line, nullptr) << c.at;
      EXPECT_EQ(line->m_colour.a, c.alpha) << c.at;
    }
  }
}

TEST_F(ErrorDisplay, HiddenKeepsCapturingAndLongTextIsCut) {
  ErrorDisplayInitializeWithFont(m_font, 0.02f);
  ErrorDisplayEnable();
  ErrorDisplayHide();
  ErrorDisplayOnSysMsg(std::string(300, 'x').c_str(), SYSMSG_INFO);
  Paint();
  // Nothing is laid out while hidden, but the message was kept and appears at the first paint
  // after showing, as the clock has not moved.
  EXPECT_EQ(ErrorDisplayLine(9), nullptr);
  ErrorDisplayShow();
  Paint();
  ASSERT_NE(ErrorDisplayLine(9), nullptr);
  EXPECT_EQ(std::string(ErrorDisplayLine(9)->m_text), std::string(255, 'x'));
  // Eleven messages: the first is replaced.
  for (int i = 0; i < 11; ++i) ErrorDisplayOnSysMsg(("m" + std::to_string(i)).c_str(), SYSMSG_INFO);
  Paint();
  EXPECT_EQ(std::string(ErrorDisplayLine(0)->m_text), "m1");
  EXPECT_EQ(std::string(ErrorDisplayLine(9)->m_text), "m10");
}

TEST_F(ErrorDisplay, NoFontLeavesItUninitialised) {
  // Without a font the start fails, so the enable that follows has no effect and the message is
  // dropped.
  ErrorDisplayInitializeWithFont(nullptr, 0.02f);
  ErrorDisplayEnable();
  ErrorDisplayOnSysMsg("x", SYSMSG_INFO);
  Paint();
  EXPECT_EQ(ErrorDisplayLine(9), nullptr);
}

}  // namespace
