/*
 * Runs short script lines against the settings functions and checks what they leave behind:
 * console variables through Value, script globals through Global, raised errors through Errors and
 * fired events through Events. The fixture makes the graphics variables first and then registers
 * the script table; teardown goes in the reverse order. Var hands back a variable that is already
 * registered, so tests can share names without registering them twice.
 */
#include <gtest/gtest.h>

#include <string>

#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "GameUIScriptTable.h"
#include "GameUITestSupport.h"

namespace {

class ScriptSettingsTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    for (const char* name : {"smallCull", "frillDensity", "gamma", "alphaLevel", "shadowLevel", "farclip"}) Var(name);
    GameUIScriptTableRegister();
  }
  void TearDown() override {
    GameUIScriptTableUnregister();
    UiTest::TearDown();
  }
  // The given value counts only when the name is new; a variable already registered comes back
  // with whatever value it holds.
  static CVar* Var(const char* name, const char* value = "0") {
    CVar* var = CVar_LookupRegistered(name);
    return var ? var : CVar_Register(name, nullptr, 0, value, nullptr, CATEGORY_GRAPHICS, false, 0);
  }
  static std::string Value(const char* name) {
    CVar* var = CVar_Lookup(name);
    return var && var->m_stringValue ? var->m_stringValue : "<none>";
  }
};

}  // namespace

TEST_F(ScriptSettingsTest, WorldDetailWritesItsLevelsRow) {
  // 2.9 is cut to level 2, not rounded to 3, which would be out of range. Level 2 writes 48 and
  // 0.01, level 0 writes 16 and 0.07.
  EXPECT_TRUE(Run("SetWorldDetail(2.9)"));
  EXPECT_EQ(Value("frillDensity"), "48");
  EXPECT_EQ(Value("smallCull"), "0.010000");
  EXPECT_TRUE(Run("SetWorldDetail(0)"));
  EXPECT_EQ(Value("frillDensity"), "16");
  EXPECT_EQ(Value("smallCull"), "0.070000");
  EXPECT_FALSE(Run("SetWorldDetail(3)"));
  EXPECT_FALSE(Run("SetWorldDetail(-1)"));
  EXPECT_FALSE(Run("SetWorldDetail()"));
  EXPECT_NE(Errors().find("value must be in the range 0, 2"), std::string::npos);
  // The three refused calls wrote nothing: this is still level 0's 16.
  EXPECT_EQ(Value("frillDensity"), "16");
}

// The cases behave like upper bounds: up to 0.01 reads as level 2, 0.02 and 0.04 as 1, 0.05 and
// 0.07 as 0. A distance above level 0's own 0.07, such as 0.08, reads as 2 again.
TEST_F(ScriptSettingsTest, WorldDetailReadsTheLevelFromTheCullDistance) {
  const struct {
    const char* cull;
    const char* level;
  } kCases[] = {{"0.005", "2"}, {"0.01", "2"}, {"0.02", "1"}, {"0.04", "1"},
                {"0.05", "0"},  {"0.07", "0"}, {"0.08", "2"}, {"0", "2"}};
  for (const auto& c : kCases) {
    // Set directly rather than through SetWorldDetail, to reach distances between the levels' own.
    CVar_Set(CVar_Lookup("smallCull"), c.cull, true, false, false);
    EXPECT_TRUE(Run("level = GetWorldDetail()"));
    EXPECT_EQ(Global("level"), c.level) << c.cull;
  }
}

TEST_F(ScriptSettingsTest, GammaAndTerrainMipStoreTheirComplements) {
  // The variable holds 1 - 0.3 = 0.7 as text with six decimals. Reading takes the complement
  // again, which need not give exactly 0.3, hence the tolerance below.
  EXPECT_TRUE(Run("SetGamma(0.3) g = GetGamma()"));
  EXPECT_EQ(Value("gamma"), "0.700000");
  EXPECT_TRUE(Run("ok = math.abs(g - 0.3) < 1e-6"));
  EXPECT_EQ(Global("ok"), "true");
  // 1.7 is cut to 1 and stored as 1 - 1 = 0 in both variables; the getter turns the 0 back into 1.
  EXPECT_TRUE(Run("SetTerrainMip(1.7) m = GetTerrainMip()"));
  EXPECT_EQ(Value("alphaLevel"), "0");
  EXPECT_EQ(Value("shadowLevel"), "0");
  EXPECT_EQ(Global("m"), "1");
  // The complement would be 2147483649, which does not fit a signed 32-bit integer; the largest
  // one is stored instead.
  EXPECT_TRUE(Run("SetTerrainMip(-2147483648)"));
  EXPECT_EQ(Value("alphaLevel"), "2147483647");
  // w is read before SetWaterDetail runs, so it shows the value from before the call.
  EXPECT_TRUE(Run("SetFarclip(777) f = GetFarclip() w = GetWaterDetail() SetWaterDetail(1)"));
  EXPECT_EQ(Value("farclip"), "777.000000");
  EXPECT_EQ(Global("f"), "777");
  EXPECT_EQ(Global("w"), "0");
  EXPECT_FALSE(Run("SetGamma('bright')"));
  EXPECT_NE(Errors().find("Usage: SetGamma(value)"), std::string::npos);
}

