// Casting from the spell book only as the player's own action (a pet spell as the
// pet's action), the slot
// arguments of the slot functions, swapping two spells with the cursor, casting by
// name only from a macro, the slots' names and textures, and the spell code's
// functions registered with the interface's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSimpleButton.h"
#include "ClientDBRead.h"
#include "CursorContents.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptObject.h"
#include "GameUI.h"
#include "GameUIScriptModules.h"
#include "GameUISpellHooks.h"
#include "GameUITarget.h"
#include "GameUITestSupport.h"
#include "Net/Opcodes.h"
#include "PetInfo.h"
#include "SpellBookCast.h"
#include "SpellBookFrame.h"
#include "SpellPanelsTestTables.h"
#include "TestClientDB.h"
#include "UIBindings.h"
#include "UIMacros.h"

namespace {

// Both ids have rows in the shared tables. The frame tests show that an id without a row, such as
// 999, is not taken into the book.
const uint32_t kSpell = 500;
const uint32_t kTargeting = 501;

// The hooks are lambdas without captures, so what they record has to live outside the fixture
// object.
std::vector<std::string> s_calls;

// The book's name is written "spell" here, "SPELL" in the second binding and 'Spell' in a test
// below, so these casts also check that its case does not matter.
const char kBindings[] =
    "<Bindings><Binding name=\"CAST1\">CastSpell(1, \"spell\")</Binding>"
    "<Binding name=\"CAST2\">CastSpell(2, \"SPELL\")</Binding></Bindings>";

class SpellBookCastTest : public UiTest {
protected:
  // The tables come before the book, and the book before its spells, since adding a spell looks up
  // its row. The log is cleared last, so that a test sees only its own calls.
  void SetUp() override {
    UiTest::SetUp();
    SpellPanelsTestLoadTables();
    SpellBookFrameInitialize();
    // Slots count from 1 here and from 0 in SpellBookGetSpell: slot 1 is read back as index 0.
    SpellBookAddSpell(kSpell, 1, false, 0);
    SpellBookAddSpell(kTargeting, 2, false, 0);
    GAMEUISPELLHOOKS h = {};
    h.castSpell = [](uint32_t spell) {
      s_calls.push_back("cast " + std::to_string(spell));
      return true;
    };
    // Spell 501 counts as waiting for its target throughout the fixture, so casting from slot 2
    // takes the targeting path and slot 1 the plain cast.
    h.targetingSpellId = [] { return kTargeting; };
    h.stopTargetingMode = [] { s_calls.push_back("stop targeting"); };
    GameUISpellSetHooks(&h);
    WriteGameFile("Interface\\FrameXML\\Bindings.xml", kBindings);
    UIBindingsInitialize("Interface\\FrameXML\\Bindings.xml", &m_status);
    SpellBookFrameRegisterScriptFunctions();
    GameUISetPlayerHasControl(1);
    s_calls.clear();
  }
  // The hooks are removed before the book shuts down, so nothing after this test reaches its
  // lambdas.
  void TearDown() override {
    SpellBookFrameUnregisterScriptFunctions();
    UIBindingsShutdown();
    GameUISpellSetHooks(nullptr);
    SpellBookFrameShutdown();
    UiTest::TearDown();
  }
  CStatus m_status;
};

}  // namespace

TEST_F(SpellBookCastTest, OnlyABindingOrAClickFromInputCasts) {
  // Neither a binding nor a click from input is behind this script, so the call is ignored.
  Run("CastSpell(1, 'spell')");
  EXPECT_TRUE(s_calls.empty());
  EXPECT_EQ(CGUIBindings::GetActive()->RunCommand("CAST1", 5, true), 1);
  // The flag is a static of the button class and stays set until cleared. Each use in these tests
  // resets it at once, or later scripts would count as clicks too.
  CSimpleButton::s_clickFromInput = 1;
  Run("CastSpell(1, 'Spell')");
  CSimpleButton::s_clickFromInput = 0;
  // The spell waiting for its target leaves targeting mode instead.
  EXPECT_EQ(CGUIBindings::GetActive()->RunCommand("CAST2", 5, true), 1);
  // Without control the binding still runs and returns 1, but the cast inside it is refused. The
  // return value therefore says nothing about casting, and only the log does.
  GameUISetPlayerHasControl(0);
  EXPECT_EQ(CGUIBindings::GetActive()->RunCommand("CAST1", 5, true), 1);
  // In order: CAST1 casts 500, the click casts 500, CAST2 leaves targeting mode, and the last
  // CAST1 adds nothing.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"cast 500", "cast 500", "stop targeting"}));
  EXPECT_FALSE(UIBindingsIsRunningCommand());
}

