// The saved variables: registered globals go to the account's file at unload and
// come back, equal, when the file is run at the next load.
#include "ClientServices/ClientServices.h"
#include "FrameScript.h"
#include "GameUIHubInstall.h"
#include "GameUIScriptTable.h"
#include "GameUITestSupport.h"
#include "SOption.h"
#include "SavedVariables.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

namespace {

const char kFile[] = "Account/Tester/SavedVariables.lua";

class SavedVariablesTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    SavedVariablesClear();
    ClientServices_SetAccountName("Tester");
  }
  void TearDown() override {
    SavedVariablesClear();
    ClientServices_ClearAccountName();
    UiTest::TearDown();
  }
  // Writes the registered globals, forgets them and runs the file again.
  void RoundTrip(const std::vector<const char*>& names) {
    WriteSavedVariables();
    for (const char* name : names) FrameScript_ClearGlobal(name);
    LoadSavedVariables();
  }
};

TEST_F(SavedVariablesTest, EachNameIsWrittenOnceInRegistrationOrderAndNilIsLeftOut) {
  for (const char* name : {"Foo", "Foo", "foo", "Missing"}) SavedVariablesRegister(name);
  ASSERT_TRUE(Run("Foo = 3 foo = 'x'"));
  WriteSavedVariables();
  EXPECT_EQ(ReadSettingsFile(kFile), "\nFoo = 3\nfoo = \"x\"\n");
  SavedVariablesClear();
  WriteSavedVariables();
  EXPECT_EQ(ReadSettingsFile(kFile), "\n");
}

TEST_F(SavedVariablesTest, TablesAreWrittenOneEntryALineIndentedByDepth) {
  SavedVariablesRegister("Foo");
  ASSERT_TRUE(Run("Foo = {'ab', {3}}"));
  WriteSavedVariables();
  EXPECT_EQ(ReadSettingsFile(kFile), "\nFoo = {\n\t[1] = \"ab\",\n\t[2] = {\n\t\t[1] = 3,\n\t},\n}\n");
}

// Every value comes back as it was: numbers exact, booleans, strings whole with
// every byte, nested tables and tables as keys; what cannot be written is nil.
TEST_F(SavedVariablesTest, ValuesComeBackEqual) {
  const struct {
    const char* value;
    const char* check;
  } kCases[] = {
      {"1234567", "V == 1234567"},
      {"0.1", "V == 0.1"},
      {"1/3", "V == 1/3"},
      {"-2^60 - 1", "V == -2^60 - 1"},
      {"1/0", "V == 1/0"},
      {"-1/0", "V == -1/0"},
      {"0/0", "V ~= V"},
      {"true", "V == true"},
      {"false", "V == false"},
      {"'q\"b\\\\l\\nz\\0c\\r9\\0001'", "V == 'q\"b\\\\l\\nz\\0c\\r9\\0001'"},
      {"string.rep('abcdefghij', 200)", "V == string.rep('abcdefghij', 200)"},
      {"{a = {b = {c = 'deep'}}, [2] = false}", "V.a.b.c == 'deep' and V[2] == false"},
      {"{[{7}] = 'k'}", "type(next(V)) == 'table' and next(V)[1] == 7 and V[next(V)] == 'k'"},
      {"function() end", "V == nil"},
  };
  SavedVariablesRegister("V");
  // Also with the formatter in the positional mode the program runs it in.
  for (int32_t positional : {0, 1}) {
    SOptionSetValue(SOPTION_POSITIONAL_FORMAT, &positional, sizeof(positional));
    for (const auto& c : kCases) {
      ASSERT_TRUE(Run(std::string("V = ") + c.value)) << c.value;
      RoundTrip({"V"});
      EXPECT_TRUE(Run(std::string("ok = ") + c.check)) << c.value;
      EXPECT_EQ(Global("ok"), "true") << positional << " " << c.value << "\n" << ReadSettingsFile(kFile);
      EXPECT_EQ(Errors(), "") << c.value;
    }
  }
  int32_t off = 0;
  SOptionSetValue(SOPTION_POSITIONAL_FORMAT, &off, sizeof(off));
}

