#include "SErrCrash.h"

#include <dirent.h>
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "BTPLList.h"
#include "Os/OsFile.h"
#include "SErr.h"
#include "SErrCrashInternal.h"
#include "SInterlocked.h"
#include "SMem.h"
#include "SStr.h"
#include "SThreadId.h"

#ifndef KEL_CRASH_MAILER
#define KEL_CRASH_MAILER "/usr/local/libexec/quillmar/crashmail"
#endif

namespace {

struct HANDLER : TSLinkedNode<HANDLER> {
  SERRCRASHHANDLER callback;
};

// The terminal's interrupt is the user's request to quit, not a crash: the input
// layer takes it and the program ends the normal way.
const int kCrashSignals[] = {SIGABRT, SIGSEGV, SIGILL, SIGFPE, SIGBUS, SIGTRAP};

const char kStars[] = "**********************************************************************\n";
constexpr uint32_t kPathChars = 4096;
constexpr uint32_t kEnvChars = 256;

// Guarded by the error lock.
// Never destroyed: a crash during static teardown still walks it, and records left by
// a program that exits without the base library's teardown stay reachable.
TSList<HANDLER>& s_handlers = *new TSList<HANDLER>;

char s_commandLine[kPathChars];
char s_debugger[kEnvChars];
char s_crashMail[kEnvChars];
char s_crashFilePath[kPathChars];

// The report is written from the signal handler, which may have interrupted malloc
// holding its lock: the stream gets its buffer when it is opened, never on the first
// write. One stream at a time uses it.
char s_logBuffer[BUFSIZ];
void GiveLogBuffer(FILE* stream) { setvbuf(stream, s_logBuffer, _IOFBF, sizeof(s_logBuffer)); }
char s_mailerOverride[kPathChars];
FILE* s_log;  // the crash log this module opened, kept for SErrDestroy after a detach
pid_t s_mailerPid;
// Set by the child reaper once the mailer has ended: its pipe has no reader then.
volatile sig_atomic_t s_mailerGone;
volatile sig_atomic_t s_brokenPipeShown;
uint32_t s_parentId;
volatile int32_t s_debuggerStarts;
std::atomic<SERRSLEEPPROC> s_sleepProc;

void CrashSleep(uint32_t seconds) {
  if (SERRSLEEPPROC proc = s_sleepProc.load()) {
    proc(seconds);
    return;
  }
  // sleep() returns early when a signal (the child reaper's SIGCHLD) arrives.
  while (seconds) seconds = sleep(seconds);
}

const char* ProgramFileName() {
  const char* path = SErrGetAppName();
  const char* slash = SStrChrR(path, '/');
  return slash ? slash + 1 : path;
}

// A fault inside the crash handler must reach the second-fault handler, so the
// crash signals are not blocked while their handler runs (SA_NODEFER).
void Install(int signal, void (*handler)(int), int flags) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART | flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void RestoreAbort() {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGABRT, &action, nullptr);
}

[[noreturn]] void SecondFaultSignal(int) {
  CrashSleep(120);
  RestoreAbort();
  abort();
}

void DetachLog(FILE* log) {
  fputs("---DONE\n", log);
  fflush(log);
  SErrSetCrashLog(nullptr);
}

// Only prints and records the command line: starting a debugger from inside a
// crashed process is left to the person reading the report.
void DebuggerStep(FILE* log, uint32_t self) {
  if (!SStrCmpI(s_debugger, "pause")) {
    printf("App paused on error, parent pid=%d, current pid=%d", static_cast<int>(s_parentId), static_cast<int>(self));
    fflush(stdout);
  } else if (SInterlockedIncrement(&s_debuggerStarts) == 1) {
    char command[kEnvChars + kPathChars + 32];
    SStrPrintf(command, sizeof(command), "%s %s %d &", s_debugger, SErrGetAppName(), static_cast<int>(self));
    printf("Executing debugger: %s\n", command);
    printf("Parent PID was %d\n", static_cast<int>(s_parentId));
    fflush(stdout);
    fprintf(log, "Executing debugger: %s\n", command);
    fprintf(log, "Parent PID was %d\n", static_cast<int>(s_parentId));
    fputs("\n", log);
    fflush(log);
    DetachLog(log);
  } else {
    printf("No debugger started for new error in pid=%d because already debugging\n", static_cast<int>(self));
    fflush(stdout);
  }
  CrashSleep(120);
}

