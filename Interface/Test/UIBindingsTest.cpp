/*
 * Loads a small binding file into a real binding set and exercises it from each side: event-to-key
 * strings, direct calls on the set, script functions, the stored account data and the console
 * command. The bound scripts append to the global "ran", so its text shows which commands ran, in
 * what order and with which key state. Loader complaints are gathered in the fixture's status, and
 * each test starts from a newly loaded set with no keys bound by the fixture.
 */
#include <string>

#include "Base/Status.h"

#include "ConsoleCommand.h"
#include "Evt/EvtApi.h"
#include "FrameScript.h"
#include "GameUITestSupport.h"
#include "UIBindings.h"

namespace {

// Each element takes another path through the loader: JUMP brings a header row, MOVEFORWARD also
// runs on release, the second JUMP is a duplicate, SECRET is listed apart, NOSCRIPT is empty once
// trimmed, and Other is not a binding.
const char kBindings[] =
    "<Bindings>"
    "<Binding name=\"JUMP\" header=\"MOVEMENT\">ran = (ran or '') .. 'jump' .. keystate .. ';'</Binding>"
    "<Binding name=\"MOVEFORWARD\" runOnUp=\"true\">ran = (ran or '') .. 'fwd' .. keystate .. ';'</Binding>"
    "<Binding name=\"JUMP\">x = 1</Binding>"
    "<Binding name=\"SECRET\" hidden=\"true\">ran = (ran or '') .. 'secret;'</Binding>"
    "<Binding name=\"NOSCRIPT\"> </Binding>"
    "<Other/>"
    "</Bindings>";

class BindingsTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    WriteGameFile("Interface\\FrameXML\\Bindings.xml", kBindings);
    UIBindingsInitialize("Interface\\FrameXML\\Bindings.xml", &m_status);
    UIBindingsRegisterScriptFunctions();
    // Borrowed from the module: UIBindingsShutdown deletes the set, so the pointer must not be
    // used after TearDown.
    m_b = CGUIBindings::GetActive();
  }
  void TearDown() override {
    UIBindingsUnregisterScriptFunctions();
    UIBindingsShutdown();
    UiTest::TearDown();
  }
  // The size passed on may be smaller than the real buffer, to test strings that do not fit; it
  // must not exceed 64. A null result becomes "none".
  std::string Key(uint32_t code, uint32_t mask, uint32_t repeat = 0, uint32_t size = 32) {
    EVENT_DATA_KEY e = {code, mask, repeat, 0};
    char buffer[64];
    const char* s = UIBindingsGetKeyString(&e, buffer, size);
    return s ? s : "none";
  }
  std::string Mouse(int32_t id, uint32_t button, uint32_t mask, int32_t wheel = 0) {
    EVENT_DATA_MOUSE e = {};
    e.button = button;
    e.metaKeyState = mask;
    e.wheelDistance = wheel;
    char buffer[32];
    const char* s = UIBindingsGetMouseString(id, &e, buffer, sizeof(buffer));
    return s ? s : "none";
  }
  // Lists the keys in position order and stops at the first null, so a gap in the positions would
  // hide the keys behind it.
  std::string Keys(const char* command) {
    std::string all;
    for (int32_t n = 0; m_b->GetCommandKey(command, n); ++n) all += std::string(m_b->GetCommandKey(command, n)) + " ";
    return all;
  }

  CStatus m_status;
  CGUIBindings* m_b = nullptr;
};

}  // namespace

TEST_F(BindingsTest, KeyStrings) {
  struct Case {
    uint32_t code, mask, repeat, size;
    const char* expected;
  };
  // The longest string here has 15 characters of modifiers and 14 of key name, 29 in all. With its
  // terminator it needs 30 bytes, so size 29 gives nothing and size 30 fits.
  const Case cases[] = {
      {0, 1, 0, 32, "SHIFT"},
      {1, 1, 0, 32, "SHIFT-CTRL"},
      {'A', 7, 0, 32, "ALT-CTRL-SHIFT-A"},
      {'A', 0, 2, 32, "none"},
      {528, 0, 0, 32, "UNKNOWN"},
      {9999, 0, 0, 32, "UNKNOWN"},
      {269, 7, 0, 32, "ALT-CTRL-SHIFT-NUMPADMULTIPLY"},
      {269, 7, 0, 29, "none"},
      {269, 7, 0, 30, "ALT-CTRL-SHIFT-NUMPADMULTIPLY"},
      {779, 0, 0, 32, "F12"},
      {266, 0, 0, 32, "NUMPAD9"},
      {'7', 2, 0, 32, "CTRL-7"},
  };
  for (const Case& c : cases) EXPECT_EQ(Key(c.code, c.mask, c.repeat, c.size), c.expected) << c.code;
  EXPECT_EQ(Mouse(EVENT_ID_MOUSEDOWN, 4, 0), "BUTTON2");
  EXPECT_EQ(Mouse(EVENT_ID_MOUSEUP, 2, 0), "BUTTON3");
  // Bit 30 gives button 31, but the two cases above do not follow bit order: bit 2 is BUTTON2 and
  // bit 1 is BUTTON3.
  EXPECT_EQ(Mouse(EVENT_ID_MOUSEDOWN, 1u << 30, 0), "BUTTON31");
  // 3 has two bits set, so it names no single button.
  EXPECT_EQ(Mouse(EVENT_ID_MOUSEDOWN, 3, 0), "none");
  EXPECT_EQ(Mouse(EVENT_ID_MOUSEWHEEL, 0, 1, -1), "SHIFT-MOUSEWHEELDOWN");
  // A distance of zero counts as up; only a negative one gives the down name.
  EXPECT_EQ(Mouse(EVENT_ID_MOUSEWHEEL, 0, 0, 0), "MOUSEWHEELUP");
}

