/*
 * Checks the screen functions: the list of resolutions, choosing one, screen size, framerate and
 * network figures. The list is built from monitor modes by ScriptResolutionsFromModes, which two
 * plain tests call directly. The fixture's tests go through script instead, where the chosen size
 * is kept in the gxResolution variable and a change runs the gxRestart command. That command is
 * replaced by one that records its name, so no display is needed.
 */
#include "ScriptResolutions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "GameUIScriptTable.h"
#include "GameUITestSupport.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "World.h"

namespace {

// Global because the command handler is a lambda without captures; SetUp empties it.
std::vector<std::string> s_restarts;

CGxMonitorMode Mode(int32_t width, int32_t height) {
  CGxMonitorMode mode;
  mode.m_size = NQuorrel::C2iVector(width, height);
  return mode;
}

std::string List(bool widescreen, const std::vector<CGxMonitorMode>& modes) {
  SCRIPTRESOLUTION out[SCRIPT_RESOLUTIONS_MAX];
  uint32_t count = ScriptResolutionsFromModes(widescreen, modes.data(), uint32_t(modes.size()), out);
  std::string text;
  for (uint32_t i = 0; i < count; ++i)
    text += (i ? " " : "") + std::to_string(out[i].width) + "x" + std::to_string(out[i].height);
  return text;
}

class ScriptScreenTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // A console variable may already be registered with a value from an earlier test, so the
    // default given here is not enough and the value is set explicitly on the next line.
    m_resolution = Var("gxResolution", "1024x768");
    CVar_Set(m_resolution, "1024x768", true, false, false);
    CVar_Set(Var("widescreen", "0"), "0", true, false, false);
    // Drops any list kept from before, so that it is built anew under the widescreen value just
    // set.
    ScriptResolutionsReset();
    s_restarts.clear();
    ConsoleCommandRegister(
        "gxRestart",
        [](const char* command, const char*) {
          s_restarts.push_back(command);
          return int32_t(1);
        },
        CATEGORY_GRAPHICS, nullptr);
    GameUIScriptTableRegister();
  }
  void TearDown() override {
    GameUIScriptTableUnregister();
    ScriptResolutionsReset();
    UiTest::TearDown();
  }
  static CVar* Var(const char* name, const char* value) {
    // Reuses a variable that already exists and registers it only the first time.
    CVar* var = CVar_LookupRegistered(name);
    return var ? var : CVar_Register(name, nullptr, 0, value, nullptr, CATEGORY_GRAPHICS, false, 0);
  }
  CVar* m_resolution = nullptr;
};

}  // namespace

TEST(ScriptResolutions, ModesPassByRatioAndSizeAndEnterOnce) {
  // 640x480 is too small and the second 800x600 repeats the one before it. The ratios that pass
  // run from 1.25 (1280x1024) to 1.78 (1280x720).
  const std::vector<CGxMonitorMode> modes = {Mode(640, 480),   Mode(800, 600),  Mode(800, 600),
                                             Mode(1280, 1024), Mode(1280, 720), Mode(1920, 1200)};
  EXPECT_EQ(List(true, modes), "800x600 1280x1024 1280x720 1920x1200");
  // Without widescreen the monitor's modes are not used and the four fixed sizes are the answer.
  EXPECT_EQ(List(false, modes), "800x600 1024x768 1280x1024 1600x1200");
  // A repeat enters again once another size came between; ratios out of range and
  // sizes at the limit do not pass; with none passing the fixed sizes stand.
  EXPECT_EQ(List(true, {Mode(1024, 768), Mode(1280, 1024), Mode(1024, 768)}), "1024x768 1280x1024 1024x768");
  // The first two fail by ratio, 2.37 and 1.0, the others by being one pixel short of 800x600.
  EXPECT_EQ(List(true, {Mode(2560, 1080), Mode(1000, 1000), Mode(799, 600), Mode(800, 599)}),
            "800x600 1024x768 1280x1024 1600x1200");
  EXPECT_EQ(List(true, {}), "800x600 1024x768 1280x1024 1600x1200");
  // A height of zero must be refused without upsetting the ratio.
  EXPECT_EQ(List(true, {Mode(800, 0)}), "800x600 1024x768 1280x1024 1600x1200");
}

