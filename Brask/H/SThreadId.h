// The calling thread's id. Every thread has its own kernel thread id (gettid), which
// is what the base library records wherever it needs "the caller's process id".
#pragma once

#include <cstdint>

uint32_t SGetCurrentThreadId();
