#include "SErrCrash.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Os/OsFile.h"
#include "SErr.h"
#include "SReg.h"
#include "SThread.h"

using testing::AllOf;
using testing::EndsWith;
using testing::ExitedWithCode;
using testing::HasSubstr;
using testing::KilledBySignal;
using testing::Not;
using testing::StartsWith;

namespace {

const char kProgram[] = "/opt/kel/KelTest";
const std::string kStars = std::string(70, '*') + "\n";

std::string ProgramFile() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

void ReportSleep(uint32_t seconds) {
  char text[32];
  int length = snprintf(text, sizeof(text), "slept %u\n", seconds);
  ssize_t ignored = write(STDERR_FILENO, text, static_cast<size_t>(length));
  (void)ignored;
}

struct CrashSetup {
  const char* debugger = nullptr;
  const char* crashMail = nullptr;
  const char* mailer = nullptr;
};

// Runs in a death-test child only: the handlers must never reach the test runner.
// Standard output joins standard error so that the death test sees both.
void StartCrashHandling(const std::string& home, const CrashSetup& setup = CrashSetup()) {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  setenv("HOME", home.c_str(), 1);
  if (setup.debugger) {
    setenv("KELDEBUGGER", setup.debugger, 1);
  } else {
    unsetenv("KELDEBUGGER");
  }
  if (setup.crashMail) {
    setenv("KELCRASHMAIL", setup.crashMail, 1);
  } else {
    unsetenv("KELCRASHMAIL");
  }
  static char arg0[sizeof(kProgram)];
  snprintf(arg0, sizeof(arg0), "%s", kProgram);
  static char* argv[] = {arg0, nullptr};
  OsFileInitialize(argv, false, false);
  SErrSetCrashSleepProc(ReportSleep);
  SErrSetCrashMailerPath(setup.mailer);
  SErrInitialize();
}

// A real segmentation fault: a store to a page that allows no access. (Not to
// null, which the undefined-behaviour sanitizer reports before any fault.)
[[noreturn]] void FaultingStore() {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  int* volatile target = static_cast<int*>(page);
  *target = 1;
  abort();
}

// Each test gets a fresh HOME. Its death-test children (which run the test again
// from the start) find the same one through the environment.
class SErrCrashTest : public testing::Test {
protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (const char* inherited = getenv("SERRCRASHTEST_HOME")) {
      m_home = inherited;
      return;
    }
    std::string pattern = testing::TempDir() + "SErrCrashTest_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    m_home = name.data();
    m_owner = true;
    mkdir((m_home + "/.quillmar").c_str(), 0700);
    setenv("SERRCRASHTEST_HOME", m_home.c_str(), 1);
  }

  void TearDown() override {
    if (!m_owner) return;
    unsetenv("SERRCRASHTEST_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(m_home, ignored);
  }

  std::string PrefDir() const { return m_home + "/.quillmar/KelTest"; }

  // The contents of every crash file left in the per-user directory.
  std::vector<std::string> CrashFiles() const {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(PrefDir(), error)) {
      if (entry.path().filename().string().find("KelTest-") != 0) continue;
      if (entry.path().filename().string().find("-crash.") == std::string::npos) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      files.push_back(text.str());
    }
    return files;
  }

  std::string m_home;
  bool m_owner = false;
};

TEST_F(SErrCrashTest, SegmentationFaultWritesFullReport) {
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home);
        SErrSetCommandLine("-windowed -nosound");
        SErrClearFrameData();
        // A nearly full block starts over before the next text.
        std::string fill(9999, 'x');
        SErrAppendFrameData("%s", fill.c_str());
        SErrAppendFrameData("frame %d", 7);
        FaultingStore();
      },
      KilledBySignal(SIGABRT), "Crash logged to file: .*/KelTest-[0-9]+-crash\\.");
  std::vector<std::string> files = CrashFiles();
  ASSERT_EQ(files.size(), 1u);
  const std::string& report = files[0];
  EXPECT_THAT(report, StartsWith(std::string("App: ") + kProgram + ", pid="));
  EXPECT_THAT(report, HasSubstr("\nCommand Line: -windowed -nosound\nSignal 11 caught\n" + kStars +
                                "Current frame data:\n==>FRAME CLEARED\nframe 7\n" + kStars +
                                "Stack trace: addr2line -f -C -e "));
  // The program's frames name its file, whatever name it was started by, with offsets
  // from its load address: the line resolves as it stands.
  EXPECT_THAT(report, HasSubstr("addr2line -f -C -e " + ProgramFile() + " "));
  EXPECT_THAT(report, testing::ContainsRegex("\naddr2line -f -C -e /[^ ]*libc\\.so[^ ]* [0-9a-f]+"));
  EXPECT_THAT(report, Not(testing::ContainsRegex(" [0-9a-f]{12}")));
  EXPECT_THAT(report, EndsWith("---DONE\n"));
}