TEST(ScriptResolutions, AListLongerThanTheRoomKeepsItsFirstSizes) {
  std::vector<CGxMonitorMode> modes;
  // Every size is 4:3 and differs from the one before, so none is filtered out and only the room
  // in the array limits the count.
  for (int32_t i = 0; i < 100; ++i) modes.push_back(Mode(1000 + 4 * i, 750 + 3 * i));
  SCRIPTRESOLUTION out[SCRIPT_RESOLUTIONS_MAX];
  EXPECT_EQ(ScriptResolutionsFromModes(true, modes.data(), uint32_t(modes.size()), out), SCRIPT_RESOLUTIONS_MAX);
  EXPECT_EQ(out[SCRIPT_RESOLUTIONS_MAX - 1].width, int32_t(1000 + 4 * (SCRIPT_RESOLUTIONS_MAX - 1)));
}

TEST_F(ScriptScreenTest, TheCurrentResolutionIsFoundInTheList) {
  EXPECT_TRUE(Run("a, b, c, d, e = GetScreenResolutions() i = GetCurrentResolution()"));
  // The nil in fifth place shows that the list ends after four sizes.
  EXPECT_EQ(Global("a") + " " + Global("b") + " " + Global("c") + " " + Global("d") + " " + Global("e"),
            "800x600 1024x768 1280x1024 1600x1200 nil");
  // Positions count from 1. A size that is not in the list, and a text that is no size, both
  // answer 1.
  EXPECT_EQ(Global("i"), "2");
  CVar_Set(m_resolution, "1000x700", true, false, false);
  EXPECT_TRUE(Run("i = GetCurrentResolution()"));
  EXPECT_EQ(Global("i"), "1");
  CVar_Set(m_resolution, "garbage", true, false, false);
  EXPECT_TRUE(Run("i = GetCurrentResolution()"));
  EXPECT_EQ(Global("i"), "1");
}

TEST_F(ScriptScreenTest, SettingAnotherResolutionRestartsTheDisplay) {
  // The second size is already current, so nothing restarts.
  EXPECT_TRUE(Run("SetScreenResolution(2)"));
  EXPECT_TRUE(s_restarts.empty());
  // The index is cut to 3, the third size.
  EXPECT_TRUE(Run("SetScreenResolution(3.9)"));
  EXPECT_EQ(s_restarts, std::vector<std::string>{"gxRestart"});
  EXPECT_STREQ(m_resolution->m_stringValue, "1280x1024");
  // No index chooses the first; an index outside the list changes nothing.
  EXPECT_TRUE(Run("SetScreenResolution()"));
  EXPECT_STREQ(m_resolution->m_stringValue, "800x600");
  // The list has positions 1 to 4. The last two values test the conversion to an integer: the
  // lowest int32_t and a number far beyond any integer type.
  EXPECT_TRUE(
      Run("SetScreenResolution(0) SetScreenResolution(5) SetScreenResolution(-2147483648) "
          "SetScreenResolution(1e300)"));
  EXPECT_STREQ(m_resolution->m_stringValue, "800x600");
  // One restart for the third size and one for the first; the refused indexes added none.
  EXPECT_EQ(s_restarts.size(), 2u);
  EXPECT_EQ(Errors(), "");
}

TEST_F(ScriptScreenTest, WithoutADeviceTheScreenHasItsLeastSize) {
  EXPECT_TRUE(Run("w, h = GetScreenWidth(), GetScreenHeight() x, y = GetCursorPosition()"));
  EXPECT_EQ(Global("w") + " " + Global("h"), "1024 768");
  EXPECT_EQ(Global("x") + " " + Global("y"), "0 0");
}

TEST_F(ScriptScreenTest, TheFramerateIsTheMeanOfThirtyFrames) {
  for (float& t : CWorld::s_frameTimes) t = 0.02f;
  // Frames of 0.02 seconds make 50 a second. The result is rounded because 0.02f is not exact.
  EXPECT_TRUE(Run("fps = math.floor(GetFramerate() + 0.5)"));
  EXPECT_EQ(Global("fps"), "50");
  // With no time measured there is nothing to divide by, and the answer is 100.
  for (float& t : CWorld::s_frameTimes) t = 0.0f;
  EXPECT_TRUE(Run("fps = GetFramerate()"));
  EXPECT_EQ(Global("fps"), "100");
}

TEST_F(ScriptScreenTest, OutsideTheWorldTheNetHasNoStatistics) {
  EXPECT_TRUE(Run("i, o, l = GetNetStats()"));
  EXPECT_EQ(Global("i") + " " + Global("o") + " " + Global("l"), "0 0 0");
}
