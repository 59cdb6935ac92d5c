#include <string>
#include <vector>

#include "FrameScriptEvents.h"
#include "FrameScriptTestSupport.h"
#include "SStr.h"

namespace {

class EventTest : public ScriptTest {
protected:
  void SetUp() override {
    ScriptTest::SetUp();
    static const char* names[] = {"PLAYER_TARGET_CHANGED", nullptr, "UNIT_HEALTH", "UNIT_HEALTH"};
    FrameScript_SetEventNames(names, 4);
  }
  void TearDown() override {
    FrameScript_SetEventNames(nullptr, 0);
    ScriptTest::TearDown();
  }
  void Handle(TestObject& o, const char* text) { o.m_onEvent = FrameScript_CompileFunction(text, "OnEvent"); }
};

TEST_F(EventTest, RegisteringTwiceKeepsOneEntry) {
  TestObject a("A");
  Handle(a, "n = (n or 0) + 1");
  EXPECT_EQ(a.RegisterScriptEvent("PLAYER_TARGET_CHANGED"), 0);
  EXPECT_EQ(a.RegisterScriptEvent("player_target_changed"), 1);
  EXPECT_EQ(a.RegisterScriptEvent(""), 0);
  EXPECT_EQ(a.RegisterScriptEvent("NO_SUCH_EVENT"), 0);
  FrameScript_SignalEvent(0);
  EXPECT_EQ(Global("n"), "1");
  a.UnregisterAllScriptEvents();
}

TEST_F(EventTest, ListenersRunInRegistrationOrderWithTheSameArguments) {
  TestObject a("A"), silent("S"), b("B");
  a.Bind();
  b.Bind();
  Handle(a, "seen = (seen or '') .. this:GetName() .. event .. arg1 .. arg2 .. ';'");
  Handle(b, "seen = (seen or '') .. this:GetName() .. event .. arg1 .. arg2 .. ';'");
  a.RegisterScriptEvent("UNIT_HEALTH");
  silent.RegisterScriptEvent("UNIT_HEALTH");
  b.RegisterScriptEvent("UNIT_HEALTH");
  FrameScript_SignalEventArgs(2, "%s%d", "abc", 3);
  EXPECT_EQ(Global("seen"), "AUNIT_HEALTHabc3;BUNIT_HEALTHabc3;");
  EXPECT_EQ(Global("event"), "nil");
  EXPECT_EQ(Global("arg1"), "nil");
  EXPECT_EQ(Global("arg2"), "nil");
  // A name that two ids carry registers for both.
  Run("seen = ''");
  FrameScript_SignalEventArgs(3, "%s%d", "x", 1);
  EXPECT_EQ(Global("seen"), "AUNIT_HEALTHx1;BUNIT_HEALTHx1;");
  a.UnregisterAllScriptEvents();
  silent.UnregisterAllScriptEvents();
  b.UnregisterAllScriptEvents();
}

// An unknown format character was skipped silently: the program's fault is reported.
TEST_F(EventTest, AnUnknownFormatCharacterIsReported) {
  TestObject a("A");
  Handle(a, "seen = tostring(arg1)");
  a.RegisterScriptEvent("UNIT_HEALTH");
  int errors = ErrorCount();
  FrameScript_SignalEventArgs(2, "%s%x%d", "abc", 5);
  EXPECT_EQ(Global("seen"), "abc");
  ASSERT_EQ(ErrorCount(), errors + 1);
  EXPECT_NE(Error(ErrorCount()).find("unknown argument format '%x' in \"%s%x%d\""), std::string::npos)
      << Error(ErrorCount());
  a.UnregisterAllScriptEvents();
}

// Unregister(obj) from a script: the native function behind the test.
TestObject* s_target = nullptr;
int UnregisterTarget(lua_State*) {
  s_target->UnregisterScriptEvent("UNIT_HEALTH");
  return 0;
}
TestObject* s_doomed = nullptr;
int DestroyDoomed(lua_State*) {
  delete s_doomed;
  s_doomed = nullptr;
  return 0;
}

TEST_F(EventTest, ListenersMayLeaveDuringDelivery) {
  FrameScript_RegisterFunction("UnregisterTarget", UnregisterTarget);
  FrameScript_RegisterFunction("DestroyDoomed", DestroyDoomed);
  TestObject a("A"), c("C");
  s_doomed = new TestObject("D");
  Handle(a, "UnregisterTarget() DestroyDoomed() count = (count or 0) + 1");
  Handle(*s_doomed, "doomedRan = 1");
  Handle(c, "cRan = (cRan or 0) + 1");
  s_target = &a;
  a.RegisterScriptEvent("UNIT_HEALTH");
  s_doomed->RegisterScriptEvent("UNIT_HEALTH");
  c.RegisterScriptEvent("UNIT_HEALTH");
  FrameScript_SignalEvent(2);
  FrameScript_SignalEvent(2);
  EXPECT_EQ(Global("count"), "1");
  EXPECT_EQ(Global("doomedRan"), "nil");
  EXPECT_EQ(Global("cRan"), "2");
  c.UnregisterAllScriptEvents();
}

// A listener joining during a delivery was reached by that delivery or not as the
// list happened to end: it waits for the next event, as does one that left and
// came back.
TestObject* s_late = nullptr;
int JoinLate(lua_State*) {
  s_late->RegisterScriptEvent("UNIT_HEALTH");
  s_target->UnregisterScriptEvent("UNIT_HEALTH");
  s_target->RegisterScriptEvent("UNIT_HEALTH");
  return 0;
}

TEST_F(EventTest, ListenersJoiningDuringDeliveryHearTheNextEvent) {
  FrameScript_RegisterFunction("JoinLate", JoinLate);
  TestObject a("A"), x("X"), late("L");
  Handle(a, "if not joined then joined = true JoinLate() end seen = (seen or '') .. 'A'");
  Handle(x, "seen = (seen or '') .. 'X'");
  Handle(late, "seen = (seen or '') .. 'L'");
  s_target = &x;
  s_late = &late;
  a.RegisterScriptEvent("UNIT_HEALTH");
  x.RegisterScriptEvent("UNIT_HEALTH");
  FrameScript_SignalEvent(2);
  EXPECT_EQ(Global("seen"), "A");
  FrameScript_SignalEvent(2);
  EXPECT_EQ(Global("seen"), "AALX");
  a.UnregisterAllScriptEvents();
  x.UnregisterAllScriptEvents();
  late.UnregisterAllScriptEvents();
}

TEST_F(EventTest, LocalisedText) {
  EXPECT_STREQ(FrameScript_GetText("MISSING", -1, 0), "");
  Run("HELLO = 'Hello'");
  EXPECT_STREQ(FrameScript_GetText("HELLO", -1, 0), "Hello");
  Run("function GetText(t, sex, n) return t .. tostring(sex) .. tostring(n) end");
  EXPECT_STREQ(FrameScript_GetText("HELLO", 1, 0), "HELLOnil1");
  EXPECT_STREQ(FrameScript_GetText("HELLO", -1, 3), "HELLO3nil");
  Run("function GetText() error('broken') end");
  EXPECT_STREQ(FrameScript_GetText("HELLO", 1, 0), "");
  EXPECT_EQ(FrameScript_GetPluralIndex(5), 0);
  Run("function GetPluralIndex(n) return 2 end");
  EXPECT_EQ(FrameScript_GetPluralIndex(5), 1);
  Run("function GetPluralIndex(n) return 0/0 end");
  EXPECT_EQ(FrameScript_GetPluralIndex(5), -1);
}

// The program calls the interface's text functions from no script: when one is
// missing, the error names it.
TEST_F(EventTest, AMissingTextFunctionIsNamedInItsError) {
  static std::vector<std::string> s_sunk;
  s_sunk.clear();
  FrameScript_SetErrorSink([](const char* text) { s_sunk.push_back(text); });
  EXPECT_EQ(FrameScript_GetPluralIndex(2), 0);
  EXPECT_STREQ(FrameScript_GetText("HELLO", 2, 0), "");
  EXPECT_EQ(s_sunk, (std::vector<std::string>{"GetPluralIndex: the interface defines no such function",
                                              "GetText: the interface defines no such function"}));
  FrameScript_SetErrorSink(nullptr);
}

// A key the program asks for and the interface lacks is told once per interpreter;
// a text looked up only in case it is a key tells nothing.
TEST_F(EventTest, AMissingGlobalStringIsToldOncePerKey) {
  static std::vector<std::string> s_told;
  s_told.clear();
  FrameScript_SetMissingTextSink([](const char* text) { s_told.push_back(text); });
  Run("HELLO = 'Hello'; function GetText(t, sex, n) if t == 'PLURAL' then return 'p' end end");
  EXPECT_STREQ(FrameScript_GetText("SPELL_RANGE", -1, 0), "");
  EXPECT_STREQ(FrameScript_GetText("SPELL_RANGE", -1, 0), "");
  EXPECT_STREQ(FrameScript_GetText("HELLO", -1, 0), "Hello");
  EXPECT_STREQ(FrameScript_GetText("PLURAL", 2, 0), "p");
  EXPECT_STREQ(FrameScript_GetText("SINGULAR", 2, 0), "");
  EXPECT_EQ(FrameScript_FindText("Okay"), nullptr);
  EXPECT_STREQ(FrameScript_FindText("HELLO"), "Hello");
  EXPECT_EQ(s_told, (std::vector<std::string>{"Global string SPELL_RANGE is not defined",
                                              "Global string SINGULAR is not defined"}));
  // A new interpreter (a reloaded interface, a new log) hears of it again.
  FrameScript_Reset();
  s_told.clear();
  EXPECT_STREQ(FrameScript_GetText("SPELL_RANGE", -1, 0), "");
  EXPECT_EQ(s_told, std::vector<std::string>{"Global string SPELL_RANGE is not defined"});
  FrameScript_SetMissingTextSink(nullptr);
}

// A text nothing else holds (a number turned to text, a string the interface's
// GetText made) outlives the next collections, and so do the few before it.
TEST_F(EventTest, AComputedTextOutlivesTheNextCollection) {
  Run("COUNT = 12 function GetText(t, sex, n) return t .. ' x' .. n end");
  const char* number = FrameScript_FindText("COUNT");
  const char* made = FrameScript_GetText("APPLES", 3, 0);
  Run("for i = 1, 1000 do local s = 'garbage' .. i end");
  FrameScript_CollectGarbage();
  FrameScript_CollectGarbage();
  // New strings of the same sizes take the blocks of any freed.
  Run("keep = {} for i = 1, 5000 do keep[i] = 'z' .. i keep[i + 5000] = 'abcdefgh' .. i end");
  EXPECT_STREQ(number, "12");
  EXPECT_STREQ(made, "APPLES x3");
}

// The keys remembered are bounded: past them one line, then silence.
TEST_F(EventTest, MissingGlobalStringsPastTheBoundAreSummedUpOnce) {
  static uint32_t s_lines = 0;
  static std::string s_last;
  s_lines = 0;
  FrameScript_SetMissingTextSink([](const char* text) {
    ++s_lines;
    s_last = text;
  });
  char key[32];
  for (uint32_t i = 0; i < 300; ++i) {
    SStrPrintf(key, sizeof(key), "KEY_%u", i);
    FrameScript_GetText(key, -1, 0);
  }
  EXPECT_EQ(s_lines, 257u);
  EXPECT_EQ(s_last, "More global strings are not defined; they are not logged");
  FrameScript_GetText("KEY_0", -1, 0);
  EXPECT_EQ(s_lines, 257u);
  FrameScript_SetMissingTextSink(nullptr);
}

// Game code fires events and reads texts before any interface is loaded: nothing
// listens, and every text is empty.
TEST(EventsWithoutInterface, FireToNobodyAndReadEmptyTexts) {
  FrameScript_SignalEvent(7);
  FrameScript_SignalEventArgs(7, "%s", "player");
  EXPECT_STREQ(FrameScript_GetText("HELLO", -1, 0), "");
  EXPECT_STREQ(FrameScript_GetText("HELLO", 2, 0), "");
}

using EventDeathTest = EventTest;

TEST_F(EventDeathTest, NewTableWhileListeningIsFatal) {
  TestObject a("A");
  a.RegisterScriptEvent("UNIT_HEALTH");
  EXPECT_DEATH(FrameScript_SetEventNames(nullptr, 0), "list.IsEmpty");
  EXPECT_DEATH(FrameScript_SignalEvent(1), "name");
  EXPECT_DEATH(FrameScript_SignalEvent(4), "index < s_scriptEvents.Count");
  a.UnregisterAllScriptEvents();
}

}  // namespace