TEST_F(SpellBookCastTest, APetSpellCastFromTheBookIsThePetsActionAtTheTarget) {
  SpellBookAddPetSpell(kBolt);
  PetSetPet(0x1122334455667788ull, 0);
  GameUISetTarget(0x99, false);
  // Messages from setting up the pet and the target are dropped, so that index 0 below is the one
  // sent by the cast.
  g_world.sent.clear();
  CSimpleButton::s_clickFromInput = 1;
  Run("CastSpell(1, 'pet')");
  CSimpleButton::s_clickFromInput = 0;
  EXPECT_TRUE(s_calls.empty());  // the player casts nothing
  ASSERT_EQ(g_world.sent.size(), 1u);
  EXPECT_EQ(SentOpcode(0), uint32_t(CMSG_PET_ACTION));
  // Twenty bytes, low byte first: the pet's 8-byte id, a 4-byte action with the spell in its low
  // part and 1 in its top byte (0x0100000A for spell 10), then the target's 8-byte id.
  EXPECT_EQ(SentBody(0), (std::vector<uint8_t>{0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, uint8_t(kBolt), 0, 0, 1,
                                               0x99, 0,    0,    0,    0,    0,    0,    0}));
  // The target and the pet are cleared again, so that this test does not leave them set for the
  // next one.
  GameUISetTarget(0, false);
  PetSetPet(0, 0);
}

TEST_F(SpellBookCastTest, SlotArgumentsOutsideTheBooksRaiseTheError) {
  for (const char* function : {"GetSpellTexture", "GetSpellName", "GetSpellCooldown", "PickupSpell", "CastSpell",
                               "IsCurrentCast", "IsSpellPassive"}) {
    // In turn: below the first slot, past the last one, an unknown book, a slot that is no number,
    // and a missing book. With seven functions this makes 35 calls.
    for (const char* args : {"(0, 'spell')", "(1025, 'spell')", "(1, 'book')", "('x', 'spell')", "(1)"}) {
      Run(std::string(function) + args);
      EXPECT_NE(Errors().find(std::string("Invalid spell slot in ") + function), std::string::npos) << function << args;
    }
  }
  // PickupSpell and CastSpell must fail before they have any effect: no hook is called and no
  // message goes out.
  EXPECT_TRUE(s_calls.empty());
  EXPECT_TRUE(g_world.sent.empty());
}

TEST_F(SpellBookCastTest, TheFormFunctionsCheckTheirIndex) {
  // One form is listed, so index 1 is a real form and index 2 lies past the end of the list.
  SpellBookAddSpell(kBear, 0, false, 0);
  const char* const kCalls[][2] = {
      {"GetShapeshiftFormInfo(0)", "Usage: GetShapeshiftFormInfo(index)"},
      {"GetShapeshiftFormInfo('x')", "Usage: GetShapeshiftFormInfo(index)"},
      {"CastShapeshiftForm()", "Usage: CastShapeshiftForm(index)"},
      {"GetShapeshiftFormCooldown(-1)", "Usage: GetShapeshiftFormCooldown(index)"},
  };
  for (const auto& c : kCalls) {
    Run(c[0]);
    EXPECT_NE(Errors().find(c[1]), std::string::npos) << c[0];
  }
  ASSERT_TRUE(
      Run("n = GetNumShapeshiftForms() a, b, c = GetShapeshiftFormCooldown(2)"
          " t, m, x, y = GetShapeshiftFormInfo(1)"));
  EXPECT_EQ(Global("n"), "1");
  // An index past the list is no usage error here: form 2 of 1 gives the three values 0, 0 and 1.
  EXPECT_EQ(Global("a") + Global("b") + Global("c"), "001");
  // No active player: nil four times.
  EXPECT_EQ(Global("t") + Global("m") + Global("x") + Global("y"), "nilnilnilnil");
}

