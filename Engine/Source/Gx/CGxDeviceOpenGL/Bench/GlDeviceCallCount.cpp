/*
 * Counts OpenGL calls by placing a counter in front of the real function. Core functions enter
 * assembly stubs that add one and jump on; extension functions go through typed forwarders that
 * HookExtensions writes into g_glExt. Counters() joins both kinds in one list of names and counter
 * addresses, which the totals, lookups, reset and dump walk. Extension counters join that list at
 * the first HookExtensions call, so until then the results cover core functions alone. Where the
 * build conditions are not met, the same functions exist but count nothing.
 */
#include "Gx/CGxDeviceOpenGL/Bench/GlDeviceCallCount.h"

#include "Gx/CGxDeviceOpenGL/GlExt.h"

#include <cstring>
#include <vector>

#if defined(__x86_64__) && defined(__linux__) && defined(KEL_GL_CALL_COUNT)

// One counter per core function; its stub adds one and jumps on to the real function, leaving
// every argument register and the stack as the caller set them, so no signature is needed.
#define GL_CORE(name) extern "C" __attribute__((visibility("hidden"))) uint64_t glcount_##name;
#include "Gx/CGxDeviceOpenGL/Bench/GlDeviceCoreCalls.inc"
#undef GL_CORE

#define GL_CORE(name) uint64_t glcount_##name = 0;
extern "C" {
#include "Gx/CGxDeviceOpenGL/Bench/GlDeviceCoreCalls.inc"
}
#undef GL_CORE

// Nothing is pushed and the jump is not a call, so the real function sees the caller's own return
// address and returns straight to it.
#define GL_CORE(name)         \
  asm(".text\n"               \
      ".globl __wrap_" #name  \
      "\n"                    \
      ".type __wrap_" #name   \
      ", @function\n"         \
      "__wrap_" #name         \
      ":\n"                   \
      "  incq glcount_" #name \
      "(%rip)\n"              \
      "  jmp __real_" #name   \
      "@PLT\n"                \
      ".size __wrap_" #name ", . - __wrap_" #name "\n");
#include "Gx/CGxDeviceOpenGL/Bench/GlDeviceCoreCalls.inc"
#undef GL_CORE

namespace {

struct Counter {
  const char* name;
  uint64_t* count;
};

// Built on first use from the core list; HookExtensions appends to it later.
std::vector<Counter>& Counters() {
  static std::vector<Counter> counters = {
#define GL_CORE(name) {#name, &glcount_##name},
#include "Gx/CGxDeviceOpenGL/Bench/GlDeviceCoreCalls.inc"
#undef GL_CORE
  };
  return counters;
}

// The forwarder of one extension entry point, by the pointer's type and its slot.
template <typename P>
struct Forward;

template <typename R, typename... A>
struct Forward<R (*)(A...)> {
  // Slot keeps apart entry points that share one signature; without it they would share a pointer
  // and a count.
  template <int Slot>
  struct At {
    static inline R (*real)(A...) = nullptr;
    static inline uint64_t count = 0;
    static R Call(A... args) {
      ++count;
      return real(args...);
    }
  };
};

}  // namespace

namespace glcount {

bool Available() { return true; }

// A null entry stays null, so callers that test for a missing extension still work. An entry
// already pointing at its forwarder is skipped, since storing it as the real function would make
// the forwarder call itself. After a table rebuild the new pointer is taken, while the listed flag
// keeps the counter from being added twice.
void HookExtensions(){
#define GL_EXT(name)                                        \
  {                                                         \
    using F = Forward<decltype(GlExt::name)>::At<__LINE__>; \
    if (g_glExt.name && g_glExt.name != &F::Call) {         \
      F::real = g_glExt.name;                               \
      g_glExt.name = &F::Call;                              \
    }                                                       \
    static bool listed = false;                             \
    if (!listed) Counters().push_back({#name, &F::count});  \
    listed = true;                                          \
  }
#include "Gx/CGxDeviceOpenGL/Bench/GlDeviceExtCalls.inc"
#undef GL_EXT
}

// Sums core and listed extension counters, including functions that were never called.
uint64_t Total() {
  uint64_t total = 0;
  for (const Counter& c : Counters()) total += *c.count;
  return total;
}

// A name that is not listed gives 0, the same as a listed function with no calls.
uint64_t Count(const char* name) {
  for (const Counter& c : Counters()) {
    if (std::strcmp(c.name, name) == 0) return *c.count;
  }
  return 0;
}

void Reset() {
  for (const Counter& c : Counters()) *c.count = 0;
}

void Dump(FILE* out) {
  for (const Counter& c : Counters()) {
    if (*c.count) fprintf(out, "%10llu %s\n", static_cast<unsigned long long>(*c.count), c.name);
  }
}

}  // namespace glcount

#else

namespace glcount {

bool Available() { return false; }
void HookExtensions() {}
uint64_t Total() { return 0; }
uint64_t Count(const char*) { return 0; }
void Reset() {}
void Dump(FILE*) {}

}  // namespace glcount

#endif
