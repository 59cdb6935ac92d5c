// OpenGL call counting for the benchmarks that draw through the device. The core functions
// the device calls are linked through counting stubs (the linker's --wrap, benchmark
// executable only; kel_count_gl_calls) and the extension entry points are routed through
// counting forwarders in the device's table; the device's code is the same as in the game.
#pragma once

#include <cstdint>
#include <cstdio>

namespace glcount {

// Whether calls are counted in this build (the stubs exist for x86-64 only).
bool Available();
// Routes the extension table's entry points through their counters. The table is rebuilt on
// every video-mode set, so call it after the device is created.
void HookExtensions();
// Every counted call since the last Reset.
uint64_t Total();
// The calls of the function named since the last Reset (0 for one not counted).
uint64_t Count(const char* name);
void Reset();
// The functions called since the last Reset with their counts, one a line.
void Dump(FILE* out);

}  // namespace glcount