TEST_F(SErrCrashTest, FatalReportReachesCrashFileThroughAbort) {
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home);
        SErrDisplayError(BRASK_ERR_ASSERT, "a.cpp", 3, "bad", 0, 1);
      },
      KilledBySignal(SIGABRT), "a\\.cpp:3: bad");
  std::vector<std::string> files = CrashFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_THAT(files[0], StartsWith("ASSERT:\na.cpp:3: bad\n" + kStars + "App: " + kProgram + ", pid="));
  EXPECT_THAT(files[0], HasSubstr("\nCommand Line: \nSignal 6 caught\n" + kStars + "Stack trace: "));
  EXPECT_THAT(files[0], EndsWith("---DONE\n"));
}

TEST_F(SErrCrashTest, InterruptIsNoCrash) {
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home);
        raise(SIGINT);
      },
      KilledBySignal(SIGINT), "");
  // Killed before its teardown: the file made at start stays, empty.
  EXPECT_EQ(CrashFiles(), std::vector<std::string>{""});
}

TEST_F(SErrCrashTest, StartRemovesEmptyCrashFilesOfEndedProcesses) {
  std::filesystem::create_directories(PrefDir());
  // A process id that runs (this one) and one that cannot (above the kernel's limit).
  const std::string alive = PrefDir() + "/KelTest-" + std::to_string(getpid()) + "-crash.aaaaaa";
  const std::string ended = PrefDir() + "/KelTest-2147483646-crash.bbbbbb";
  const std::string report = PrefDir() + "/KelTest-2147483645-crash.cccccc";
  const std::string other = PrefDir() + "/KelTestOther-2147483646-crash.dddddd";
  for (const std::string& path : {alive, ended, other}) std::ofstream(path).flush();
  std::ofstream(report) << "App: KelTest\n";
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home);
        SErrDestroy();
        exit(0);
      },
      ExitedWithCode(0), "");
  EXPECT_TRUE(std::filesystem::exists(alive));
  EXPECT_FALSE(std::filesystem::exists(ended));
  EXPECT_TRUE(std::filesystem::exists(report));
  EXPECT_TRUE(std::filesystem::exists(other));
}

// An id that runs again is no proof the file's process runs: in a fresh process
// namespace a start gets the killed one's id, and another program may hold it.
TEST_F(SErrCrashTest, StartRemovesEmptyCrashFilesOfIdsNowOfAnotherProcess) {
  std::filesystem::create_directories(PrefDir());
  EXPECT_EXIT(
      {
        pid_t other = fork();
        if (other == 0) {
          prctl(PR_SET_NAME, "KelOtherProgram");
          pause();
          _exit(0);
        }
        // Waits for the renaming, which the check reads.
        for (std::string comm; comm != "KelOtherProgram\n";) {
          std::ifstream in("/proc/" + std::to_string(other) + "/comm");
          comm.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
          sched_yield();
        }
        const std::string byOther = PrefDir() + "/KelTest-" + std::to_string(other) + "-crash.eeeeee";
        const std::string own = PrefDir() + "/KelTest-" + std::to_string(getpid()) + "-crash.ffffff";
        for (const std::string& path : {byOther, own}) std::ofstream(path).flush();
        StartCrashHandling(m_home);
        bool removed = !std::filesystem::exists(own) && !std::filesystem::exists(byOther);
        SErrDestroy();
        kill(other, SIGKILL);
        waitpid(other, nullptr, 0);
        exit(removed ? 0 : 1);
      },
      ExitedWithCode(0), "");
}

TEST_F(SErrCrashTest, CleanRunLeavesNoCrashFile) {
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home);
        SErrDestroy();
        exit(0);
      },
      ExitedWithCode(0), "");
  EXPECT_TRUE(std::filesystem::is_directory(PrefDir()));
  EXPECT_TRUE(CrashFiles().empty());
}

