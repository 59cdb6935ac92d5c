#include "SThreadId.h"

#include <sys/syscall.h>
#include <unistd.h>

uint32_t SGetCurrentThreadId() {
  // Cached per thread: the id never changes for a thread's lifetime.
  static thread_local uint32_t s_tid = static_cast<uint32_t>(syscall(SYS_gettid));
  return s_tid;
}
