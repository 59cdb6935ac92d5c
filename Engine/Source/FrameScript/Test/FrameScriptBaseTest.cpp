/*
 * Checks what scripts see of the base functions, how their errors read, and what the debug dump
 * holds. Most tests run short Lua texts through the fixture, read the global r back as text and
 * look up reported errors, which are numbered from 1 within a test. The last one goes through an
 * event instead: it binds an object with a compiled handler, signals the event and searches the
 * captured stderr output.
 */
#include "FrameScriptEvents.h"
#include "FrameScriptTestSupport.h"

namespace {

// In the result test `expected` is the whole text of r; in the error test the code sets no r, and
// `expected` need only occur in the message.
struct Case {
  const char* code;  // sets the global r
  const char* expected;
};

TEST_F(ScriptTest, BaseFunctionResults) {
  // The cases run in order and share their globals. The one that replaces `next` leaves it
  // replaced, and pairs follows it, so a case using pairs must stand before it.
  const Case cases[] = {
      {"r = tonumber('ff', 16)", "255"},
      {"r = tonumber('z', 36)", "35"},
      {"r = tonumber('12 ')", "12"},
      {"r = tonumber(' 12 ', 8)", "10"},
      {"r = tonumber('12a')", "nil"},
      {"r = tonumber('', 16)", "nil"},
      {"r = tonumber('12a', 10)", "nil"},
      {"setglobal('x', 1, 2) r = x", "2"},
      {"setglobal('y') r = y", "y"},
      {"z = 3 r = getglobal('z')", "3"},
      {"r = getglobal({})", "nil"},
      {"r = tostring(nil) .. tostring(true)", "niltrue"},
      {"r = tostring(setmetatable({}, {__tostring = function() return 'T' end}))", "T"},
      {"r = type(print)", "nil"},
      {"r = type(type)", "function"},
      {"r = select and 1 or 0", "0"},
      {"r = table.concat({unpack({1, 2, 3})}, ',')", "1,2,3"},
      {"r = table.concat({assert(5, 6)}, ',')", "5"},
      {"local t = {} for i, v in ipairs({'a', 'b', nil, 'd'}) do table.insert(t, v) end r = table.concat(t)", "ab"},
      {"local n = 0 for k, v in pairs({a = 1, b = 2, 3}) do n = n + 1 end r = n", "3"},
      {"next = function() return nil end local n = 0 for k in pairs({1, 2}) do n = n + 1 end r = n", "0"},
      {"local mt = {__metatable = 'locked'} local t = setmetatable({}, mt) r = getmetatable(t)", "locked"},
      {"local a, b = gcinfo() r = (a > 0 and b >= 256) and 'ok' or 'bad'", "ok"},
      {"r = math.floor(2.5) .. string.upper('a')", "2A"},
  };
  for (const Case& c : cases) {
    // Clears the previous case's result, so that code which sets nothing cannot pass on an old
    // value.
    Run("r = nil");
    EXPECT_TRUE(Run(c.code)) << c.code << ": " << (ErrorCount() ? Error(ErrorCount()) : "");
    EXPECT_EQ(Global("r"), c.expected) << c.code;
  }
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ScriptTest, BaseFunctionErrors) {
  const Case cases[] = {
      {"tonumber('1', 37)", "base out of range"},
      {"tonumber('1', 1)", "base out of range"},
      {"setmetatable({}, 5)", "nil or table expected"},
      {"setmetatable(setmetatable({}, {__metatable = 1}), {})", "cannot change a protected metatable"},
      {"assert(nil, 'no')", "no"},
      {"assert(false)", "assertion failed!"},
      {"setglobal()", "setglobal"},
      {"error('boom', 0)", "boom"},
      {"unpack(5)", "table expected"},
      {"next({}, 'missing')", "next"},
      {"type()", "argument"},
  };
  for (const Case& c : cases) {
    int before = ErrorCount();
    EXPECT_FALSE(Run(c.code)) << c.code;
    // Exactly one report per failure; the check ends the test here because the next line reads
    // that report.
    ASSERT_EQ(ErrorCount(), before + 1) << c.code;
    EXPECT_NE(Error(before + 1).find(c.expected), std::string::npos) << c.code << ": " << Error(before + 1);
  }
}

TEST_F(ScriptTest, ErrorLevelsAndValues) {
  EXPECT_FALSE(Run("error('boom')"));
  EXPECT_EQ(Error(1), "[string \"test\"]:1: boom");
  EXPECT_FALSE(Run("\nlocal function f() error('deep', 2) end\nf()"));
  EXPECT_EQ(Error(2), "[string \"test\"]:3: deep");
  Run("function _ERRORMESSAGE(m) end");  // captured already: no effect
  EXPECT_FALSE(Run("error({code = 7})"));
  // The handler receives the error's table itself, not a text made from it, so its field can still
  // be read.
  EXPECT_TRUE(Run("r = errors[3].code"));
  EXPECT_EQ(Global("r"), "7");
}

TEST_F(ScriptTest, DebugInfoDumpsContext) {
  TestObject a("MyFrame");
  a.Bind();
  a.m_onEvent = FrameScript_CompileFunction("error('bad', 0)", "MyFrame:OnEvent");
  const char* names[] = {"TEST_EVENT"};
  FrameScript_SetEventNames(names, 1);
  a.RegisterScriptEvent("TEST_EVENT");
  Run("dumpOnError = true");
  testing::internal::CaptureStderr();
  FrameScript_SignalEventArgs(0, "%s%d", "one", 2);
  std::string dump = testing::internal::GetCapturedStderr();
  const char* expected[] = {"// DEBUGINFO - [string \"setup\"]:1",
                            "this = MyFrame {",
                            "event = TEST_EVENT",
                            "arg1 = one",
                            "arg2 = 2",
                            "m = bad",
                            "where = here",
                            "debuginfo[1] = bad"};
  for (const char* e : expected) EXPECT_NE(dump.find(e), std::string::npos) << e << " in " << dump;
  // "(*temporary)" is Lua's name for unnamed stack slots, which the dump must leave out.
  EXPECT_EQ(dump.find("(*temporary)"), std::string::npos) << dump;

  FrameScript_SetSecretTextActive(true);
  testing::internal::CaptureStderr();
  FrameScript_SignalEventArgs(0, "%s", "hunter2");
  dump = testing::internal::GetCapturedStderr();
  FrameScript_SetSecretTextActive(false);
  EXPECT_EQ(dump.find("hunter2"), std::string::npos) << dump;
  // The text is replaced by its length: "hunter2" has 7 bytes.
  EXPECT_NE(dump.find("arg1 = <string of 7 bytes>"), std::string::npos) << dump;
  a.UnregisterAllScriptEvents();
  FrameScript_SetEventNames(nullptr, 0);
}

}  // namespace
