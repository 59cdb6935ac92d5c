/*
 * Runs the general interface functions from script: build and locale names, denied file calls,
 * nested scripts, the debug level and session requests. Each test calls them through the
 * interpreter and reads the results back from script globals, the error list or the game UI's
 * state. The function table is registered for each test and removed after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "CurrentLocale.h"
#include "FrameXML.h"
#include "GameUI.h"
#include "GameUIScriptTable.h"
#include "GameUITestSupport.h"

namespace {

class ScriptInterfaceTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    GameUIScriptTableRegister();
  }
  void TearDown() override {
    GameUIScriptTableUnregister();
    // Locale and debug level are globals that the tests change, so they go back to 0 for whatever
    // runs next.
    g_currentLocale = 0;
    FrameXML_SetDebugLevel(0);
    UiTest::TearDown();
  }
};

}  // namespace

TEST_F(ScriptInterfaceTest, TheBuildAndLocaleAreNamed) {
  // The version text begins with the script global BETA_BUILD, so it must be set before the call.
  EXPECT_TRUE(Run("BETA_BUILD = 'Beta' v = GetBuildVersion() d = GetDate() m = IsMacClient()"));
  EXPECT_EQ(Global("v"), "Beta 0.9.1");
  EXPECT_EQ(Global("d"), "Aug 23 2004");
  EXPECT_EQ(Global("m"), "nil");
  // Indexes 0 to 5 have codes; 6 to 8 and the -1 below must give the placeholder instead of
  // reading outside the list.
  const char* const kCodes[] = {"enUS", "koKR", "frFR", "deDE", "zhCN", "zhTW", "xxYY", "xxYY", "xxYY"};
  for (int32_t i = 0; i < 9; ++i) {
    g_currentLocale = i;
    EXPECT_TRUE(Run("l = GetLocale()"));
    EXPECT_EQ(Global("l"), kCodes[i]) << i;
  }
  g_currentLocale = -1;
  EXPECT_TRUE(Run("l = GetLocale()"));
  EXPECT_EQ(Global("l"), "xxYY");
}

TEST_F(ScriptInterfaceTest, FileAndGMRowsAreDenied) {
  for (const char* call : {"ReadFile('x')", "DeleteFile()", "AppendToFile('a', 'b')", "GMRequestPlayerInfo(1)"}) {
    EXPECT_FALSE(Run(call)) << call;
    EXPECT_NE(Errors().find("Access Denied"), std::string::npos) << call;
  }
}

TEST_F(ScriptInterfaceTest, RunScriptRunsAStringOnly) {
  // The empty text, the number and the missing argument pass without an error.
  EXPECT_TRUE(Run("RunScript('ran = 1') RunScript('') RunScript(5) RunScript()"));
  EXPECT_EQ(Global("ran"), "1");
  EXPECT_EQ(Errors(), "");
  // A failing chunk reports its error and leaves the caller running.
  EXPECT_TRUE(Run("RunScript('error(\"inner\")') after = 1"));
  EXPECT_NE(Errors().find("inner"), std::string::npos);
  EXPECT_EQ(Global("after"), "1");
}

TEST_F(ScriptInterfaceTest, DebugLevelAnswersTheLevelBeforeTheCall) {
  // The first call answers the starting 0 and stores 3.7 as 3. A missing or non-numeric argument
  // only reads, so the level is still 3 afterwards.
  EXPECT_TRUE(Run("a = FrameXML_Debug(3.7) b = FrameXML_Debug() c = FrameXML_Debug('x')"));
  EXPECT_EQ(Global("a") + " " + Global("b") + " " + Global("c"), "0 3 3");
  EXPECT_EQ(FrameXML_GetDebugLevel(), 3);
}

TEST_F(ScriptInterfaceTest, ReloadAndSaveRequestsReachTheGameUI) {
  EXPECT_FALSE(GameUIReloadRequested());
  EXPECT_TRUE(Run("ReloadUI()"));
  EXPECT_TRUE(GameUIReloadRequested());
  EXPECT_FALSE(Run("RegisterForSave()"));
  EXPECT_NE(Errors().find("Usage: RegisterSavedVariable(\"variable\")"), std::string::npos);
  // Outside the world the session rows send nothing.
  EXPECT_TRUE(Run("Logout() Quit() ForceLogout() CancelLogout() SetLayoutMode() TogglePlayerBounds()"));
  EXPECT_TRUE(g_world.sent.empty());
}
