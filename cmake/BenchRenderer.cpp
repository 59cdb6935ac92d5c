// Compiled into every bench program that draws (kel_add_benchmark ... DISPLAY). Mesa's
// software renderer starts one thread per core unless LP_NUM_THREADS names a count, so
// its figures would follow the cores a busy machine leaves free: the program takes the
// display tests' count (KEL_RENDERER_THREADS) when the environment names none, before
// any device starts, and states the count in its output's context.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

bool FixRendererThreads() {
  setenv("LP_NUM_THREADS", KEL_RENDERER_THREADS, 0);
  benchmark::AddCustomContext("renderer threads", std::string(getenv("LP_NUM_THREADS")) + " (LP_NUM_THREADS)");
  return true;
}

const bool s_rendererThreads = FixRendererThreads();

}  // namespace
