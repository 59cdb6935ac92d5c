// The limits the interfaces set: each kind of run that meets one fails alone with
// a named script error, and the interpreter goes on.
#include <lua.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FrameScriptEvents.h"
#include "FrameScriptTestSupport.h"
#include "Os/OsInput.h"

namespace {

std::vector<std::string> s_sunk;
void Sink(const char* message) { s_sunk.push_back(message); }

class LimitsTest : public ScriptTest {
protected:
  void SetUp() override {
    ScriptTest::SetUp();
    s_sunk.clear();
    FrameScript_SetErrorSink(Sink);
    FrameScript_SetInstructionLimit(FRAMESCRIPT_INTERFACE_INSTRUCTIONS);
    FrameScript_SetMemoryLimit(FRAMESCRIPT_INTERFACE_MEMORY);
  }
  void TearDown() override {
    FrameScript_SetInstructionLimit(0);
    FrameScript_SetMemoryLimit(0);
    FrameScript_SetErrorSink(nullptr);
    ScriptTest::TearDown();
  }
};

// How the program runs the body: as a chunk, as a handler, as a script function.
enum RunKind { AS_CHUNK, AS_HANDLER, AS_FUNCTION, AS_ADDON };

void RunAs(RunKind kind, const std::string& body) {
  TestObject a("A");
  switch (kind) {
    case AS_CHUNK: FrameScript_ExecuteText(body.c_str(), "Interface\\GlueXML\\Endless.lua"); break;
    case AS_HANDLER: {
      int fn = FrameScript_CompileFunction(body.c_str(), "A:OnUpdate");
      FrameScript_Execute(fn, &a, "%f", 0.01);
      FrameScript_ReleaseFunction(fn);
      break;
    }
    case AS_FUNCTION:
      FrameScript_ExecuteText(("function GetText() " + body + " end").c_str(), "Strings.lua");
      FrameScript_GetText("KEY", 1, 0);
      break;
    case AS_ADDON: FrameScript_ExecuteText(body.c_str(), "Interface\\AddOns\\Backtrack\\Backtrack.lua"); break;
  }
}

const uint32_t kSmallLimit = 32u << 20;

const char* const kWhere[] = {"Endless.lua", "A:OnUpdate", "Strings.lua", "Backtrack.lua"};

TEST_F(LimitsTest, EndlessCodeEndsNamedInEveryKindOfRun) {
  const char* const bodies[] = {
      "while true do end",
      "local t while true do t = {} end",
  };
  for (RunKind kind : {AS_CHUNK, AS_HANDLER, AS_FUNCTION}) {
    for (const char* body : bodies) {
      s_sunk.clear();
      RunAs(kind, body);
      ASSERT_EQ(s_sunk.size(), 1u) << kWhere[kind] << " " << body;
      EXPECT_NE(s_sunk[0].find("script ran too long"), std::string::npos) << s_sunk[0];
      EXPECT_NE(s_sunk[0].find(kWhere[kind]), std::string::npos) << s_sunk[0];
      EXPECT_EQ(Error(ErrorCount()), s_sunk[0]);  // `_ERRORMESSAGE` heard it too
      EXPECT_TRUE(Run("after = 1 for i = 1, 100000 do after = after + 1 end"));
    }
  }
}

TEST_F(LimitsTest, EndlessNestedRunEndsTheOuterOneToo) {
  TestObject b("B");
  b.Bind();
  b.m_handler = FrameScript_CompileFunction("while true do end", "B:OnTest");
  TestObject a("A");
  int fn = FrameScript_CompileFunction("while true do this:Fire(B) end", "A:OnTest");
  FrameScript_ExecuteNoArgs(fn, &a);
  // One report, of the code that met the limit; the outer run ended too.
  ASSERT_EQ(s_sunk.size(), 1u);
  EXPECT_NE(s_sunk[0].find("B:OnTest"), std::string::npos) << s_sunk[0];
  FrameScript_ReleaseFunction(fn);
  FrameScript_ReleaseFunction(b.m_handler);
}

// An endless OnUpdate would cost the whole limit every frame: its handler is stopped
// after the first, while a handler that only called it stays.
TEST_F(LimitsTest, HandlerThatMetTheLimitIsStopped) {
  TestObject b("B");
  b.Bind();
  b.m_handler = FrameScript_CompileFunction("while true do end", "B:OnTest");
  TestObject a("A");
  int fn = FrameScript_CompileFunction("calls = (calls or 0) + 1 this:Fire(B)", "A:OnTest");
  for (int frame = 0; frame < 3; ++frame) FrameScript_ExecuteNoArgs(fn, &a);
  EXPECT_EQ(s_sunk.size(), 1u);
  EXPECT_EQ(Global("calls"), "3");

  s_sunk.clear();
  int endless = FrameScript_CompileFunction("n = (n or 0) + 1 while true do end", "C:OnUpdate");
  for (int frame = 0; frame < 3; ++frame) FrameScript_Execute(endless, &a, "%f", 0.01);
  EXPECT_EQ(s_sunk.size(), 1u);
  EXPECT_EQ(Global("n"), "1");
  FrameScript_ReleaseFunction(endless);
  FrameScript_ReleaseFunction(fn);
  FrameScript_ReleaseFunction(b.m_handler);
}

TEST_F(LimitsTest, KeptAllocationFailsInEveryKindOfRun) {
  // The memory limit alone, a small one to keep the test quick.
  FrameScript_SetInstructionLimit(0);
  FrameScript_SetMemoryLimit(kSmallLimit);
  for (RunKind kind : {AS_CHUNK, AS_HANDLER, AS_FUNCTION}) {
    s_sunk.clear();
    RunAs(kind, "kept = {} local i = 0 while true do i = i + 1 kept[i] = string.rep(i .. ',', 500) end");
    ASSERT_EQ(s_sunk.size(), 1u) << kWhere[kind];
    EXPECT_NE(s_sunk[0].find("not enough memory"), std::string::npos) << s_sunk[0];
    if (kind != AS_FUNCTION) {
      EXPECT_NE(s_sunk[0].find(kWhere[kind]), std::string::npos) << s_sunk[0];
    }
    EXPECT_LE(FrameScript_GetMemoryInUse(), kSmallLimit);
    EXPECT_TRUE(Run("kept = nil"));
    FrameScript_CollectGarbage();
    EXPECT_LT(FrameScript_GetMemoryInUse(), 4u << 20);
    EXPECT_TRUE(Run("t = {} for i = 1, 1000 do t[i] = string.rep('u', 100) end t = nil"));
  }
}

TEST_F(LimitsTest, HonestScriptsFarPastTheLimitInGarbageRun) {
  // Each run asks for about 140 MB through the string functions, four times the
  // memory limit, with no hook interval between many of the requests; five runs
  // keep 5 MB of it.
  FrameScript_SetMemoryLimit(kSmallLimit);
  Run("live = {}");
  for (int run = 0; run < 5; ++run) {
    EXPECT_TRUE(
        Run("for i = 1, 20 do local s = string.rep('g', 1000000) .. i "
            "if i == 20 then table.insert(live, s) end end"));
    EXPECT_LE(FrameScript_GetMemoryInUse(), kSmallLimit);
  }
  EXPECT_TRUE(Run("n = #live"));
  EXPECT_EQ(Global("n"), "5");
  // 200 MB of garbage in fewer instructions than the hook's interval.
  EXPECT_TRUE(Run("local s = string.rep('x', 1000000) for i = 1, 200 do local t = s .. i end"));
  // A single large request that fits.
  EXPECT_TRUE(Run("live = nil big = string.rep('b', 8000000) n = #big"));
  EXPECT_EQ(Global("n"), "8000000");
  EXPECT_TRUE(s_sunk.empty()) << s_sunk[0];
}

// The time inside one library call was charged nothing: a loop of large string,
// search or table calls ran for a minute before the limit. Each now ends within a
// few calls of the limit: n counts the calls that started.
TEST_F(LimitsTest, LibraryWorkIsChargedByItsSize) {
  const char* const loops[] = {
      "for i = 1, 1e9 do n = i local s = string.rep('x', 2e7) end",
      "local s = string.rep('x', 1e7) for i = 1, 1e9 do n = i string.find(s, 'y') end",
      "local s = string.rep('x', 1e7) for i = 1, 1e9 do n = i string.gsub(s, 'y', 'z') end",
      "local s = string.rep('x', 1e7) for i = 1, 1e9 do n = i string.format('%s%s', s, s) end",
      "local t = {} for i = 1, 1e6 do t[i] = 'x' end for i = 1, 1e9 do n = i table.concat(t) end",
      "local t = {} for i = 1, 1e6 do t[i] = i end for i = 1, 1e9 do n = i table.insert(t, 1, i) end",
      "local t = {} for i = 1, 1e6 do t[i] = i end for i = 1, 1e9 do n = i table.remove(t, 1) end",
      "local t = {} for i = 1, 1e6 do t[i] = i end for i = 1, 1e9 do n = i table.sort(t) end",
  };
  for (const char* loop : loops) {
    s_sunk.clear();
    EXPECT_FALSE(Run(loop)) << loop;
    ASSERT_EQ(s_sunk.size(), 1u) << loop;
    EXPECT_NE(s_sunk[0].find("test\"]:1: script ran too long"), std::string::npos) << s_sunk[0];
    EXPECT_LT(std::stoi(Global("n")), 50) << loop;
  }
  // Appending and removing the last element move nothing, and are not charged so.
  EXPECT_TRUE(Run("local t = {} for i = 1, 200000 do table.insert(t, i) end for i = 1, 200000 do table.remove(t) end"));
  // A call that is not the library's own still fails by its name.
  EXPECT_FALSE(Run("string.rep()"));
  EXPECT_NE(s_sunk.back().find("bad argument #1 to 'rep'"), std::string::npos) << s_sunk.back();
}

// The matcher ran between two instructions: a pattern that backtracks over a long
// subject froze the program for hours. Its steps are charged as it goes.
TEST_F(LimitsTest, BacktrackingPatternEndsInEveryKindOfRun) {
  const std::string subject = "local s = string.rep('a', 1e4) ";
  const char* const calls[] = {
      "string.find(s, '.-.-.-b')",
      "string.match(s, '.-.-.-b')",
      "for w in string.gmatch(s, '.-.-.-b') do end",
      "for w in string.gfind(s, '.-.-.-b') do end",
      "string.gsub(s, '.-.-.-b', '')",
      "string.gsub(s, 'a*a*a*b', function() end)",
  };
  struct RUN {
    RunKind kind;
    const char* call;
  };
  std::vector<RUN> runs;
  for (const char* call : calls) runs.push_back({AS_CHUNK, call});
  for (RunKind kind : {AS_HANDLER, AS_FUNCTION, AS_ADDON}) runs.push_back({kind, calls[0]});
  for (const RUN& run : runs) {
    s_sunk.clear();
    RunAs(run.kind, subject + run.call);
    ASSERT_EQ(s_sunk.size(), 1u) << kWhere[run.kind] << " " << run.call;
    EXPECT_NE(s_sunk[0].find("script ran too long"), std::string::npos) << s_sunk[0];
    EXPECT_NE(s_sunk[0].find(kWhere[run.kind]), std::string::npos) << s_sunk[0];
    EXPECT_TRUE(Run("after = 1 for i = 1, 100000 do after = after + 1 end"));
  }
}

// Simple patterns over a megabyte stay far inside the limit.
TEST_F(LimitsTest, SimplePatternsOverALargeSubjectRun) {
  EXPECT_TRUE(
      Run("local s = string.rep('ab c', 262144) "
          "a = string.find(s, 'z') "
          "local _ _, b = string.gsub(s, 'c', 'd') "
          "c = 0 for w in string.gmatch(s, '%a+') do c = c + 1 end "
          "d = #string.match(s, '^([abc ]*)$') "
          "_, e = string.gsub(s, '(%a)(%a)', '%2%1')"));
  EXPECT_TRUE(s_sunk.empty()) << s_sunk[0];
  EXPECT_EQ(Global("a"), "nil");
  EXPECT_EQ(Global("b"), "262144");
  EXPECT_EQ(Global("c"), "262145");  // "ab", then "cab" each time
  EXPECT_EQ(Global("d"), "1048576");
  EXPECT_EQ(Global("e"), "262144");
}

// SIGTERM asks the window to close: a script running then ends at once, however
// long it would run, so that the program can.
TEST_F(LimitsTest, AScriptEndsWhileTheProgramIsAskedToClose) {
  FrameScript_SetInstructionLimit(0);
  OsInputRequestClose(0);
  EXPECT_FALSE(Run("while true do end"));
  ASSERT_EQ(s_sunk.size(), 1u);
  EXPECT_NE(s_sunk[0].find("script stopped: the program is closing"), std::string::npos) << s_sunk[0];
  // The window hears the request; scripts run again.
  int32_t kind = 0, a = 0, b = 0, c = 0;
  uint32_t time = 0;
  ASSERT_TRUE(OsInputGetEvent(&kind, &a, &b, &c, &time));
  EXPECT_EQ(kind, OS_INPUT_CLOSE);
  EXPECT_TRUE(Run("x = 0 for i = 1, 100000 do x = x + 1 end"));
}

int s_ready = -1;

// Tells the parent that the script runs.
int Ready(lua_State* L) {
  char byte = 1;
  if (write(s_ready, &byte, 1) != 1) _exit(4);
  return 0;
}

void RequestClose(int) { OsInputRequestClose(0); }

// The status of the child after SIGTERM, -1 when it had not ended after a generous
// while (it is killed then).
int StatusAfterTerm(const char* body) {
  int fds[2];
  if (pipe(fds) != 0) return -2;
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    s_ready = fds[1];
    // As the window's input does.
    struct sigaction action = {};
    action.sa_handler = RequestClose;
    sigaction(SIGTERM, &action, nullptr);
    FrameScript_SetInstructionLimit(0);
    FrameScript_RegisterFunction("Ready", Ready);
    FrameScript_ExecuteText(body, "Endless.lua");
    bool closing = s_sunk.size() == 1 && s_sunk[0].find("the program is closing") != std::string::npos;
    _exit(closing ? 0 : 3);
  }
  close(fds[1]);
  char byte = 0;
  bool ready = read(fds[0], &byte, 1) == 1;
  close(fds[0]);
  if (ready) kill(child, SIGTERM);
  int status = 0;
  // A guard against a hang only: two minutes.
  for (int waited = 0; waited < 12000; ++waited) {
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
    usleep(10000);
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return -1;
}

// A script that runs when SIGTERM comes ends, whatever it was doing, so that the
// program can.
TEST_F(LimitsTest, SigtermEndsAScriptThatWouldRunForHours) {
#if defined(__SANITIZE_THREAD__)
  // The race detector holds a signal until the thread next enters the C library,
  // which a script's loop never does: the handler would not run before the kill.
  GTEST_SKIP() << "the race detector delays signal handlers past a loop of pure code";
#endif
  const char* const bodies[] = {
      "Ready() while true do end",
      "Ready() string.find(string.rep('a', 1e4), '.-.-.-b')",
      "Ready() string.gsub(string.rep('a', 1e4), '.-.-.-b', '')",
  };
  for (const char* body : bodies) EXPECT_EQ(StatusAfterTerm(body), 0) << body;
}

TEST_F(LimitsTest, ErrorsReachTheSinkWithoutAnInterfaceHandler) {
  // A fresh interpreter with no `_ERRORMESSAGE`; the fixture's methods come along.
  FrameScript_UnregisterObjectMethods(&TestObject::s_methods);
  FrameScript_Reset();
  FrameScript_RegisterObjectMethods(nullptr, 0, &TestObject::s_methods);
  EXPECT_EQ(FrameScript_ExecuteText("error('plain')", "Plain.lua"), 0);
  EXPECT_EQ(FrameScript_ExecuteText("x = = 1", "Broken.lua"), 0);
  ASSERT_EQ(s_sunk.size(), 2u);
  EXPECT_NE(s_sunk[0].find("Plain.lua\"]:1: plain"), std::string::npos) << s_sunk[0];
  EXPECT_NE(s_sunk[1].find("Broken.lua"), std::string::npos);
}

}  // namespace
