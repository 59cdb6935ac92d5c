// Diagnostics of the error module: frame data, stack texts of threads, the stack
// dump of all threads and the handle-leak report.
#include "SErrCrash.h"

#include <errno.h>
#include <execinfo.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "SErr.h"
#include "SErrCrashInternal.h"
#include "SLock.h"
#include "SMem.h"
#include "SReg.h"
#include "SStr.h"
#include "SThread.h"
#include "SThreadId.h"

namespace {

constexpr uint32_t kFrameChars = 10000;

struct FRAMEDATA {
  uint32_t position;
  char text[kFrameChars];
};

pthread_once_t s_frameOnce = PTHREAD_ONCE_INIT;
pthread_key_t s_frameKey;
std::atomic<bool> s_frameKeyReady;

void CreateFrameKey() {
  pthread_key_create(&s_frameKey, nullptr);
  s_frameKeyReady.store(true);
}

FRAMEDATA* FrameBlock() {
  if (!s_frameKeyReady.load()) return nullptr;
  return static_cast<FRAMEDATA*>(pthread_getspecific(s_frameKey));
}

// The single stack request slot. target is claimed (set back to 0) by whoever gets
// to it first: the answering thread before it writes, or the asking thread when it
// gives up, so a late answer never writes into a buffer its caller has left.
struct STACKREQUEST {
  std::atomic<uint32_t> target;
  char* buffer;
  uint32_t size;
};
STACKREQUEST s_request;
SEvent s_stackEvent(0, 0);
CLazyCritSect s_requestLock;  // one request at a time

int SendStackRequest(uint32_t threadId) {
  return static_cast<int>(syscall(SYS_tgkill, getpid(), static_cast<pid_t>(threadId), SIGUSR2));
}

struct DUMPCONTEXT {
  char* buffer;
  uint32_t room;
};

void DumpThread(const SThreadEntry* entry, void* param) {
  if (!entry->inUse || !entry->processId) return;
  DUMPCONTEXT* context = static_cast<DUMPCONTEXT*>(param);
  char stack[8192];
  uint32_t written;
  if (SErrCollectStack(static_cast<uint32_t>(entry->processId), stack, sizeof(stack))) {
    written = SStrPrintf(context->buffer, context->room, "Process %d\n\n%s\n======================================\n",
                         entry->processId, stack);
  } else {
    written = SStrPrintf(context->buffer, context->room, "Process %d returned no stack\n", entry->processId);
  }
  context->buffer += written;
  context->room -= written;
}

int32_t s_leakRead;    // guarded by the error lock
int32_t s_leakSwitch;  // guarded by the error lock

}  // namespace

void SErrFrameKeyCreate() { pthread_once(&s_frameOnce, CreateFrameKey); }

const char* SErrFrameText() {
  FRAMEDATA* block = FrameBlock();
  return block ? block->text : nullptr;
}

void SErrClearFrameData() {
  SErrFrameKeyCreate();
  FRAMEDATA* block = FrameBlock();
  if (!block) {
    block = static_cast<FRAMEDATA*>(SMemAlloc(sizeof(FRAMEDATA), "Linux/SErr", 610));
    pthread_setspecific(s_frameKey, block);
  }
  block->position = 0;
  block->text[0] = '\0';
}

uint32_t SErrAppendFrameData(const char* format, ...) {
  FRAMEDATA* block = FrameBlock();
  if (!block) return 0;
  if (block->position > kFrameChars - 3) {
    block->text[0] = '\0';
    block->position = SStrAppend(block->text, "==>FRAME CLEARED\n", kFrameChars);
  }
  va_list args;
  va_start(args, format);
  uint32_t added = SStrVPrintf(block->text + block->position, kFrameChars - block->position, format, args);
  va_end(args);
  block->position += added;
  return added;
}

__attribute__((noinline)) void SErrWriteOwnStack(char* buffer, uint32_t size) {
  if (!size) return;
  void* frames[64];
  int count = backtrace(frames, 64);
  uint32_t used = SStrPrintf(buffer, size, "Stack:\n");
  used += SErrWriteFrames(buffer + used, size - used, frames + 1, count - 1);
  SStrPrintf(buffer + used, size - used, "\n");
}

void SErrStackRequestSignal(int) {
  int saved = errno;
  uint32_t self = SGetCurrentThreadId();
  printf("collect_stack_signal, pid=%d\n", static_cast<int>(self));
  fflush(stdout);
  uint32_t expected = self;
  if (s_request.target.compare_exchange_strong(expected, 0)) {
    SErrWriteOwnStack(s_request.buffer, s_request.size);
    s_stackEvent.Set();
  }
  errno = saved;
}

int32_t SErrCollectStack(uint32_t processId, char* buffer, uint32_t size) {
  if (processId == SGetCurrentThreadId()) {
    SErrWriteOwnStack(buffer, size);
    return 1;
  }

  s_requestLock.Enter();
  s_request.buffer = buffer;
  s_request.size = size;
  s_stackEvent.Reset();
  s_request.target.store(processId);
  int32_t result = 0;
  if (SendStackRequest(processId) != 0) {
    perror("kill");
    s_request.target.store(0);
  } else if (s_stackEvent.Wait(1000) == SYNC_WAIT_OBJECT_0) {
    result = 1;
  } else {
    // No reset here: an answer that lands between the two waits must not be lost.
    SendStackRequest(processId);
    if (s_stackEvent.Wait(20000) == SYNC_WAIT_OBJECT_0) {
      result = 1;
    } else {
      uint32_t expected = processId;
      if (!s_request.target.compare_exchange_strong(expected, 0)) {
        // The thread claimed the request just now and is writing: let it finish.
        s_stackEvent.Wait(SYNC_INFINITE);
        result = 1;
      }
    }
  }
  s_requestLock.Leave();
  return result;
}

void SThreadDumpAllStacks(char* buffer, uint32_t size) {
  if (!size) return;
  buffer[0] = '\0';
  DUMPCONTEXT context = {buffer, size};
  SThreadEnumerate(DumpThread, &context);
}

void SErrReportHandleLeak(const char* kind) { SErrReportHandleLeakEx(kind, nullptr); }

void SErrReportHandleLeakEx(const char* kind, const char* detail) {
  SErrLockEnter();
  if (!s_leakRead) {
    s_leakRead = 1;
    int32_t value = 0;
    if (SRegLoadValue("Internal", "Debug Memory", 0, &value)) s_leakSwitch = value;
  }
  int32_t enabled = s_leakSwitch;
  SErrLockLeave();
  if (!enabled) return;

  char text[256];
  if (detail && *detail) {
    SStrPrintf(text, sizeof(text), "%s (%s)", kind, detail);
  } else {
    SStrPrintf(text, sizeof(text), "%s", kind);
  }
  fprintf(stderr, "Brask Error : handle never released -- %s\n", text);
}
