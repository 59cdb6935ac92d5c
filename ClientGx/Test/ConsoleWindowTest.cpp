// The console window's commands on a recording device.
#include <gtest/gtest.h>

#include <string>

#include "Base/Handle.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleWindowInternal.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/Font/GxuFont.h"
#include "Gx/GxApi/GxApi.h"
#include "SFile.h"
#include "SStr.h"
#include "TestConsole.h"

namespace {

// Fixture that runs the commands through ConsoleCommandExecute and lets the tests read the result
// from the global g_console.
class ConsoleWindowCommands : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    ASSERT_TRUE(SFileSetBaseDir((ConsoleTestInstallPath() + "/").c_str()));
    GxDevSetFactory(GxDeviceRecordingCreate);
    ASSERT_TRUE(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    GxuFontInitialize();
    ConsoleCommandInitialize();
    // g_console outlives each test, so it is reset here; otherwise one test's repeat count or
    // colours would reach the next.
    g_console = CONSOLESETTINGS{};
    SStrCopy(g_console.fontName, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", sizeof(g_console.fontName));
    g_console.fontHeight = CONSOLE_DEFAULT_HEIGHT;
    g_console.height = 0.2f;
    g_console.lines = 10.0f;
    ConsoleRegisterWindowCommands();
  }
  // The font handle is released first, while the font system and the device it was made with still
  // exist.
  void TearDown() override {
    if (g_console.font) HandleRelease(g_console.font);
    g_console.font = nullptr;
    ConsoleUnregisterWindowCommands();
    ConsoleCommandDestroy();
    GxuFontDestroy();
    GxDevDestroy(g_theGxDevicePtr);
    ConsoleTestBase::TearDown();
  }
};

TEST_F(ConsoleWindowCommands, FontSizeIsClamped) {
  // The argument counts thousandths, held to 0.01 to 0.05: 20 gives 0.02, 60 stops at 0.05 and 5
  // at 0.01. Without an argument the result is the lower bound.
  struct Case {
    const char* line;
    float height;
  } cases[] = {{"fontsize 60", 0.05f}, {"fontsize", 0.01f}, {"fontsize 20", 0.02f}, {"fontsize 5", 0.01f}};
  for (const Case& c : cases) {
    EXPECT_EQ(ConsoleCommandExecute(c.line, false), 1) << c.line;
    EXPECT_FLOAT_EQ(g_console.fontHeight, c.height) << c.line;
  }
  // The console keeps its height (0.2): the number of lines follows the font.
  EXPECT_FLOAT_EQ(g_console.lines, 20.0f);
}

TEST_F(ConsoleWindowCommands, ConsoleLinesAndRepeat) {
  // Zero lines are refused and the height stays as it was; -5 is accepted and gives -0.1, 0.02 for
  // each line.
  EXPECT_EQ(ConsoleCommandExecute("consolelines 0", false), 0);
  EXPECT_FLOAT_EQ(g_console.height, 0.2f);
  EXPECT_EQ(ConsoleCommandExecute("consolelines -5", false), 1);
  EXPECT_FLOAT_EQ(g_console.height, -0.1f);
  ConsoleCommandExecute("repeat 3 ver", false);
  EXPECT_EQ(g_console.repeatCount, 3u);
  EXPECT_STREQ(g_console.repeat, "ver");
  // A count of 0 with a command changes nothing, so the 3 from before remains; only the bare
  // command clears it.
  ConsoleCommandExecute("repeat 0 help", false);
  EXPECT_EQ(g_console.repeatCount, 3u);
  ConsoleCommandExecute("repeat", false);
  EXPECT_EQ(g_console.repeatCount, 0u);
}

TEST_F(ConsoleWindowCommands, ColourErrors) {
  // Two components are too few for a colour; three are enough, and alpha then becomes 255, as the
  // last case shows.
  EXPECT_EQ(ConsoleCommandExecute("fontcolor error 255 0", false), 0);
  EXPECT_TRUE(ConsoleTestSaw("Invalid number of parameters", ERROR_COLOR));
  EXPECT_EQ(ConsoleCommandExecute("fontcolor purple 1 2 3", false), 0);
  EXPECT_EQ(ConsoleCommandExecute("bgcolor 300 0 0 0", false), 0);
  EXPECT_TRUE(ConsoleTestSaw("Make sure to specify the red, green and blue colors.", ERROR_COLOR));
  EXPECT_EQ(ConsoleCommandExecute("fontcolor Warning 1 2 3", false), 1);
  EXPECT_EQ(g_console.colors[WARNING_COLOR].r, 1);
  EXPECT_EQ(g_console.colors[WARNING_COLOR].b, 3);
  EXPECT_EQ(g_console.colors[WARNING_COLOR].a, 255);
}

}  // namespace
