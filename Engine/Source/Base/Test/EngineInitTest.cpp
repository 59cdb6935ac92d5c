/*
 * Checks the command line options and the engine's start and stop sequence. The option tests
 * register the table, feed SCmdParse a line and read the result back by id through the bool, value
 * and string getters. The last test stands outside that fixture and runs both initialise calls,
 * then the context destroy, then the engine destroy.
 */
#include "Base/EngineInit.h"

#include <gtest/gtest.h>

#include <string>

#include "Base/RCString.h"
#include "Os/OsProp.h"
#include "SCmd.h"

namespace {

// The option table is process-wide: every test registers it afresh.
class EngineInitTest : public testing::Test {
protected:
  void SetUp() override {
    SCmdDestroy();
    ASSERT_TRUE(CmdLineRegisterAndParse());
  }
  void TearDown() override { SCmdDestroy(); }
};

struct OptionCase {
  uint32_t id;
  const char* name;
  bool isString;
};

const OptionCase kOptions[] = {
    {ENGINE_CMD_D3D, "d3d", false},
    {ENGINE_CMD_DATADIR, "datadir", true},
    {ENGINE_CMD_NOLAGFIX, "nolagfix", false},
    {ENGINE_CMD_LOADFILE, "loadfile", true},
    {ENGINE_CMD_GAMETYPE, "gametype", true},
    {ENGINE_CMD_OPENGL, "opengl", false},
    {ENGINE_CMD_SWTNL, "swtnl", false},
    {ENGINE_CMD_TIMEDEMO, "timedemo", false},
    {ENGINE_CMD_REZ, "rez", true},
    {ENGINE_CMD_DEPTH, "depth", true},
    {ENGINE_CMD_DETAIL, "detail", true},
    {ENGINE_CMD_SOUND, "sound", true},
    {ENGINE_CMD_FULLSCREEN, "fullscreen", false},
    {ENGINE_CMD_22050, "22050", false},
    {ENGINE_CMD_NOWARNINGS, "nowarnings", false},
};
// Fails the build when the number of options changes and this table does not, so the loops over it
// keep covering the full set.
static_assert(sizeof(kOptions) / sizeof(kOptions[0]) == NUM_ENGINE_CMD_OPTIONS, "one case per option");

}  // namespace

TEST_F(EngineInitTest, EachOptionSetsOnlyItsOwnId) {
  for (const OptionCase& option : kOptions) {
    SCOPED_TRACE(option.name);
    // The table is rebuilt on each pass so that an option set earlier cannot show up in the checks
    // of a later one.
    SCmdDestroy();
    ASSERT_TRUE(CmdLineRegisterAndParse());
    // A string option takes its value after a space, as in "-datadir C:\Value", while a flag
    // stands alone, as in "-d3d".
    std::string line = std::string("-") + option.name + (option.isString ? " C:\\Value" : "");
    ASSERT_EQ(SCmdParse(line.c_str(), 0, nullptr, nullptr), 1);
    for (const OptionCase& other : kOptions) {
      bool set = other.id == option.id;
      EXPECT_EQ(CmdLineGetBool(other.id), set && !other.isString) << other.name;
      // A string option reads as false and 0 even when it is set, and a set flag reads as empty
      // text.
      EXPECT_EQ(CmdLineGetValue(other.id), set && !other.isString ? 1u : 0u) << other.name;
      EXPECT_STREQ(CmdLineGetString(other.id), set && other.isString ? "C:\\Value" : "") << other.name;
    }
  }
}

TEST_F(EngineInitTest, DataDirWithPath) {
  // This line begins with a program name and passes 1; the lines without one pass 0.
  ASSERT_EQ(SCmdParse("game.exe -opengl -datadir /srv/game/Data", 1, nullptr, nullptr), 1);
  EXPECT_STREQ(CmdLineGetString(ENGINE_CMD_DATADIR), "/srv/game/Data");
  EXPECT_TRUE(CmdLineGetBool(ENGINE_CMD_OPENGL));
}

TEST_F(EngineInitTest, StringsShareOneBufferAndAreEmptyWhenMissing) {
  const char* first = CmdLineGetString(ENGINE_CMD_REZ);
  EXPECT_STREQ(first, "");
  ASSERT_EQ(SCmdParse("-sound high", 0, nullptr, nullptr), 1);
  const char* second = CmdLineGetString(ENGINE_CMD_SOUND);
  // Both calls return the same pointer, so a caller must copy the text before asking for another
  // option.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(second, "high");
  EXPECT_STREQ(CmdLineGetString(NUM_ENGINE_CMD_OPTIONS + 100), "");
  EXPECT_STREQ(CmdLineGetString(ENGINE_CMD_D3D), "");
}

TEST(EngineInit, StartUpAndTeardown) {
  EngineInitialize();
  EngineContextInitialize();
  EXPECT_EQ(PropGetThreadTable(), nullptr);
  void** table = PropCreateTable();
  PropSetThreadTable(table);
  EXPECT_EQ(PropGetThreadTable(), table);
  // The table is detached from the thread before it is destroyed, so the thread keeps no pointer
  // to freed memory.
  PropSetThreadTable(nullptr);
  PropDestroyTable(table);

  CStringRep* before;
  {
    RCString held("EngineInitTest held text");
    before = held.m_ptr;
    ASSERT_EQ(CStringManager::Get()->Find("EngineInitTest held text"), before);
    EngineContextDestroy();
    EngineDestroy();
    // A new table without the old records; the held record lives on with its holder.
    EXPECT_EQ(CStringManager::Get()->Find("EngineInitTest held text"), CStringRep::Null());
    EXPECT_STREQ(held.GetString(), "EngineInitTest held text");
  }
}