// An entry whose key cannot be written (a boolean) and a name that cannot stand
// before "=" leave out only themselves: the rest of the file loads, a table that
// holds itself (as key and as value) included.
TEST_F(SavedVariablesTest, WhatCannotBeWrittenIsSkippedAndTheRestLoads) {
  for (const char* name : {"Bad name", "end", "T", "N"}) SavedVariablesRegister(name);
  ASSERT_TRUE(Run("T = {[true] = 1, [false] = 2, k = 3} T[T] = 4 T.self = T N = 5"));
  FrameScript_SetGlobalInt("Bad name", 6);
  FrameScript_SetGlobalInt("end", 7);
  RoundTrip({"T", "N"});
  ASSERT_TRUE(
      Run("n = 0 for _ in pairs(T) do n = n + 1 end "
          "ok = T.k == 3 and T.self == T and T[T] == 4 and N == 5 and n == 3"));
  EXPECT_EQ(Global("ok"), "true") << ReadSettingsFile(kFile);
  EXPECT_EQ(Errors(), "");
}

// A table reached twice is written once and named after: `t = {t, t}` over many
// levels made the file double per level. Sharing within a variable and across
// variables comes back as it was, a cycle too.
TEST_F(SavedVariablesTest, ATableReachedTwiceIsWrittenOnceAndComesBackShared) {
  for (const char* name : {"V", "W", "C"}) SavedVariablesRegister(name);
  for (int levels : {16, 40}) {
    ASSERT_TRUE(Run("local t = {} for i = 1, " + std::to_string(levels) +
                    " do t = {t, t} end V = t W = {t[1], x = t} "
                    "local a = {} local b = {a = a} a.b = b C = {a, b, a}"));
    RoundTrip({"V", "W", "C"});
    // Before the deeper case, which would write until the disk is full.
    ASSERT_LT(ReadSettingsFile(kFile).size(), 200u * levels) << levels;
    ASSERT_TRUE(
        Run("local t = V ok = true for i = 2, " + std::to_string(levels) +
            " do ok = ok and t[1] == t[2] t = t[1] end "
            "ok = ok and type(t[1]) == 'table' and W[1] == V[1] and W.x == V and C[1] == C[3] and C[1].b == C[2] "
            "and C[2].a == C[1]"));
    EXPECT_EQ(Global("ok"), "true") << levels;
    EXPECT_EQ(Errors(), "");
  }
}

// The reader parses only so many nested constructors: a variable nesting deeper
// than the limit is not saved, with an error naming it, where it was cut silently;
// the rest of the file loads. At the limit it comes back whole.
TEST_F(SavedVariablesTest, AVariableNestedTooDeepForTheReaderIsRefusedByName) {
  for (const char* name : {"V", "N"}) SavedVariablesRegister(name);
  for (int levels : {150, 151, 440}) {
    Errors();
    ASSERT_TRUE(Run("local t = {} for i = 2, " + std::to_string(levels) + " do t = {t} end V = t N = 1"));
    RoundTrip({"V", "N"});
    bool refused = levels > 150;
    EXPECT_EQ(Errors().find("V is not saved: its tables nest deeper than 150 levels") != std::string::npos, refused)
        << levels << Errors();
    ASSERT_TRUE(Run("local t = V kept = 0 while type(t) == 'table' do kept = kept + 1 t = t[1] end"));
    EXPECT_EQ(Global("kept"), refused ? "0" : "150") << levels;
    EXPECT_EQ(Global("N"), "1");
  }
}

// A reference back into a table being written was nil (`HCycle.self = HCycle`):
// entries naming an open constructor are assigned after it, also inside nested
// tables, as keys, across variables and within such an assignment's own value.
TEST_F(SavedVariablesTest, CyclesComeBackAsTheyWere) {
  for (const char* name : {"HCycle", "X", "K", "A", "B", "D", "E"}) SavedVariablesRegister(name);
  ASSERT_TRUE(
      Run("HCycle = {n = 1} HCycle.self = HCycle "
          "X = {inner = {deeper = {}}} X.inner.deeper.back = X X.inner.up = X "
          "K = {} K[K] = K "
          "A = {} B = {a = A} A.b = B "
          "D = {} D[D] = {up = D} "
          "E = {}"));
  RoundTrip({"HCycle", "X", "K", "A", "B", "D", "E"});
  ASSERT_TRUE(
      Run("ok = HCycle.self == HCycle and HCycle.n == 1 and X.inner.deeper.back == X and X.inner.up == X "
          "and K[K] == K and A.b == B and B.a == A and D[D].up == D and next(E) == nil"));
  EXPECT_EQ(Global("ok"), "true") << ReadSettingsFile(kFile);
  EXPECT_EQ(Errors(), "");
}

