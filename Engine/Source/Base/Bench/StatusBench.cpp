// Adding status messages against appending the same texts to a vector: the cost of
// one message must not grow with the number already held.
#include "Base/Status.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchCompare.h"

namespace {

// Warnings with an error now and then, as a long interface load reports them.
int32_t SeverityOf(int64_t i) { return i % 100 == 0 ? 2 : 1; }

void BM_StatusAdd(benchmark::State& state) {
  for (auto _ : state) {
    CStatus status;
    for (int64_t i = 0; i < state.range(0); ++i)
      status.Add(SeverityOf(i), "Frame named 'Button%lld' already registered", (long long)i);
    benchmark::DoNotOptimize(status.Head());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

struct Message {
  int32_t severity;
  std::string text;
};

void BM_VectorPush(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<Message> messages;
    for (int64_t i = 0; i < state.range(0); ++i) {
      char text[256];
      snprintf(text, sizeof(text), "Frame named 'Button%lld' already registered", (long long)i);
      messages.push_back({SeverityOf(i), text});
    }
    benchmark::DoNotOptimize(messages.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_StatusAdd)->Arg(1000)->Arg(30000);
BENCHMARK(BM_VectorPush)->Arg(1000)->Arg(30000);
BENCH_COMPARE(BM_StatusAdd, BM_VectorPush);