void OpenCrashFile();

void CrashSignal(int signal) {
  // Any fault from here on is a second one, whichever signal it raises (a corrupted
  // heap found by a callback aborts).
  for (int crash : kCrashSignals) Install(crash, SecondFaultSignal, SA_NODEFER);
  FILE* log = SErrGetCrashLog();
  if (log && log == s_log && s_mailerPid > 0 &&
      (s_mailerGone || waitpid(s_mailerPid, nullptr, WNOHANG) == s_mailerPid)) {
    // The mailer has ended: its pipe would take nothing, so the report goes to a file.
    SErrSetCrashLog(nullptr);
    s_log = nullptr;
    s_mailerPid = 0;
    OpenCrashFile();
    log = SErrGetCrashLog();
  }
  if (!log) SecondFaultSignal(signal);

  uint32_t self = SGetCurrentThreadId();
  fprintf(log, "App: %s, pid=%d\n", SErrGetAppName(), static_cast<int>(self));
  fprintf(log, "Command Line: %s\n", s_commandLine);
  fprintf(log, "Signal %d caught\n", signal);
  fputs(kStars, log);
  if (const char* frame = SErrFrameText()) {
    fprintf(log, "Current frame data:\n%s\n", frame);
    fputs(kStars, log);
  }
  fflush(log);

  void* frames[64];
  int count = backtrace(frames, 64);
  char stack[4096];
  SErrWriteFrames(stack, sizeof(stack), frames, count);
  fprintf(log, "Stack trace: %s\n", stack);
  fputs(kStars, log);
  fflush(log);
  backtrace_symbols_fd(frames, count, fileno(log));

  bool handled = false;
  SErrLockEnter();
  for (HANDLER* handler = s_handlers.Head(); handler; handler = s_handlers.Next(handler)) {
    if (handler->callback(signal, stack, "??", 0, "") == 0) {
      handled = true;
      break;
    }
  }
  SErrLockLeave();

  if (handled || !s_debugger[0]) {
    DetachLog(log);
  } else {
    DebuggerStep(log, self);
  }

  if (s_crashFilePath[0]) fprintf(stderr, "Crash logged to file: %s\n", s_crashFilePath);
  if (getenv("KELCRASHMAIL")) CrashSleep(20);
  // A returning SIGABRT handler lets the abort in progress end the process.
  if (signal == SIGABRT) return;
  RestoreAbort();
  abort();
}

// Said once: a peer that went away fails every later write too.
void BrokenPipeSignal(int) {
  if (s_brokenPipeShown) return;
  s_brokenPipeShown = 1;
  static const char kText[] = "Broken pipe handler called, ignoring\n";
  ssize_t ignored = write(STDOUT_FILENO, kText, sizeof(kText) - 1);
  (void)ignored;
}

void ChildSignal(int) {
  int saved = errno;
  pid_t pid;
  while ((pid = waitpid(-1, nullptr, WNOHANG)) > 0)
    if (pid == s_mailerPid) s_mailerGone = 1;
  errno = saved;
}