TEST_F(BindingsTest, TheFileGivesCommandsAndMessages) {
  EXPECT_EQ(m_b->GetNumCommands(), 3);  // the header row, JUMP, MOVEFORWARD
  EXPECT_STREQ(m_b->GetCommand(0), "HEADER_MOVEMENT");
  EXPECT_STREQ(m_b->GetCommand(1), "JUMP");
  EXPECT_EQ(m_b->GetNumHiddenCommands(), 1);
  EXPECT_STREQ(m_b->GetHiddenCommand(0), "SECRET");
  std::string all;
  for (const CStatus::STATUSENTRY* e = m_status.Head(); e; e = m_status.Next(e)) all += std::string(e->text) + ";";
  EXPECT_NE(all.find("Binding JUMP is defined more than once in Interface\\FrameXML\\Bindings.xml"), std::string::npos);
  EXPECT_NE(all.find("Found binding NOSCRIPT with no script in"), std::string::npos);
  EXPECT_NE(all.find("Unknown node type Other in"), std::string::npos);
  EXPECT_FALSE(LoadBindingsXML(m_b, "Interface\\missing.xml", &m_status));
}

TEST_F(BindingsTest, BindingMovesKeysAndRunsCommands) {
  EXPECT_TRUE(m_b->Bind("K1", "JUMP"));
  EXPECT_TRUE(m_b->Bind("K2", "JUMP"));
  // Unbinding a bound key returns false although it takes effect. K2 then moves from position 1 to
  // 0.
  EXPECT_FALSE(m_b->Bind("K1", nullptr));
  EXPECT_EQ(Keys("JUMP"), "K2 ");
  EXPECT_TRUE(m_b->Bind("K1", "JUMP"));
  // Binding a key again to the same command moves it to the end: K2 gives up position 0, K1 slides
  // down to it, and K2 comes back at 1.
  EXPECT_TRUE(m_b->Bind("K2", "JUMP"));
  EXPECT_EQ(Keys("JUMP"), "K1 K2 ");
  EXPECT_TRUE(m_b->Bind("NEVERBOUND", nullptr));
  // An unknown command still costs the key its old binding, which the next check confirms.
  EXPECT_FALSE(m_b->Bind("K1", "NOSUCH"));
  EXPECT_EQ(m_b->GetKeyCommand("K1"), nullptr);
  EXPECT_TRUE(m_b->Bind("MOUSEWHEELUP", "JUMP"));
  // This refusal changes nothing, so the wheel key keeps JUMP. The rule looks only at the start of
  // the key string, which is why the form with SHIFT- is accepted below.
  EXPECT_FALSE(m_b->Bind("MOUSEWHEELUP", "MOVEFORWARD"));
  EXPECT_STREQ(m_b->GetKeyCommand("mousewheelup"), "JUMP");
  EXPECT_TRUE(m_b->Bind("SHIFT-MOUSEWHEELUP", "MOVEFORWARD"));
  // An unbound modified key falls back once.
  EXPECT_TRUE(m_b->Bind("BUTTON1", "JUMP"));
  EXPECT_EQ(UIBindingsRunKeyBinding(m_b, "SHIFT-BUTTON1", 5, true), 1);
  // The one fallback step gives SHIFT-BUTTON1, which is unbound too; BUTTON1 is never reached.
  EXPECT_EQ(UIBindingsRunKeyBinding(m_b, "ALT-SHIFT-BUTTON1", 5, true), 0);
  // JUMP lacks runOnUp, so its release does nothing.
  EXPECT_EQ(UIBindingsRunKeyBinding(m_b, "BUTTON1", 5, false), 0);
  EXPECT_EQ(m_b->RunCommand("MOVEFORWARD", 5, false), 1);
  EXPECT_EQ(Global("ran"), "jumpdown;fwdup;");
  EXPECT_EQ(Global("keystate"), "nil");
  // Any state other than an up state, such as 'sideways' here, runs as down. GetBindingAction
  // looks up the exact key without the fallback and gives an empty string.
  Run("RunBinding('MOVEFORWARD', 'Up') RunBinding('MOVEFORWARD', 'sideways') a = GetBindingAction('SHIFT-BUTTON1')");
  EXPECT_EQ(Global("ran"), "jumpdown;fwdup;fwdup;fwddown;");
  EXPECT_EQ(Global("a"), "");
}

