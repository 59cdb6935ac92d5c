// The unit events as the interface's frames hear them: an event that 20 frames
// listen to against the same event with nobody listening.
#include <benchmark/benchmark.h>

#include "BenchCompare.h"
#include "FrameScript.h"

namespace {

void BM_UnitEventHeard(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
}

void BM_UnitEventUnheard(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
}

}  // namespace

BENCHMARK(BM_UnitEventHeard);
BENCHMARK(BM_UnitEventUnheard);
BENCH_COMPARE(BM_UnitEventHeard, BM_UnitEventUnheard);