TEST_F(SErrCrashTest, CrashAfterDestroyOnlyWaitsAndAborts) {
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home);
        SErrDestroy();
        raise(SIGSEGV);
      },
      KilledBySignal(SIGABRT), AllOf(HasSubstr("slept 120\n"), Not(HasSubstr("Crash logged"))));
  EXPECT_TRUE(CrashFiles().empty());
}

TEST_F(SErrCrashTest, CrashFileWithTextStaysAfterDestroy) {
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home);
        // Still in the stream's buffer when the log is closed: it counts as written.
        fputs("note\n", SErrGetCrashLog());
        SErrDestroy();
        exit(SErrGetCrashLog() == nullptr ? 0 : 1);
      },
      ExitedWithCode(0), "");
  std::vector<std::string> files = CrashFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], "note\n");
}

int32_t FirstCallback(int32_t signal, const char* stack, const char* file, int32_t line, const char* text) {
  fprintf(stderr, "first sig=%d file=%s line=%d text=[%s] stack=%.18s\n", signal, file, line, text, stack);
  return 1;
}

int32_t StoppingCallback(int32_t, const char*, const char*, int32_t, const char*) {
  fprintf(stderr, "stopping\n");
  return 0;
}

int32_t LastCallback(int32_t, const char*, const char*, int32_t, const char*) {
  fprintf(stderr, "last\n");
  return 1;
}

TEST_F(SErrCrashTest, CallbacksRunNewestFirstAndZeroStopsThemAndTheDebugger) {
  CrashSetup setup;
  setup.debugger = "dbg";
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home, setup);
        SErrRegisterHandler(LastCallback);
        SErrRegisterHandler(StoppingCallback);
        SErrRegisterHandler(FirstCallback);
        raise(SIGSEGV);
      },
      KilledBySignal(SIGABRT),
      AllOf(HasSubstr("first sig=11 file=?? line=0 text=[] stack=addr2line -f -C -e\nstopping\n"),
            Not(HasSubstr("last")), Not(HasSubstr("Executing debugger")), Not(HasSubstr("slept"))));
  std::vector<std::string> files = CrashFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_THAT(files[0], EndsWith("---DONE\n"));
}

int32_t AbortingCallback(int32_t, const char*, const char*, int32_t, const char*) { abort(); }

// A callback that aborts (a heap it finds corrupted) is a second fault: no second report.
TEST_F(SErrCrashTest, AbortInsideTheReportIsASecondFault) {
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home);
        SErrRegisterHandler(AbortingCallback);
        raise(SIGSEGV);
      },
      KilledBySignal(SIGABRT), HasSubstr("slept 120\n"));
  std::vector<std::string> files = CrashFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_THAT(files[0], HasSubstr("Signal 11 caught\n"));
  EXPECT_THAT(files[0], Not(HasSubstr("Signal 6 caught")));
}

TEST_F(SErrCrashTest, PauseWaitsAndLeavesReportOpen) {
  CrashSetup setup;
  setup.debugger = "PaUsE";
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home, setup);
        raise(SIGSEGV);
      },
      KilledBySignal(SIGABRT),
      testing::ContainsRegex("App paused on error, parent pid=[0-9]+, current pid=[0-9]+slept 120\n"
                             "Crash logged to file"));
  std::vector<std::string> files = CrashFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_THAT(files[0], HasSubstr("Signal 11 caught\n"));
  EXPECT_THAT(files[0], Not(HasSubstr("---DONE")));
}

TEST_F(SErrCrashTest, DebuggerCommandIsPrintedAndRecordedNotRun) {
  CrashSetup setup;
  setup.debugger = "dbg --attach";
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home, setup);
        raise(SIGSEGV);
      },
      KilledBySignal(SIGABRT),
      testing::ContainsRegex("Executing debugger: dbg --attach /opt/kel/KelTest [0-9]+ &\n"
                             "Parent PID was [0-9]+\nslept 120\n"));
  std::vector<std::string> files = CrashFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_THAT(files[0], HasSubstr(std::string("Executing debugger: dbg --attach ") + kProgram + " "));
  EXPECT_THAT(files[0], testing::ContainsRegex(" &\nParent PID was [0-9]+\n\n---DONE\n$"));
}