TEST_F(BindingsTest, ScriptFunctionsCheckTheirArguments) {
  m_b->Bind("K2", "JUMP");
  // Script indexes start at 1, so 2 is JUMP, behind the header row. SetBinding hands on the result
  // of Bind: 1 for a key that was never bound, nil for K2, which it does unbind.
  Run("n = GetNumBindings() name, key = GetBinding(2) none = GetBinding(99) low = GetBinding(0) "
      "r1 = SetBinding('K9') r2 = SetBinding('K2')");
  EXPECT_EQ(Global("n"), "3");
  EXPECT_EQ(Global("name"), "JUMP");
  EXPECT_EQ(Global("key"), "K2");
  EXPECT_EQ(Global("none"), "nil");
  EXPECT_EQ(Global("low"), "nil");
  EXPECT_EQ(Global("r1"), "1");
  EXPECT_EQ(Global("r2"), "nil");
  EXPECT_FALSE(Run("GetBinding('x')"));
  EXPECT_FALSE(Run("SetBinding()"));
  std::string errors = Errors();
  EXPECT_NE(errors.find("Usage: GetBinding(index)"), std::string::npos);
  EXPECT_NE(errors.find("Usage: SetBinding(\"KEY\"[, \"COMMAND\"])"), std::string::npos);
}

TEST_F(BindingsTest, SavedBindingsRoundTripAndOnlyBindLinesRun) {
  m_b->Bind("B", "MOVEFORWARD");
  m_b->Bind("A", "JUMP");
  m_b->Bind("S", "SECRET");
  m_b->Bind("C", "JUMP");
  UIBindingsSave();
  // Visible commands come first in file order, then hidden ones; the keys of one command keep the
  // order in which they were bound.
  EXPECT_EQ(UiTestAccountData(1), "bind A JUMP\nbind C JUMP\nbind B MOVEFORWARD\nbind S SECRET\n");
  EXPECT_EQ(Events(), "UPDATE_BINDINGS;");
  // A stored file from the server may hold anything: only "bind" lines bind.
  UiTestSetAccountData(1,
                       "bind X JUMP\r\n\r\nset realmList evil.example\nscript hacked = 1\nrun x.ktf\nbind Y  JUMP\n");
  UIBindingsLoad();
  EXPECT_EQ(Keys("JUMP"), "X ");
  // Only one separator after the key is skipped, so the second space becomes part of the command
  // name and " JUMP" is unknown.
  EXPECT_EQ(m_b->GetKeyCommand("Y"), nullptr);
  EXPECT_EQ(Global("hacked"), "nil");
  EXPECT_EQ(Events(), "UPDATE_BINDINGS;");
}

TEST_F(BindingsTest, MissingOrEmptyStoredBindingsGiveTheDefaults) {
  WriteSettingsFile("DefaultBindings.ktf", "bind D JUMP\n");
  m_b->Bind("A", "JUMP");
  // Empty data and, below, no data at all both lead to the defaults. The binding of A is gone each
  // time because the set is cleared before the defaults run.
  UiTestSetAccountData(1, "");
  UIBindingsLoad();
  EXPECT_EQ(Keys("JUMP"), "D ");
  UiTestSetAccountData(1, nullptr);
  m_b->Bind("A", "JUMP");
  UIBindingsLoad();
  EXPECT_EQ(Keys("JUMP"), "D ");
  EXPECT_EQ(Events(), "UPDATE_BINDINGS;UPDATE_BINDINGS;");
}

TEST_F(BindingsTest, TheConsoleCommandSplitsKeyAndCommand) {
  ConsoleCommandExecute("bind \"SHIFT-A\" JUMP", false);
  EXPECT_STREQ(m_b->GetKeyCommand("SHIFT-A"), "JUMP");
  ConsoleCommandExecute("bind E  JUMP", false);  // the command begins with a space
  EXPECT_EQ(m_b->GetKeyCommand("E"), nullptr);
  // Empty arguments are turned down with 0 before any key is parsed.
  EXPECT_EQ(UIBindingsBindCommand("bind", ""), 0);
}
