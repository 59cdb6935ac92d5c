// "violenceLevel": its registration and the effective level per locale.
#include "ViolenceLevel.h"

#include <gtest/gtest.h>

#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "CurrentLocale.h"
#include "TestConsole.h"

namespace {

// Each test starts without variables and frees them all at its end.
class ViolenceLevelTest : public ConsoleTestBase {
protected:
  // Variables, commands and the locale are global, so each is put back for the next test. The base
  // class goes last, after the console's contents have been freed.
  void TearDown() override {
    CVar_Destroy();
    ConsoleCommandDestroy();
    g_currentLocale = LOCALE_ENUS;
    ConsoleTestBase::TearDown();
  }
};

TEST_F(ViolenceLevelTest, DefaultWithoutTheVariable) {
  EXPECT_EQ(ViolenceLevelGet(), 2);
  g_currentLocale = LOCALE_DEDE;
  EXPECT_EQ(ViolenceLevelGet(), 1);
  // A value the settings file left for a variable not yet registered is not used.
  CVar* placeholder = CVar_Register("violenceLevel", nullptr, 0, "0", nullptr, CATEGORY_DEFAULT, true, 0);
  // The variable exists but does not count as registered, so its "0" must not be used and the
  // level stays at the default 2.
  ASSERT_EQ(CVar_LookupRegistered("violenceLevel"), nullptr);
  g_currentLocale = LOCALE_ENUS;
  EXPECT_EQ(ViolenceLevelGet(), 2);
  ViolenceLevelInitialize();
  // Registering takes over the same object and keeps its value, so the level becomes 0 instead of
  // the default.
  EXPECT_EQ(CVar_LookupRegistered("violenceLevel"), placeholder);
  EXPECT_EQ(ViolenceLevelGet(), 0);
}

TEST_F(ViolenceLevelTest, RegistersTheVariable) {
  ViolenceLevelInitialize();
  CVar* var = CVar_LookupRegistered("violenceLevel");
  ASSERT_NE(var, nullptr);
  EXPECT_STREQ(var->m_stringValue, "2");
  EXPECT_STREQ(var->m_defaultValue, "2");
  EXPECT_STREQ(var->m_help, "Sets the violence level of the game");
  // ViolenceLevelInitialize passes no flags; both of these come from CVar_Register.
  EXPECT_EQ(var->m_flags, CVAR_FLAG_SAVE | CVAR_FLAG_REGISTERED);
  EXPECT_EQ(var->m_callback, nullptr);
  EXPECT_EQ(var->m_category, uint32_t(CATEGORY_DEFAULT));
  ASSERT_NE(ConsoleCommandLookup("violenceLevel"), nullptr);

  // A later world entry registers again: same variable, value kept.
  ASSERT_TRUE(CVar_Set(var, "1", true, false, false));
  // Does not remove the variable, so the "1" must survive the second registration rather than fall
  // back to "2".
  ViolenceLevelDestroy();
  ViolenceLevelInitialize();
  EXPECT_EQ(CVar_Lookup("violenceLevel"), var);
  EXPECT_STREQ(var->m_stringValue, "1");
}

struct LevelCase {
  const char* value;
  int32_t locale;
  int32_t level;
};

// "5" is lowered to the locale's maximum, also for indices that name no locale; "-3" is raised to
// 0; "high" holds no number and reads as 0. Values already within the limit stay as they are.
const LevelCase kLevelCases[] = {
    {"5", LOCALE_ENUS, 2},
    {"5", LOCALE_KOKR, 1},
    {"5", LOCALE_FRFR, 1},
    {"5", LOCALE_DEDE, 1},
    {"5", LOCALE_ZHCN, 1},
    {"5", LOCALE_ZHTW, 1},
    {"5", 6, 1},
    {"5", 7, 1},
    {"5", -1, 1},
    {"5", 8, 1},
    {"-3", LOCALE_ENUS, 0},
    {"-3", LOCALE_KOKR, 0},
    {"0", LOCALE_ENUS, 0},
    {"1", LOCALE_ENUS, 1},
    {"2", LOCALE_ENUS, 2},
    {"1", LOCALE_DEDE, 1},
    {"0", LOCALE_DEDE, 0},
    {"high", LOCALE_ENUS, 0},
};

TEST_F(ViolenceLevelTest, LevelIsLimitedByTheLocale) {
  ViolenceLevelInitialize();
  CVar* var = CVar_Lookup("violenceLevel");
  ASSERT_NE(var, nullptr);
  for (const LevelCase& t : kLevelCases) {
    ASSERT_TRUE(CVar_Set(var, t.value, true, false, false));
    // The level is worked out anew on each call, so changing the global is enough; the variable
    // need not be registered again.
    g_currentLocale = t.locale;
    EXPECT_EQ(ViolenceLevelGet(), t.level) << t.value << " locale " << t.locale;
  }
}

}  // namespace