// Starts the crash mailer with its arguments as a vector, no shell in between:
// the program name and KELCRASHMAIL reach it verbatim whatever they contain.
// Its standard input is the read end of a pipe whose write end becomes the crash log.
void StartMailer() {
  const char* mailer = s_mailerOverride[0] ? s_mailerOverride : KEL_CRASH_MAILER;
  char name[kPathChars];
  SStrCopy(name, ProgramFileName(), sizeof(name));
  char shown[kPathChars];
  SStrPrintf(shown, sizeof(shown), "%s %s %s", mailer, name, s_crashMail);
  printf("Running: %s\n", shown);
  fflush(stdout);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    perror("popen");
    return;
  }
  // The child tells an exec failure through this pipe; a successful exec closes it.
  int status[2];
  if (pipe2(status, O_CLOEXEC) != 0) {
    perror("popen");
    close(fds[0]);
    close(fds[1]);
    return;
  }
  char* argv[] = {const_cast<char*>(mailer), name, s_crashMail, nullptr};
  pid_t pid = fork();
  int forkError = errno;
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    if (fds[0] == STDIN_FILENO) {
      fcntl(STDIN_FILENO, F_SETFD, 0);
    } else {
      dup2(fds[0], STDIN_FILENO);
    }
    execv(mailer, argv);
    int error = errno;
    ssize_t ignored = write(status[1], &error, sizeof(error));
    (void)ignored;
    _exit(127);
  }
  close(fds[0]);
  close(status[1]);
  int error = 0;
  ssize_t told = -1;
  if (pid > 0) {
    while ((told = read(status[0], &error, sizeof(error))) < 0 && errno == EINTR) {
    }
  }
  close(status[0]);
  if (pid < 0 || told > 0) {
    // No mailer to take the report: it is kept in a file instead.
    if (pid < 0) error = forkError;
    fprintf(stderr, "crash mailer %s could not be started (%s): crash reports are written to a file\n", mailer,
            strerror(error));
    close(fds[1]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return;
  }
  FILE* stream = fdopen(fds[1], "w");
  if (!stream) {
    perror("popen");
    close(fds[1]);
    waitpid(pid, nullptr, 0);
    return;
  }
  GiveLogBuffer(stream);
  s_mailerPid = pid;
  s_log = stream;
  SErrSetCrashLog(stream);
}

// The process's command name; false when it cannot be read.
bool ReadCommand(pid_t pid, char* name, uint32_t size) {
  char path[64];
  SStrPrintf(path, sizeof(path), "/proc/%d/comm", static_cast<int>(pid));
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ssize_t got = read(fd, name, size - 1);
  close(fd);
  if (got <= 0) return false;
  name[got] = '\0';
  return true;
}

// Whether the process named in a crash file's name may be the one that made it: a
// process of that id runs, it is not this one (which has made no file yet: in a
// fresh process namespace every start may get the same id), and it runs the same
// program (an ended process's id may since be another program's). A process that
// cannot be inspected is taken to be it.
bool MayBeRunning(pid_t pid) {
  if (pid == getpid()) return false;
  if (kill(pid, 0) != 0 && errno == ESRCH) return false;
  char mine[64];
  char theirs[64];
  if (!ReadCommand(getpid(), mine, sizeof(mine)) || !ReadCommand(pid, theirs, sizeof(theirs))) return true;
  return !SStrCmp(mine, theirs, sizeof(mine));
}

// A process killed outright (SIGKILL, a power cut) never removes its empty crash
// file: the next start removes those of processes that no longer run.
void RemoveStaleCrashFiles(const char* directory) {
  DIR* folder = opendir(directory);
  if (!folder) return;
  char prefix[kPathChars];
  SStrPrintf(prefix, sizeof(prefix), "%s-", ProgramFileName());
  uint32_t prefixChars = SStrLen(prefix);
  while (const dirent* entry = readdir(folder)) {
    if (SStrCmp(entry->d_name, prefix, prefixChars)) continue;
    char* end = nullptr;
    long pid = strtol(entry->d_name + prefixChars, &end, 10);
    if (pid <= 0 || end == entry->d_name + prefixChars || SStrCmp(end, "-crash.", 7)) continue;
    if (pid > INT32_MAX || MayBeRunning(static_cast<pid_t>(pid))) continue;
    char path[kPathChars];
    SStrPrintf(path, sizeof(path), "%s/%s", directory, entry->d_name);
    struct stat status;
    if (lstat(path, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0) unlink(path);
  }
  closedir(folder);
}

void OpenCrashFile() {
  // Before the OS start-up the per-user directory is unknown: use the working
  // directory rather than the file system's root.
  const char* writePath = OsGetWritePath();
  const char* directory = writePath[0] ? writePath : ".";
  RemoveStaleCrashFiles(directory);
  char path[kPathChars];
  SStrPrintf(path, sizeof(path), "%s/%s-%d-crash.XXXXXX", directory, ProgramFileName(), static_cast<int>(s_parentId));
  int fd = mkstemp(path);
  if (fd < 0) return;
  FILE* stream = fdopen(fd, "wb");
  if (!stream) {
    close(fd);
    return;
  }
  GiveLogBuffer(stream);
  SStrCopy(s_crashFilePath, path, sizeof(s_crashFilePath));
  s_log = stream;
  SErrSetCrashLog(stream);
}

// An exit that skips the teardown (a library ending the process, or a lost X
// server) must not leave an empty crash file behind.
void RemoveEmptyCrashFile() {
  FILE* log = s_log;
  if (!log || !s_crashFilePath[0]) return;
  fflush(log);
  if (lseek(fileno(log), 0, SEEK_CUR) == 0) unlink(s_crashFilePath);
}

void WaitForMailer() {
  if (s_mailerPid <= 0) return;
  // ECHILD means the child reaper collected it already, so it has finished too.
  while (waitpid(s_mailerPid, nullptr, 0) < 0 && errno == EINTR) {
  }
  s_mailerPid = 0;
}

}  // namespace

