// 100,000 console lines written from a second thread while the main thread takes
// them in, against the same through a mutex-guarded std::deque<std::string>. The
// console keeps at most 256 lines with their (here empty) font strings.
#include <benchmark/benchmark.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "BenchCompare.h"
#include "ConsoleText.h"

namespace {

#define WRITES 100000

// Returning null leaves the lines without font strings, so the timing covers the console's line
// handling and no text layout.
void* NoString(const char*, uint32_t) { return nullptr; }
void NoDestroy(void*) {}
const CONSOLETEXTHOOKS kProcs = {NoString, NoDestroy};

void BM_ConsoleWriteFromThread(benchmark::State& state) {
  ConsoleTextSetHooks(&kProcs);
  ConsoleTextInitialize();
  for (auto _ : state) {
    std::atomic<bool> done{false};
    std::thread writer([&] {
      // The flag is raised after the last write, so the main thread keeps flushing for as long as
      // lines may still arrive.
      for (int i = 0; i < WRITES; ++i) ConsoleTextWrite("a line from the network thread", 0);
      done = true;
    });
    while (!done) ConsoleTextFlush();
    writer.join();
    // Lines written between the loop's last flush and the end of the writer are taken in here,
    // after the join.
    ConsoleTextFlush();
    benchmark::DoNotOptimize(ConsoleTextCount());
  }
  ConsoleTextDestroy();
}

void BM_DequeWriteFromThread(benchmark::State& state) {
  for (auto _ : state) {
    std::mutex lock;
    std::deque<std::string> lines;
    std::atomic<bool> done{false};
    std::thread writer([&] {
      for (int i = 0; i < WRITES; ++i) {
        std::lock_guard<std::mutex> guard(lock);
        lines.emplace_front("a line from the network thread");
        // New lines enter at the front, so dropping the back removes the oldest and keeps the
        // console's limit.
        if (lines.size() > CONSOLE_MAX_LINES) lines.pop_back();
      }
      done = true;
    });
    // The reader takes the same mutex in a loop, so the writer meets contention as it would with a
    // polling main thread.
    while (!done) {
      std::lock_guard<std::mutex> guard(lock);
      benchmark::DoNotOptimize(lines.size());
    }
    writer.join();
    benchmark::DoNotOptimize(lines.size());
  }
}

// Wall time is measured because the writing happens on a second thread, which the main thread's
// CPU time would leave out.
BENCHMARK(BM_ConsoleWriteFromThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DequeWriteFromThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCH_COMPARE(BM_ConsoleWriteFromThread, BM_DequeWriteFromThread);

}  // namespace