// The mailer gets the program's file name and KELCRASHMAIL as two arguments,
// untouched by any shell, and the crash log on its standard input.
TEST_F(SErrCrashTest, MailerGetsArgumentVectorAndReport) {
  CrashSetup setup;
  setup.crashMail = "a b;echo injected $(id)";
  setup.mailer = KEL_MAIL_PROBE_PATH;
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home, setup);
        fputs("report line\n", SErrGetCrashLog());
        SErrDestroy();
        exit(0);
      },
      ExitedWithCode(0),
      AllOf(HasSubstr(std::string("Running: ") + KEL_MAIL_PROBE_PATH + " KelTest a b;echo injected $(id)\n"),
            HasSubstr("mailer argc=3\nmailer arg1=[KelTest]\nmailer arg2=[a b;echo injected $(id)]\n"
                      "report line\nmailer end\n"),
            Not(HasSubstr("injected uid"))));
  EXPECT_TRUE(CrashFiles().empty());
}

TEST_F(SErrCrashTest, CrashWithMailerWaitsForIt) {
  CrashSetup setup;
  setup.crashMail = "x";
  setup.mailer = KEL_MAIL_PROBE_PATH;
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home, setup);
        raise(SIGSEGV);
      },
      KilledBySignal(SIGABRT), AllOf(HasSubstr("slept 20\n"), Not(HasSubstr("Crash logged to file"))));
  EXPECT_TRUE(CrashFiles().empty());
}

TEST_F(SErrCrashTest, BrokenPipeIsIgnoredAndSaidOnce) {
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home);
        raise(SIGPIPE);
        raise(SIGPIPE);
        fprintf(stderr, "continued\n");
        exit(0);
      },
      ExitedWithCode(0),
      AllOf(HasSubstr("Broken pipe handler called, ignoring\ncontinued\n"), Not(HasSubstr("ignoring\nBroken pipe"))));
}

// A mailer that cannot be started, or has ended before the crash, loses no report:
// it goes to the crash file, with one line saying why and no write to a dead pipe.
TEST_F(SErrCrashTest, ReportWithoutMailerStaysInTheCrashFile) {
  // Death-test children run the test body again up to their statement, so the
  // checks of the files come after both.
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home, CrashSetup{nullptr, "x", "/nonexistent/crashmail"});
        raise(SIGSEGV);
      },
      KilledBySignal(SIGABRT), Not(HasSubstr("Broken pipe")));
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home, CrashSetup{nullptr, "x", "/bin/true"});
        sleep(1);  // the mailer has ended by now
        raise(SIGSEGV);
      },
      KilledBySignal(SIGABRT), Not(HasSubstr("Broken pipe")));
  std::vector<std::string> files = CrashFiles();
  EXPECT_EQ(files.size(), 2u);
  for (const std::string& file : files) {
    EXPECT_THAT(file, HasSubstr("Signal 11 caught"));
    EXPECT_THAT(file, HasSubstr("---DONE"));
  }
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home, CrashSetup{nullptr, "x", "/nonexistent/crashmail"});
        exit(0);
      },
      ExitedWithCode(0),
      "crash mailer /nonexistent/crashmail could not be started \\(No such file or directory\\): "
      "crash reports are written to a file\n$");
}

// An exit that skips the teardown (a lost X server ends the program through
// exit) removes the empty crash file and keeps one with text.
TEST_F(SErrCrashTest, ExitWithoutTeardownLeavesNoEmptyCrashFile) {
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home);
        exit(1);
      },
      ExitedWithCode(1), "");
  EXPECT_TRUE(CrashFiles().empty());
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home);
        fputs("note\n", SErrGetCrashLog());
        exit(1);
      },
      ExitedWithCode(1), "");
  EXPECT_EQ(CrashFiles(), std::vector<std::string>{"note\n"});
}

TEST_F(SErrCrashTest, AppNameStartsGeneric) {
  EXPECT_EXIT(
      {
        fprintf(stderr, "[%s]\n", SErrGetAppName());
        exit(0);
      },
      ExitedWithCode(0), "\\[GenericQuillmarApp\\]");
}

TEST(SErrCrash, CommandLineIsCutTo4095Characters) {
  std::string text(5000, 'c');
  SErrSetCommandLine(text.c_str());
  EXPECT_EQ(std::string(SErrGetCommandLine()), std::string(4095, 'c'));
  SErrSetCommandLine("");
}