// The file runs in globals of its own: one that clears the libraries or sets a name
// nobody registered leaves the interface's globals alone.
TEST_F(SavedVariablesTest, TheFileReachesOnlyTheRegisteredNames) {
  SavedVariablesRegister("V");
  ASSERT_TRUE(Run("Other = 1"));
  WriteSettingsFile(kFile, "string = nil math = nil Other = 2 V = {n = 3}\n");
  LoadSavedVariables();
  ASSERT_TRUE(Run("ok = string.rep('a', 2) == 'aa' and math.floor(1.5) == 1 and Other == 1 and V.n == 3"));
  EXPECT_EQ(Global("ok"), "true");
  EXPECT_EQ(Errors(), "");
}

// A file in the shapes written before (the older one-line entries, the shared list,
// an empty table) still reads back.
TEST_F(SavedVariablesTest, AFileWrittenBeforeStillLoads) {
  for (const char* name : {"Foo", "V", "E"}) SavedVariablesRegister(name);
  WriteSettingsFile(kFile,
                    "\nFoo = {\n\t[1] = \"ab\",\n\t[\"x\"] = 2.5,\n}\nlocal SavedShared = {}\n"
                    "SavedShared[1] = {\n\t[1] = 7,\n}\nV = {\n\t[\"a\"] = SavedShared[1],\n"
                    "\t[\"b\"] = SavedShared[1],\n}\nE = {\n}\n");
  LoadSavedVariables();
  ASSERT_TRUE(Run("ok = Foo[1] == 'ab' and Foo.x == 2.5 and V.a == V.b and V.a[1] == 7 and next(E) == nil"));
  EXPECT_EQ(Global("ok"), "true");
  EXPECT_EQ(Errors(), "");
}

// A write killed at any byte (the file size limit ends the child there) leaves the
// variables saved before, whole; one that finishes leaves the new ones.
TEST_F(SavedVariablesTest, AWriteKilledAnywhereKeepsTheOldFileWhole) {
  SavedVariablesRegister("V");
  ASSERT_TRUE(Run("V = {old = string.rep('o', 300000), n = 1}"));
  WriteSavedVariables();
  const std::string before = ReadSettingsFile(kFile);
  ASSERT_TRUE(Run("V = {new = string.rep('n', 2000000), n = 2}"));
  for (rlim_t cut : {rlim_t(0), rlim_t(1), rlim_t(4096), rlim_t(1u << 20), rlim_t(4u << 20)}) {
    pid_t child = fork();
    if (child == 0) {
      rlimit none{0, 0};
      setrlimit(RLIMIT_CORE, &none);
      rlimit limit{cut, cut};
      setrlimit(RLIMIT_FSIZE, &limit);
      signal(SIGXFSZ, SIG_DFL);
      WriteSavedVariables();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(finished || (WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)) << cut << " " << status;
    const std::string now = ReadSettingsFile(kFile);
    if (finished) {
      EXPECT_EQ(cut, rlim_t(4u << 20));
      EXPECT_NE(now.find("[\"n\"] = 2"), std::string::npos);
    } else {
      EXPECT_TRUE(now == before) << cut << ": " << now.size() << " bytes";
    }
    ASSERT_TRUE(Run("V = nil"));
    LoadSavedVariables();
    ASSERT_TRUE(Run(finished ? "ok = #V.new == 2000000 and V.n == 2" : "ok = #V.old == 300000 and V.n == 1"));
    EXPECT_EQ(Global("ok"), "true") << cut;
    ASSERT_TRUE(Run("V = {new = string.rep('n', 2000000), n = 2}"));
  }
  EXPECT_EQ(Errors(), "");
}

// The bytes of variables the kill test saves: 4 MB in the suite, KEL_SAVE_KILL_MB
// megabytes when set (a manual run takes 40).
size_t KillTestBytes() {
  const char* mb = std::getenv("KEL_SAVE_KILL_MB");
  long n = mb ? std::strtol(mb, nullptr, 10) : 0;
  return size_t(n > 0 && n <= 60 ? n : 4) << 20;
}

// The file's inode and size, or zeros.
std::pair<ino_t, off_t> FileState(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? std::make_pair(st.st_ino, st.st_size) : std::make_pair(ino_t(0), off_t(0));
}

// The bytes the process has written so far, whatever files it wrote them to; -1
// when the kernel does not tell.
long long WrittenBytes(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof(path), "/proc/%d/io", int(pid));
  FILE* io = std::fopen(path, "r");
  if (!io) return -1;
  long long written = -1;
  char line[128];
  while (std::fgets(line, sizeof(line), io))
    if (std::sscanf(line, "wchar: %lld", &written) == 1) break;
  std::fclose(io);
  return written;
}

