#include "SProcess.h"

#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void WriteAll(int fd, const char* data, size_t bytes) {
  while (bytes) {
    ssize_t written = write(fd, data, bytes);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    bytes -= size_t(written);
  }
}

// "Executing: " and every argument followed by a blank, then a line end.
char* FormatExecutingLine(char* const* argv, size_t* length) {
  static const char prefix[] = "Executing: ";
  size_t bytes = sizeof(prefix);
  for (uint32_t i = 0; argv[i]; ++i) bytes += strlen(argv[i]) + 1;
  char* line = static_cast<char*>(SMemAlloc(uint32_t(bytes), __FILE__, __LINE__));
  char* p = line;
  memcpy(p, prefix, sizeof(prefix) - 1);
  p += sizeof(prefix) - 1;
  for (uint32_t i = 0; argv[i]; ++i) {
    size_t n = strlen(argv[i]);
    memcpy(p, argv[i], n);
    p += n;
    *p++ = ' ';
  }
  *p++ = '\n';
  *length = size_t(p - line);
  return line;
}

// Runs in the launched process, a grandchild of the caller. Only async-signal-safe
// calls from here on: the caller may have other threads, whose locks (the
// allocator's, stdio's) the fork copied in whatever state they were.
[[noreturn]] void RunProgram(const char* path, char* const* argv, const char* line, size_t lineLength, int errorPipe) {
  WriteAll(STDOUT_FILENO, line, lineLength);
  execvp(path, argv);
  int error = errno;
  WriteAll(STDOUT_FILENO, "Failed!\n", 8);
  WriteAll(errorPipe, reinterpret_cast<const char*>(&error), sizeof(error));
  _exit(127);
}

}  // namespace

int32_t SProcessLaunch(const char* program, const char* arguments) {
  BRASK_VALIDATE(program, "program");
  // Everything the new process needs is built before the fork (see RunProgram).
  char path[SPROCESS_MAX_PATH];
  SStrCopy(path, program, SPROCESS_MAX_PATH);
  char* argv[SPROCESS_MAX_ARGS + 1] = {};
  argv[0] = path;
  uint32_t count = 1;
  if (arguments) SProcessSplitArguments(arguments, argv, &count);
  argv[count] = nullptr;
  size_t lineLength = 0;
  char* line = FormatExecutingLine(argv, &lineLength);

  int32_t result = 0;
  // The launched process reports a failed exec through this pipe; a successful exec
  // closes it (close-on-exec), so the parent reads end of file.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) == 0) {
    fflush(stdout);  // keep the caller's pending output ahead of the launch line
    pid_t child = fork();
    if (child == 0) {
      // The intermediate process: a new session away from the game's terminal, then
      // the program in a grandchild, so that init and not the game reaps it.
      close(fds[0]);
      setsid();
      pid_t grandchild = fork();
      if (grandchild == 0) RunProgram(path, argv, line, lineLength, fds[1]);
      if (grandchild < 0) {
        int error = errno;
        WriteAll(fds[1], reinterpret_cast<const char*>(&error), sizeof(error));
        _exit(127);
      }
      _exit(0);
    }
    close(fds[1]);
    if (child > 0) {
      int status = 0;
      pid_t waited;
      do {
        waited = waitpid(child, &status, 0);
      } while (waited < 0 && errno == EINTR);
      int error = 0;
      ssize_t got;
      do {
        got = read(fds[0], &error, sizeof(error));
      } while (got < 0 && errno == EINTR);
      bool childOk = waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
      result = got == 0 && childOk ? 1 : 0;
    }
    close(fds[0]);
  }

  for (uint32_t i = 1; i < count; ++i) free(argv[i]);
  SMemFree(line, __FILE__, __LINE__);
  return result;
}
