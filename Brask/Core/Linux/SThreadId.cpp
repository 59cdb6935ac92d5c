#include "SThreadId.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Cached per thread: the id never changes for a thread's lifetime. A forked
// child's only thread is a new kernel thread, so the cache is cleared there.
thread_local uint32_t s_tid;

void ClearAfterFork() { s_tid = 0; }

const int s_atfork = pthread_atfork(nullptr, nullptr, ClearAfterFork);

}  // namespace

uint32_t SGetCurrentThreadId() {
  (void)s_atfork;
  if (!s_tid) s_tid = static_cast<uint32_t>(syscall(SYS_gettid));
  return s_tid;
}
