// Appending to a TSGrowableArray against std::vector's push_back. Past 256 bytes'
// worth of elements the array's growth step is fixed, but each growth at least
// doubles the storage, so an append costs amortised constant time as the vector's.
#include "BTPLArray.h"

#include <benchmark/benchmark.h>

#include "BenchCompare.h"

#include <cstdint>
#include <vector>

namespace {

void BM_GrowableArrayAppend(benchmark::State& state) {
  const uint32_t count = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    TSGrowableArray<uint32_t> array;
    for (uint32_t i = 0; i < count; ++i) *array.New() = i;
    benchmark::DoNotOptimize(array.Ptr());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_VectorPushBack(benchmark::State& state) {
  const uint32_t count = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    std::vector<uint32_t> vector;
    for (uint32_t i = 0; i < count; ++i) vector.push_back(i);
    benchmark::DoNotOptimize(vector.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_GrowableArrayAppend)->Arg(64)->Arg(1 << 10)->Arg(1 << 14)->Arg(1 << 17);
BENCHMARK(BM_VectorPushBack)->Arg(64)->Arg(1 << 10)->Arg(1 << 14)->Arg(1 << 17);
BENCH_COMPARE(BM_GrowableArrayAppend, BM_VectorPushBack);

}  // namespace
