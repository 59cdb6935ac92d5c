// Casting from the spell book only as the player's own action, the slot
// arguments of CastSpell, the spell code's functions registered with the
// interface's own; and the cursor kinds under the cast override.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSimpleButton.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "GameUI.h"
#include "GameUIScriptModules.h"
#include "GameUISpellHooks.h"
#include "GameUITestSupport.h"
#include "SpellBookCast.h"
#include "SpellBookFrame.h"
#include "TestClientDB.h"
#include "UIBindings.h"

namespace {

const uint32_t kSpell = 500;
const uint32_t kTargeting = 501;

// Static because the hooks are plain functions that capture nothing and need a place to log their
// calls.
std::vector<std::string> s_calls;

// The second binding writes the book in capitals to show that case does not matter.
const char kBindings[] =
    "<Bindings><Binding name=\"CAST1\">CastSpell(1, \"spell\")</Binding>"
    "<Binding name=\"CAST2\">CastSpell(2, \"SPELL\")</Binding></Bindings>";

// Puts two spells in the first two slots, replaces the spell hooks with ones that log, and loads
// two bindings that cast those slots. The tests then compare the log with the calls they expect.
class SpellBookCastTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // Loaded before the spell book starts, because the known-spell set is sized from the Spell
    // table and a spell without a record is not added.
    UiTestLoadSpells();
    SpellBookFrameInitialize();
    // Codes 1 and 2 are slots 0 and 1, which scripts reach as CastSpell(1) and CastSpell(2).
    SpellBookAddSpell(kSpell, 1, false, 0);
    SpellBookAddSpell(kTargeting, 2, false, 0);
    GAMEUISPELLHOOKS h = {};
    h.castSpell = [](uint32_t spell) {
      s_calls.push_back("cast " + std::to_string(spell));
      return true;
    };
    // Spell 501 counts as waiting for its target throughout, so casting it reaches the stop hook
    // instead of the cast hook.
    h.targetingSpellId = [] { return kTargeting; };
    h.stopTargetingMode = [] { s_calls.push_back("stop targeting"); };
    GameUISpellSetHooks(&h);
    WriteGameFile("Interface\\FrameXML\\Bindings.xml", kBindings);
    UIBindingsInitialize("Interface\\FrameXML\\Bindings.xml", &m_status);
    SpellBookCastRegisterScriptFunctions();
    GameUISetPlayerHasControl(1);
    // Cleared last, so that calls logged by an earlier test do not count.
    s_calls.clear();
  }
  void TearDown() override {
    SpellBookCastUnregisterScriptFunctions();
    UIBindingsShutdown();
    GameUISpellSetHooks(nullptr);
    SpellBookFrameShutdown();
    UiTest::TearDown();
  }
  CStatus m_status;
};

}  // namespace

TEST_F(SpellBookCastTest, OnlyABindingOrAClickFromInputCasts) {
  // A script run on its own is neither a binding nor a click, so nothing may be logged.
  Run("CastSpell(1, 'spell')");
  EXPECT_TRUE(s_calls.empty());
  EXPECT_EQ(CGUIBindings::GetActive()->RunCommand("CAST1", 5, true), 1);
  // Raised by hand to act as a click from input, and lowered again so that the later steps depend
  // on their bindings alone.
  CSimpleButton::s_clickFromInput = 1;
  Run("CastSpell(1, 'Spell')");
  CSimpleButton::s_clickFromInput = 0;
  // The spell waiting for its target leaves targeting mode instead.
  EXPECT_EQ(CGUIBindings::GetActive()->RunCommand("CAST2", 5, true), 1);
  // Without control the command still runs and returns 1 but casts nothing, which is why the log
  // holds only two casts.
  GameUISetPlayerHasControl(0);
  EXPECT_EQ(CGUIBindings::GetActive()->RunCommand("CAST1", 5, true), 1);
  EXPECT_EQ(s_calls, (std::vector<std::string>{"cast 500", "cast 500", "stop targeting"}));
  EXPECT_FALSE(UIBindingsIsRunningCommand());
}

TEST_F(SpellBookCastTest, SlotArgumentsOutsideTheBooksRaiseTheError) {
  // Slot 0 becomes -1 and 1025 becomes 1024, just outside either end; the others have an unknown
  // book, a slot that is no number and no book at all.
  for (const char* call : {"CastSpell(0, 'spell')", "CastSpell(1025, 'spell')", "CastSpell(1, 'book')",
                           "CastSpell('x', 'spell')", "CastSpell(1)"}) {
    Run(call);
    EXPECT_NE(Errors().find("Invalid spell slot in CastSpell"), std::string::npos) << call;
  }
  EXPECT_TRUE(s_calls.empty());
}

TEST_F(SpellBookCastTest, TheSpellCodesFunctionsComeWithTheInterfacesOwn) {
  const GAMEUISCRIPTMODULEFUNCS targeting = {[] { s_calls.push_back("register"); },
                                             [] { s_calls.push_back("unregister"); }};
  GameUIScriptSetModule(GAMEUISCRIPT_SPELL_TARGETING, &targeting);
  GameUIRegisterScriptFunctions();
  GameUIUnregisterScriptFunctions();
  // Taken out again so that later tests do not call into this pair.
  GameUIScriptSetModule(GAMEUISCRIPT_SPELL_TARGETING, nullptr);
  EXPECT_EQ(s_calls, (std::vector<std::string>{"register", "unregister"}));
}
