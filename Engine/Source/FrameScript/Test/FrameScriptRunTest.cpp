/*
 * Checks the script interpreter from C++: compiling and running handlers, error reports, memory
 * and instruction limits, and global values. A test usually runs a chunk that leaves its result in
 * a global, reads it back as text with Global, and looks at the collected messages with Error and
 * ErrorCount. Handlers compiled here are released by the test that made them. The fixture starts
 * and ends the interpreter around each test, so globals set by one test do not reach the next.
 */
#include <lua.hpp>

#include <string>
#include <vector>

#include "FrameScriptTestSupport.h"

namespace {

TEST_F(ScriptTest, HandlerArgumentsAreSetThenCleared) {
  TestObject a("A");
  Run("arg4 = 'kept'");
  int fn = FrameScript_CompileFunction("seen = arg1 .. ',' .. arg2 .. ',' .. arg3 .. ',' .. arg4", "A:OnTest");
  // Three specifiers set arg1 to arg3 only, so the script's own arg4 shows through. Afterwards
  // those three become nil, while arg4 keeps its value.
  FrameScript_Execute(fn, &a, "%d%s%f", 7, "abc", 0.5);
  EXPECT_EQ(Global("seen"), "7,abc,0.5,kept");
  EXPECT_EQ(Global("arg1"), "nil");
  EXPECT_EQ(Global("arg2"), "nil");
  EXPECT_EQ(Global("arg3"), "nil");
  EXPECT_EQ(Global("arg4"), "kept");
  FrameScript_ReleaseFunction(fn);
}

TEST_F(ScriptTest, FormatTakesAtMostNineValues) {
  struct {
    const char* format;
    const char* expected;
  } const cases[] = {
      {"%d%d%d%d%d%d%d%d%d%d", "1,2,3,4,5,6,7,8,9"},
      {"%x%d", "1"},       // '%' then x takes nothing
      {"a%db%%d", "1,2"},  // text between is ignored; the second '%' starts a specifier
      {"%d%", "1"},        // a '%' at the end takes nothing
  };
  // The loop looks at arg10 too, one past the limit. It skips nil, so the result shows which
  // values were taken, not which argN held them.
  int fn = FrameScript_CompileFunction(
      "local t = {} for i = 1, 10 do local v = getglobal('arg' .. i) if v then table.insert(t, v) end end "
      "seen = table.concat(t, ',')",
      "T");
  for (const auto& c : cases) {
    // The same ten values go in for each format; the ones without a specifier are ignored. The
    // first case sets nine arguments, so the later, shorter results also show that they were
    // cleared.
    FrameScript_Execute(fn, nullptr, c.format, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    EXPECT_EQ(Global("seen"), c.expected) << c.format;
  }
  FrameScript_ReleaseFunction(fn);
}

TEST_F(ScriptTest, SyntaxErrorReportsAndLeavesTheStack) {
  lua_State* L = FrameScript_GetContext();
  int top = lua_gettop(L);
  // A single leaked stack slot is easy to miss; a hundred failures would move the top by a
  // hundred.
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(Run("x = = 1"));
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(ErrorCount(), 100);
  EXPECT_NE(Error(1).find("test"), std::string::npos);
}

TEST_F(ScriptTest, ErrorHandlerIsCapturedOnce) {
  EXPECT_FALSE(Run("error('first')"));
  // Replaces the handler after it has already been used once. The second error must still reach
  // the fixture's handler, so `other` stays nil.
  Run("function _ERRORMESSAGE(m) other = m end");
  // Level 0 stops error() from adding a position, so the message can be compared whole.
  EXPECT_FALSE(Run("error('second', 0)"));
  EXPECT_EQ(ErrorCount(), 2);
  EXPECT_EQ(Error(2), "second");
  EXPECT_EQ(Global("other"), "nil");
}

TEST_F(ScriptTest, BrokenHandlerFailsEachRunQuietlyAtCompile) {
  TestObject a("A");
  // A failed compile gives -1 and reports nothing yet; each later run of -1 reports one error,
  // three in all here.
  int fn = FrameScript_CompileFunction("this is not lua", "A:OnClick");
  EXPECT_EQ(fn, -1);
  EXPECT_EQ(ErrorCount(), 0);
  lua_State* L = FrameScript_GetContext();
  int top = lua_gettop(L);
  for (int i = 0; i < 3; ++i) FrameScript_ExecuteNoArgs(fn, &a);
  EXPECT_EQ(ErrorCount(), 3);
  EXPECT_EQ(lua_gettop(L), top);
  // The release gets -1 as well. TestObject's destructor would do the same, since it only tests
  // its handler for non-zero.
  FrameScript_ReleaseFunction(fn);
}

TEST_F(ScriptTest, PrecompiledChunksAreRefused) {
  const char chunk[] = "\033Lua\x51\x00garbage";
  // The chunk has a zero byte inside, so its length must be passed: strlen would stop after five
  // bytes. The -1 drops the literal's closing zero.
  EXPECT_EQ(FrameScript_ExecuteBuffer(chunk, sizeof(chunk) - 1, "bin"), 0);
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_EQ(FrameScript_CompileFunction("\033Lua", "bin"), -1);
}

int BigUserdata(lua_State* L) {
  // Asks for 2^30 + 1 = 1,073,741,825 bytes. When the allocator refuses, Lua raises the error from
  // inside this call and the return is not reached.
  lua_newuserdata(L, (size_t(1) << 30) + 1);
  return 1;
}

TEST_F(ScriptTest, HugeAllocationIsAScriptError) {
  FrameScript_RegisterFunction("BigUserdata", BigUserdata);
  EXPECT_FALSE(Run("u = BigUserdata()"));
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_NE(Error(1).find("not enough memory"), std::string::npos);
  // 5.1 reads the count as an int: 2^31 wraps to a negative count, the empty text.
  EXPECT_TRUE(Run("s = string.rep('x', 2^31)"));
  EXPECT_TRUE(Run("ok = string.rep('x', 10)"));
  EXPECT_EQ(Global("ok"), "xxxxxxxxxx");
}

TEST_F(ScriptTest, LongChunkCollectsOnTheWay) {
  // 40 MB of garbage strings in one run: the count hook keeps the pool small.
  EXPECT_TRUE(
      Run("peak = 0 for i = 1, 20000 do local s = string.rep('y', 2000) .. i "
          "local used = gcinfo() if used > peak then peak = used end end"));
  // gcinfo counts in kilobytes, so the bound is 4 MB, about a tenth of what the loop makes.
  EXPECT_LT(std::stoi(Global("peak")), 4096);
  uint32_t before = FrameScript_GetMemoryInUse();
  Run("junk = {} for i = 1, 1000 do junk[i] = {} end junk = nil");
  // The thousand tables are unreachable once junk is nil, so a collection should bring the use
  // back to within 1 KB of the earlier figure.
  FrameScript_CollectGarbage();
  EXPECT_LE(FrameScript_GetMemoryInUse(), before + 1024);
  EXPECT_GE(FrameScript_GetCollectThreshold(), FrameScript_GetMemoryInUse());
}

TEST_F(ScriptTest, InstructionLimitEndsARunawayScript) {
  FrameScript_SetInstructionLimit(100000);
  EXPECT_FALSE(Run("while true do end"));
  // Here 0 means no limit; taken as a count, it would leave no room for the run below.
  FrameScript_SetInstructionLimit(0);
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_TRUE(Run("x = 1"));
}

TEST_F(ScriptTest, MemoryLimitFailsTheRunOnly) {
  // The limit is a total and not an allowance, so the present use is added to the 4 MB.
  FrameScript_SetMemoryLimit(FrameScript_GetMemoryInUse() + (4u << 20));
  // The number at the end makes each string different, and t keeps them reachable, so collecting
  // cannot help. Ten million of them would need over 1 GB.
  EXPECT_FALSE(Run("t = {} for i = 1, 1e7 do t[i] = string.rep('z', 100) .. i end"));
  FrameScript_SetMemoryLimit(0);
  EXPECT_EQ(ErrorCount(), 1);
  // t is a global and outlives the failed run; it has to be dropped before the collection can free
  // its strings.
  EXPECT_TRUE(Run("t = nil ok = 1"));
  FrameScript_CollectGarbage();
  EXPECT_LT(FrameScript_GetMemoryInUse(), 1u << 20);
}

TEST_F(ScriptTest, TableSetNIsACheckedNoOp) {
  // setn leaves the length at 3, yet still checks its first argument: the number 5 raises an
  // error.
  EXPECT_TRUE(Run("t = {1, 2, 3} table.setn(t, 10) n = table.getn(t)"));
  EXPECT_EQ(Global("n"), "3");
  EXPECT_FALSE(Run("table.setn(5, 1)"));
}

TEST_F(ScriptTest, GlobalValues) {
  FrameScript_SetGlobalInt("i", 5);
  FrameScript_SetGlobalFloat("f", 0.25f);
  FrameScript_SetGlobalString("s", "text");
  FrameScript_SetGlobalString("e", "");
  Run("n = '12' huge = 1e300");
  int i = 0;
  float f = 0;
  const char* s = nullptr;
  EXPECT_TRUE(FrameScript_GetGlobalInt("i", &i));
  EXPECT_EQ(i, 5);
  EXPECT_TRUE(FrameScript_GetGlobalFloat("f", &f));
  EXPECT_EQ(f, 0.25f);
  EXPECT_TRUE(FrameScript_GetGlobalString("s", &s));
  EXPECT_STREQ(s, "text");
  EXPECT_EQ(Global("e"), "nil");
  // A numeric string converts, so '12' reads as 12. A number too big for an int is held at the
  // largest one, 2147483647.
  EXPECT_TRUE(FrameScript_GetGlobalInt("n", &i));
  EXPECT_EQ(i, 12);
  EXPECT_TRUE(FrameScript_GetGlobalInt("huge", &i));
  EXPECT_EQ(i, 2147483647);
  // A failed read must leave the output alone; -1 would show a write.
  i = -1;
  EXPECT_FALSE(FrameScript_GetGlobalInt("s", &i));
  EXPECT_EQ(i, -1);
}

TEST_F(ScriptTest, CompatAndFilesRun) {
  // Only compat.lua sets this global, so the file ran while the fixture was starting the
  // interpreter.
  EXPECT_EQ(Global("compatRan"), "yes");
  EXPECT_EQ(FrameScript_ExecuteFile("Interface\\Scripts\\Fail.lua"), 0);
  EXPECT_EQ(Error(1), "from file");
  EXPECT_EQ(FrameScript_ExecuteFile("Interface\\Scripts\\Missing.lua"), 0);
  // The missing file returns 0 but adds no message, so the count stays at the one from Fail.lua.
  EXPECT_EQ(ErrorCount(), 1);
}

// The argument itself contains %s. Formatting the finished text a second time would look for a
// value that was not passed.
int RaiseIt(lua_State* L) { FrameScript_RaiseError("Unknown unit name: %s", "100%s"); }

TEST_F(ScriptTest, RaiseErrorTextIsNotReadTwice) {
  FrameScript_RegisterFunction("RaiseIt", RaiseIt);
  EXPECT_FALSE(Run("RaiseIt()"));
  EXPECT_EQ(Error(1), "Unknown unit name: 100%s");
  FrameScript_UnregisterFunction("RaiseIt");
  EXPECT_EQ(Global("RaiseIt"), "nil");
}

// The program's log hears every error with the script file and line it came from;
// the interface's own handler hears the interpreter's message as it is.
TEST_F(ScriptTest, TheProgramsLogNamesTheFileAndLineOfEveryError) {
  // Static because the sink is a plain function pointer, and a lambda can become one only without
  // captures. It is cleared first since it outlives the test body.
  static std::vector<std::string> s_sunk;
  s_sunk.clear();
  FrameScript_SetErrorSink([](const char* text) { s_sunk.push_back(text); });
  FrameScript_RegisterFunction("RaiseIt", RaiseIt);
  // An error raised from C++ has no position, so the log's text gains one. The interpreter's own
  // message already has it and must not get it twice.
  struct Case {
    const char* chunk;
    const char* logged;
    const char* handled;
  } cases[] = {
      {"local a = 1\nRaiseIt()", "[string \"Quest.lua\"]:2: Unknown unit name: 100%s", "Unknown unit name: 100%s"},
      {"local a = 1\n\nMissing()", "[string \"Quest.lua\"]:3: attempt to call global 'Missing' (a nil value)",
       "[string \"Quest.lua\"]:3: attempt to call global 'Missing' (a nil value)"},
  };
  // The errors table is not emptied between cases, so the index runs on: 1, then 2. The log list
  // is cleared, and comparing it whole also shows that the sink was called once.
  int handled = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    s_sunk.clear();
    EXPECT_EQ(FrameScript_ExecuteText(c.chunk, "Quest.lua"), 0);
    EXPECT_EQ(s_sunk, std::vector<std::string>{c.logged});
    EXPECT_EQ(Error(++handled), c.handled);
  }
  FrameScript_UnregisterFunction("RaiseIt");
  FrameScript_SetErrorSink(nullptr);
}

}  // namespace