TEST_F(ScriptSettingsTest, CVarsAreReadAndSetByName) {
  Var("scriptTestSetting", "5");
  // The name is found whatever its case.
  EXPECT_TRUE(Run("v = GetCVar('SCRIPTTESTSETTING')"));
  EXPECT_EQ(Global("v"), "5");
  // A value without a string form is stored as "0".
  EXPECT_TRUE(Run("SetCVar('scriptTestSetting', {})"));
  EXPECT_EQ(Value("scriptTestSetting"), "0");
  // Drops the events gathered so far, because the comparison below expects the text of exactly
  // one.
  Events();
  EXPECT_TRUE(Run("SetCVar('scriptTestSetting', 12, 'MY_SETTING')"));
  EXPECT_EQ(Value("scriptTestSetting"), "12");
  EXPECT_EQ(Events(), "CVAR_UPDATE:MY_SETTING,12;");
  // The default is the value given at registration, 5, not the one set last.
  EXPECT_TRUE(Run("SetCVarDefault('scriptTestSetting')"));
  EXPECT_EQ(Value("scriptTestSetting"), "5");
  EXPECT_FALSE(Run("GetCVar('noSuchSetting')"));
  EXPECT_FALSE(Run("SetCVar()"));
  EXPECT_FALSE(Run("SetCVarDefault(nil)"));
  std::string errors = Errors();
  EXPECT_NE(errors.find("Couldn't find CVar named 'noSuchSetting'"), std::string::npos) << errors;
  EXPECT_NE(errors.find("Usage: SetCVar(\"cvar\", value [, \"scriptCvar\")"), std::string::npos) << errors;
  EXPECT_NE(errors.find("Usage: SetCVarDefault(\"cvar\")"), std::string::npos) << errors;
}

// A variable only the settings file made is not registered for scripts.
TEST_F(ScriptSettingsTest, AFileOnlyVariableIsNotFound) {
  // What "set" of an unknown name makes.
  ASSERT_NE(CVar_Register("scriptFileOnly", nullptr, 0, "3", nullptr, CATEGORY_DEFAULT, true, 0), nullptr);
  // The variable exists, as the assertion shows, yet scripts get the same error as for a name
  // nobody made.
  EXPECT_FALSE(Run("GetCVar('scriptFileOnly')"));
  EXPECT_NE(Errors().find("Couldn't find CVar named 'scriptFileOnly'"), std::string::npos);
}

// The login host is not the scripts' to change, in any spelling or through RunScript.
TEST_F(ScriptSettingsTest, TheRealmListIsDenied) {
  Var("realmList", "127.0.0.1");
  EXPECT_FALSE(Run("SetCVar('REALMLIST', 'evil.example')"));
  EXPECT_FALSE(Run("SetCVarDefault('realmList')"));
  EXPECT_NE(Errors().find("Access Denied"), std::string::npos);
  // RunScript itself succeeds even though the inner code is refused, so the refusal shows only in
  // the error text and the unchanged value.
  EXPECT_TRUE(Run("RunScript(\"SetCVar('realmList', 'evil.example')\")"));
  EXPECT_NE(Errors().find("Access Denied"), std::string::npos);
  EXPECT_EQ(Value("realmList"), "127.0.0.1");
  // Only changes are denied; reading the variable still works.
  EXPECT_TRUE(Run("v = GetCVar('realmList')"));
  EXPECT_EQ(Global("v"), "127.0.0.1");
}

// The only test that creates script variables: the count lasts the whole run.
TEST_F(ScriptSettingsTest, ScriptsCreateAtMostThirtyVariables) {
  // A name code registered is found and not counted.
  Var("scriptCodeVar", "4");
  EXPECT_TRUE(Run("RegisterCVar('scriptCodeVar', '9')"));
  EXPECT_EQ(Value("scriptCodeVar"), "4");
  // A file-made one is registered, keeps its value and counts.
  CVar_Register("scriptFileVar", nullptr, 0, "7", nullptr, CATEGORY_DEFAULT, true, 0);
  EXPECT_TRUE(Run("RegisterCVar('scriptFileVar', '1') v = GetCVar('scriptFileVar')"));
  EXPECT_EQ(Global("v"), "7");
  // Registering the same name twice is no error, keeps the first value and counts once.
  EXPECT_TRUE(Run("RegisterCVar('scriptVar1', 'hello') RegisterCVar('scriptVar1', 'other')"));
  EXPECT_EQ(Value("scriptVar1"), "hello");
  EXPECT_TRUE(Run("RegisterCVar('scriptVar2', {})"));
  EXPECT_EQ(Value("scriptVar2"), "0");
  // scriptFileVar, scriptVar1 and scriptVar2 make three; names 4 to 30 add 27, which reaches the
  // limit of 30 exactly.
  EXPECT_TRUE(Run("for i = 4, 30 do RegisterCVar('scriptVar' .. i) end"));
  EXPECT_EQ(Errors(), "");
  EXPECT_FALSE(Run("RegisterCVar('scriptVar31')"));
  EXPECT_EQ(CVar_Lookup("scriptVar31"), nullptr);
  // Once the limit is reached an existing name is refused too.
  EXPECT_FALSE(Run("RegisterCVar('scriptVar1')"));
  // The argument is checked before the limit: even with the count full, a call without a name gets
  // the usage text.
  EXPECT_FALSE(Run("RegisterCVar()"));
  std::string errors = Errors();
  EXPECT_NE(errors.find("Attempted to register too many CVars"), std::string::npos);
  EXPECT_NE(errors.find("Usage: RegisterCVar(\"cvar\" [, default])"), std::string::npos);
}