// A client killed at 20 random moments inside a save: a child writing the variables
// is sent SIGKILL once it has written a chosen number of bytes, or, for a number
// past the file's end, once it has written them all and the file at the path is
// another (renamed over, or rewritten in place), unless it ends first. Each time
// the next load finds the variables of the last whole save or the new ones, whole.
TEST_F(SavedVariablesTest, AKillAtRandomMomentsInsideASaveLeavesTheOldOrTheNewVariables) {
  SavedVariablesRegister("V");
  const size_t bytes = KillTestBytes();
  const size_t pieces = 1000;
  ASSERT_TRUE(Run("PIECES, PIECE = " + std::to_string(pieces) + ", " + std::to_string(bytes / pieces) +
                  " function Piece(n, i) return string.rep(string.char(97 + (n + i) % 26), PIECE) end "
                  "function Fill(n) V = {n = n} for i = 1, PIECES do V[i] = Piece(n, i) end end "
                  "function Whole(n) if type(V) ~= 'table' or V.n ~= n or #V ~= PIECES then return false end "
                  "for i = 1, PIECES do if V[i] ~= Piece(n, i) then return false end end return true end"));
  ASSERT_TRUE(Run("Fill(0)"));
  WriteSavedVariables();
  const std::string file = ConsoleTestPrefPath() + "/KTF/" + kFile;
  const off_t size = FileState(file).second;
  ASSERT_GT(size, off_t(bytes));
  std::mt19937 random(86);
  int saved = 0, cut = 0, renamed = 0;
  for (int k = 1; k <= 20; ++k) {
    ASSERT_TRUE(Run("Fill(" + std::to_string(k) + ")"));
    // One moment in eight falls after the last byte: the rename and what follows it.
    const off_t at = off_t(random() % (uint64_t(size) + uint64_t(size) / 8));
    const std::pair<ino_t, off_t> before = FileState(file);
    pid_t child = fork();
    if (child == 0) {
      rlimit none{0, 0};
      setrlimit(RLIMIT_CORE, &none);
      WriteSavedVariables();
      _exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    // Waits on what the child has done, not on a time: a busy machine only moves the
    // moment.
    while (waitpid(child, &status, WNOHANG) == 0) {
      long long written = WrittenBytes(child);
      bool moment = at < size ? written >= at : written >= size && FileState(file) != before;
      if (written < 0 || moment) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ASSERT_GE(written, 0) << "the kernel does not count the child's writes";
        break;
      }
      usleep(100);
    }
    EXPECT_TRUE((WIFEXITED(status) && WEXITSTATUS(status) == 0) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
        << status;
    ASSERT_TRUE(Run("V = nil"));
    LoadSavedVariables();
    ASSERT_TRUE(Run("old = Whole(" + std::to_string(saved) + ") fresh = Whole(" + std::to_string(k) + ")"));
    const bool fresh = Global("fresh") == "true";
    EXPECT_TRUE(fresh || Global("old") == "true") << "moment " << k << " at byte " << at << " of " << size;
    if (fresh) {
      saved = k;
      ++renamed;
    } else {
      ++cut;
    }
  }
  EXPECT_EQ(Errors(), "");
  std::printf("%zu bytes a save: %d kills found the old variables, %d the new\n", size_t(size), cut, renamed);
}

// The compiler keeps one constant for 0 and -0: a file holding -0 used to read the
// writer's 1/0 as -1/0.
TEST_F(SavedVariablesTest, InfinitiesAndNegativeZeroSurviveInOneFile) {
  SavedVariablesRegister("V");
  ASSERT_TRUE(Run("local z = 0 V = {-z, 1/z, z, -1/z, z/z, {[1/z] = -z}}"));
  RoundTrip({"V"});
  ASSERT_TRUE(
      Run("local z = 0 ok = 1/V[1] == -1/z and V[2] == 1/z and 1/V[3] == 1/z and V[4] == -1/z "
          "and V[5] ~= V[5] and 1/V[6][1/z] == -1/z"));
  EXPECT_EQ(Global("ok"), "true") << ReadSettingsFile(kFile);
  EXPECT_EQ(Errors(), "");
}

// A file past the size the loader takes was skipped and then written over, losing
// every saved value: the writer leaves out the variable that would pass it, and a
// file found larger at load is moved aside.
TEST_F(SavedVariablesTest, TheFileStaysWithinTheLoadLimitAndALargerOneIsKept) {
  for (const char* name : {"A", "B", "C"}) SavedVariablesRegister(name);
  ASSERT_TRUE(Run("A = string.rep('a', 40000000) B = string.rep('b', 40000000) C = 3"));
  RoundTrip({"A", "B", "C"});
  EXPECT_LE(ReadSettingsFile(kFile).size(), 64u << 20);
  ASSERT_TRUE(Run("ok = #A == 40000000 and B == nil and C == 3"));
  EXPECT_EQ(Global("ok"), "true");
  EXPECT_NE(Errors().find("B is not saved"), std::string::npos);

  const std::string large = "\nC = 4\n" + std::string((64u << 20) - 6, ' ');
  WriteSettingsFile(kFile, large);
  ASSERT_TRUE(Run("C = 5"));
  LoadSavedVariables();
  EXPECT_EQ(Global("C"), "5");
  EXPECT_NE(Errors().find("moved to"), std::string::npos);
  WriteSavedVariables();
  EXPECT_EQ(ReadSettingsFile("Account/Tester/SavedVariables.lua.large"), large);
  EXPECT_NE(ReadSettingsFile(kFile).find("C = 5"), std::string::npos);
}

TEST_F(SavedVariablesTest, AnAccountNameThatIsNoFolderNameGivesNoPath) {
  char path[260];
  ASSERT_EQ(GetSavedVariablesPath(path, sizeof(path)), 1);
  EXPECT_STREQ(path, "KTF\\Account\\Tester\\SavedVariables.lua");
  for (const char* account : {"..", "../Other", "a\\b", "a/b", ""}) {
    ClientServices_SetAccountName(account);
    EXPECT_EQ(GetSavedVariablesPath(path, sizeof(path)), 0) << account;
  }
  ClientServices_ClearAccountName();
  EXPECT_EQ(GetSavedVariablesPath(path, sizeof(path)), 0);
}

TEST_F(SavedVariablesTest, AMissingOrBrokenFileAssignsNothing) {
  ASSERT_TRUE(Run("Keep = 1"));
  LoadSavedVariables();
  WriteSettingsFile(kFile, "\nKeep = 2\nKeep = = 3\n");
  LoadSavedVariables();
  EXPECT_EQ(Global("Keep"), "1");
  EXPECT_NE(Errors(), "");
}

// A damaged file was written over by the exit save, losing what the player could
// still mend: one that fails to load is moved to the .bad name (replacing an older
// one) and the save writes a new file beside it; one that loads, or an empty one,
// stays.
TEST_F(SavedVariablesTest, AFileThatFailsToLoadIsMovedAsideWhole) {
  const std::string bad = std::string(kFile) + ".bad";
  struct Case {
    const char* text;
    bool moved;
    const char* saved;  // C in the new file
  } cases[] = {
      {"\nC = 2\nC = = 3\n", true, "5"},
      {"\nC = 2\nerror('damaged')\n", true, "2"},
      {"\nC = 2\n", false, "2"},
      {"", false, "5"},
  };
  SavedVariablesRegister("C");
  for (const Case& c : cases) {
    WriteSettingsFile(bad, "older");
    WriteSettingsFile(kFile, c.text);
    ASSERT_TRUE(Run("C = 5"));
    LoadSavedVariables();
    std::string errors = Errors();
    EXPECT_EQ(errors.find("KTF\\Account\\Tester\\SavedVariables.lua could not be run: moved to "
                          "KTF\\Account\\Tester\\SavedVariables.lua.bad") != std::string::npos,
              c.moved)
        << c.text << errors;
    WriteSavedVariables();
    EXPECT_EQ(ReadSettingsFile(bad), c.moved ? c.text : "older") << c.text;
    FrameScript_ClearGlobal("C");
    LoadSavedVariables();
    EXPECT_EQ(Errors(), "") << c.text;
    EXPECT_EQ(Global("C"), c.saved) << c.text;
  }
}

TEST_F(SavedVariablesTest, ScriptsNameTheirVariablesWithRegisterForSave) {
  GameUIHubInstall();
  GameUIScriptTableRegister();
  EXPECT_FALSE(Run("RegisterForSave()"));
  EXPECT_NE(Errors().find("Usage: RegisterSavedVariable(\"variable\")"), std::string::npos);
  ASSERT_TRUE(Run("RegisterForSave('Counter') Counter = 2"));
  WriteSavedVariables();
  EXPECT_EQ(ReadSettingsFile(kFile), "\nCounter = 2\n");
  GameUIScriptTableUnregister();
}

}  // namespace