void SErrInitialize() {
  s_parentId = SGetCurrentThreadId();

  const char* debugger = getenv("KELDEBUGGER");
  SStrCopy(s_debugger, debugger ? debugger : "", sizeof(s_debugger));

  const char* crashMail = getenv("KELCRASHMAIL");
  SStrCopy(s_crashMail, crashMail ? crashMail : "", sizeof(s_crashMail));
  if (crashMail) StartMailer();

  if (!s_log) OpenCrashFile();
  static bool s_exitHook = false;
  if (!s_exitHook) s_exitHook = atexit(RemoveEmptyCrashFile) == 0;

  // The first backtrace loads the unwinder, which allocates: do that now, not in a
  // signal handler that may have interrupted the allocator.
  void* warm[2];
  backtrace(warm, 2);

  for (int signal : kCrashSignals) Install(signal, CrashSignal, SA_NODEFER);
  Install(SIGCHLD, ChildSignal, 0);
  Install(SIGUSR2, SErrStackRequestSignal, 0);
  Install(SIGPIPE, BrokenPipeSignal, 0);

  SErrFrameKeyCreate();
}

int32_t SErrDestroy() {
  if (FILE* log = s_log) {
    // Detach first so that a report on another thread never writes to a closed stream.
    SErrSetCrashLog(nullptr);
    s_log = nullptr;
    if (s_crashFilePath[0]) {
      // Buffered text counts as written: flush before asking the file offset.
      fflush(log);
      if (lseek(fileno(log), 0, SEEK_CUR) == 0) unlink(s_crashFilePath);
      fclose(log);
      s_crashFilePath[0] = '\0';
    } else {
      // Closing the pipe gives the mailer its end of input; then wait for it.
      fclose(log);
      WaitForMailer();
    }
  }

  SErrLockEnter();
  while (HANDLER* handler = s_handlers.Head()) {
    s_handlers.UnlinkNode(handler);
    handler->~HANDLER();
    SMemFree(handler, "HANDLER", -2);
  }
  SErrLockLeave();
  return 1;
}

void SErrRegisterHandler(SERRCRASHHANDLER callback) {
  SErrLockEnter();
  void* block = SMemAlloc(sizeof(HANDLER), "HANDLER", -2, SMEM_FLAG_ZERO);
  HANDLER* handler = new (block) HANDLER;
  s_handlers.LinkNode(handler, BTPL_LINK_AFTER);
  handler->callback = callback;
  SErrLockLeave();
}

void SErrSetCommandLine(const char* text) { SStrCopy(s_commandLine, text ? text : "", sizeof(s_commandLine)); }

const char* SErrGetCommandLine() { return s_commandLine; }

void SErrSetCrashSleepProc(SERRSLEEPPROC proc) { s_sleepProc.store(proc); }

void SErrSetCrashMailerPath(const char* path) {
  SStrCopy(s_mailerOverride, path ? path : "", sizeof(s_mailerOverride));
}