TEST_F(SpellBookCastTest, ClickingASlotWithASpellOfTheBookOnTheCursorSwapsThem) {
  // A positive slot code is a place in the spells' book and a negative one a place in the
  // abilities' book: 3 becomes index 2 there, and -2 is the second ability slot.
  SpellBookAddSpell(kBolt, 3, false, 0);
  SpellBookAddSpell(kKick, -2, false, 0);
  g_world.sent.clear();
  ASSERT_TRUE(Run("PickupSpell(3, 'spell')"));
  // Despite its name, the function returns the spell's id: 10, although the spell was picked up
  // from slot 3.
  EXPECT_EQ(CursorGetSpellSlot(), uint32_t(kBolt));
  // An ability held over the spells' book does nothing but drop it.
  CursorPickupSpell(kKick, false);
  ASSERT_TRUE(Run("PickupSpell(1, 'spell')"));
  EXPECT_EQ(SpellBookGetSpell(0, SPELLBOOK_SPELL), kSpell);
  EXPECT_TRUE(g_world.sent.empty());
  // The refused drop emptied the cursor, so Bolt is put on it again before the real swap.
  CursorPickupSpell(kBolt, false);
  CSimpleButton::s_clickFromInput = 1;
  Run("CastSpell(1, 'spell')");  // a click with a spell held drops it here
  CSimpleButton::s_clickFromInput = 0;
  // Bolt moves from index 2 to index 0, and 500 from index 0 to index 2.
  EXPECT_EQ(SpellBookGetSpell(0, SPELLBOOK_SPELL), uint32_t(kBolt));
  EXPECT_EQ(SpellBookGetSpell(2, SPELLBOOK_SPELL), kSpell);
  // A swap sends one message for each spell, the displaced one first. Each is the spell's id and
  // then its new slot code, 4 bytes apiece; 500 is 0x1F4, hence F4 01.
  ASSERT_EQ(g_world.sent.size(), 2u);
  EXPECT_EQ(SentBody(0), (std::vector<uint8_t>{0xF4, 1, 0, 0, 3, 0, 0, 0}));  // 500 to slot code 3
  EXPECT_EQ(SentBody(1), (std::vector<uint8_t>{uint8_t(kBolt), 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(CursorGetKind(), uint32_t(CURSOR_EMPTY));
  // The click flag was set, so an empty cursor would have led to a cast of 500. The held spell
  // takes precedence.
  EXPECT_TRUE(s_calls.empty());
}

TEST_F(SpellBookCastTest, CastSpellByNameCastsTheFirstMatchOnlyFromAMacro) {
  SpellBookAddSpell(kBolt, 5, false, 0);
  SpellBookAddSpell(kBolt2, 6, false, 0);
  SpellBookAddSpell(kNova, 7, false, 0);
  // Outside a macro the call succeeds as a script and casts nothing, while the missing name below
  // raises an error.
  ASSERT_TRUE(Run("CastSpellByName('Bolt')"));
  EXPECT_TRUE(s_calls.empty());
  Run("CastSpellByName()");
  EXPECT_NE(Errors().find("Usage: CastSpellByName(name)"), std::string::npos);
  // The macro's lines reach the scripts as EXECUTE_CHAT_LINE; the listener casts each.
  struct Listener : FrameScript_Object {
    Listener() {
      m_onEvent = FrameScript_CompileFunction("CastSpellByName(arg1)", "listener");
      RegisterScriptEvent("EXECUTE_CHAT_LINE");
    }
    // The events are unregistered before the function is released, so no event can run a handler
    // that is gone.
    ~Listener() override {
      UnregisterAllScriptEvents();
      FrameScript_ReleaseFunction(m_onEvent);
    }
    int FindScriptMethod(lua_State*, const char*) override { return 0; }
  } listener;
  UIMacrosInitialize();
  // "bo" matches the start of Bolt in any case and takes the first rank in the book, 10. "frost
  // nova " matches despite its trailing space, giving 20, and "Bolt (rank 2)" gives 11. A rank not
  // in the book, a rank without a name and an unknown name cast nothing.
  UIMacrosCreate("m", nullptr, "bo\nfrost nova \nBolt (rank 2)\nBolt(Rank 3)\n(Rank 1)\nNothing\n", 0);
  UIMacrosRun(UIMacrosGetIdByIndex(0));
  UIMacrosShutdown();
  EXPECT_EQ(s_calls, (std::vector<std::string>{"cast 10", "cast 20", "cast 11"}));
}

TEST_F(SpellBookCastTest, ASlotGivesItsNameRankAndTexture) {
  SpellBookAddSpell(kBolt2, 4, false, 0);
  SpellBookAddSpell(kWard, 5, false, 0);
  // Pet slot 9 is a valid slot that holds nothing, so its name is nil rather than an error.
  ASSERT_TRUE(
      Run("n, r = GetSpellName(4, 'spell') t = GetSpellTexture(4, 'spell') e = GetSpellName(9, 'pet')"
          " p = IsSpellPassive(5, 'spell') q = IsSpellPassive(4, 'spell') h = PlayerHasSpells()"));
  EXPECT_EQ(Global("n") + "/" + Global("r"), "Bolt/Rank 2");
  EXPECT_EQ(Global("t"), "Interface\\Icons\\Spell_Test");
  EXPECT_EQ(Global("e"), "nil");
  // Fire Ward's row has attribute 0x40 and is passive, which gives 1; Bolt's has none, which gives
  // nil; the last 1 says that the player has spells.
  EXPECT_EQ(Global("p") + Global("q") + Global("h"), "1nil1");
}

TEST_F(SpellBookCastTest, TheSpellCodesFunctionsComeWithTheInterfacesOwn) {
  const GAMEUISCRIPTMODULEFUNCS targeting = {[] { s_calls.push_back("register"); },
                                             [] { s_calls.push_back("unregister"); }};
  // The module's pair of functions must be set before the interface registers its own, because
  // that call is what runs them.
  GameUIScriptSetModule(GAMEUISCRIPT_SPELL_TARGETING, &targeting);
  GameUIRegisterScriptFunctions();
  GameUIUnregisterScriptFunctions();
  // The module is taken out again, so that later registrations do not write to this test's log.
  GameUIScriptSetModule(GAMEUISCRIPT_SPELL_TARGETING, nullptr);
  EXPECT_EQ(s_calls, (std::vector<std::string>{"register", "unregister"}));
}