TEST_F(SErrCrashTest, HandleLeakReportFollowsRegistrySwitch) {
  EXPECT_EXIT(
      {
        setenv("HOME", m_home.c_str(), 1);
        SRegSaveValue("Internal", "Debug Memory", 0, 1);
        SErrReportHandleLeak("HSLOG");
        SErrReportHandleLeakEx("HSFILE", "Data\\x.vek");
        SErrReportHandleLeakEx("HSARCHIVE", "");
        exit(0);
      },
      ExitedWithCode(0),
      HasSubstr("Brask Error : handle never released -- HSLOG\n"
                "Brask Error : handle never released -- HSFILE (Data\\x.vek)\n"
                "Brask Error : handle never released -- HSARCHIVE\n"));
}

TEST_F(SErrCrashTest, HandleLeakSwitchIsReadOnce) {
  EXPECT_EXIT(
      {
        setenv("HOME", m_home.c_str(), 1);
        SErrReportHandleLeak("HSLOG");
        SRegSaveValue("Internal", "Debug Memory", 0, 1);
        SErrReportHandleLeak("HSFILE");
        fprintf(stderr, "end\n");
        exit(0);
      },
      ExitedWithCode(0), AllOf(HasSubstr("end"), Not(HasSubstr("never released"))));
}

TEST(SErrCrash, FrameDataCountsAndCuts) {
  std::thread([] { EXPECT_EQ(SErrAppendFrameData("no block"), 0u); }).join();
  SErrClearFrameData();
  EXPECT_EQ(SErrAppendFrameData("ab%d", 12), 4u);
  std::string fill(9990 - 4, 'x');
  EXPECT_EQ(SErrAppendFrameData("%s", fill.c_str()), 9986u);
  // 10 characters of room: 9 fit before the terminator.
  EXPECT_EQ(SErrAppendFrameData("0123456789ABC"), 9u);
  // The block is full now: it starts over and takes the whole text.
  EXPECT_EQ(SErrAppendFrameData("next"), 4u);
  SErrClearFrameData();
}

TEST(SErrCrash, CollectStackOfOwnThreadIsBounded) {
  char buffer[4096];
  ASSERT_EQ(SErrCollectStack(SGetCurrentThreadId(), buffer, sizeof(buffer)), 1);
  std::string text = buffer;
  EXPECT_THAT(text, StartsWith("Stack:\naddr2line -f -C -e " + ProgramFile() + " "));
  EXPECT_THAT(text, testing::MatchesRegex("Stack:\n(addr2line -f -C -e [^ ]+( [0-9a-f]+)+\n)+"));

  char small[10];
  ASSERT_EQ(SErrCollectStack(SGetCurrentThreadId(), small, sizeof(small)), 1);
  EXPECT_STREQ(small, "Stack:\nad");
}

TEST(SErrCrash, CollectStackOfUnknownThreadFails) {
  char buffer[256] = "";
  // The parent process is never one of our threads, so the request cannot be sent.
  testing::internal::CaptureStderr();
  EXPECT_EQ(SErrCollectStack(static_cast<uint32_t>(getppid()), buffer, sizeof(buffer)), 0);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), StartsWith("kill: "));
}

bool HasEnding(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::atomic<uint32_t> s_waiterId;

uint32_t WaitingThread(void* param) {
  s_waiterId.store(SGetCurrentThreadId());
  static_cast<SEvent*>(param)->Wait(SYNC_INFINITE);
  return 0;
}

TEST_F(SErrCrashTest, DumpAllStacksAsksEachThread) {
  EXPECT_EXIT(
      {
        StartCrashHandling(m_home);
        // Never destroyed: the waiter may still be leaving Wait when the process exits.
        static SEvent& release = *new SEvent(1, 0);
        SCreateThread(WaitingThread, &release, nullptr, "Waiter");
        while (!s_waiterId.load()) usleep(1000);
        static char dump[32768];
        SThreadDumpAllStacks(dump, sizeof(dump));
        release.Set();
        std::string text = dump;
        std::string head = "Process " + std::to_string(s_waiterId.load()) + "\n\nStack:\naddr2line -f -C -e ";
        bool good = text.compare(0, head.size(), head) == 0 && HasEnding(text, "\n\n" + std::string(38, '=') + "\n") &&
                    text.find("Process ", 1) == std::string::npos;
        fprintf(stderr, good ? "dump ok\n" : "dump bad [%s]\n", dump);
        exit(0);
      },
      ExitedWithCode(0), AllOf(HasSubstr("collect_stack_signal, pid="), HasSubstr("dump ok\n")));
}

}  // namespace
