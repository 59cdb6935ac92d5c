// The benchmarks' main: runs them through the console reporter, keeps every result's
// times and prints each declared ratio once both of its sides have run.
#include "BenchCompare.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>>& Pairs() {
  static std::vector<std::pair<std::string, std::string>> s_pairs;
  return s_pairs;
}

// One result's seconds per iteration on both clocks, whether its benchmark asked for
// the wall clock (UseRealTime or manual timing: its work runs on other threads, or it
// waits, and the calling thread's CPU time misses it), and whether its CPU time is the
// whole process's (MeasureProcessCPUTime: it counts those other threads too).
struct TIMES {
  double cpu;
  double real;
  bool wallClock;
  bool processCpu;
};

// The console output unchanged, each ratio printed as soon as both of its sides are
// measured (a program that dies later keeps what it printed), and whether any
// benchmark failed. A side is a result by function name and arguments: the median
// when the benchmark is repeated, else its single run.
class CompareReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<const Run*> finished;
    for (const Run& run : runs) {
      if (run.error_occurred) {
        m_failed = true;
        continue;
      }
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !single) continue;
      double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
      const std::string& type = run.run_name.time_type;
      TIMES times = {run.GetAdjustedCPUTime() / unit, run.GetAdjustedRealTime() / unit,
                     type.find("real_time") != std::string::npos || type.find("manual_time") != std::string::npos,
                     type.find("process_time") != std::string::npos};
      m_results[run.run_name.function_name][run.run_name.args] = times;
      finished.push_back(&run);
    }
    ConsoleReporter::ReportRuns(runs);
    for (const Run* run : finished) PrintRatios(run->run_name.function_name, run->run_name.args);
    fflush(stdout);
  }

  bool Failed() const { return m_failed; }

private:
  // Every declared pair with function on either side whose other side is measured
  // with the same arguments.
  void PrintRatios(const std::string& function, const std::string& args) const {
    for (const auto& pair : Pairs()) {
      if (pair.first != function && pair.second != function) continue;
      const TIMES* ours = Find(pair.first, args);
      const TIMES* reference = Find(pair.second, args);
      if (!ours || !reference) continue;
      // Like with like: a pair where either side measures the wall clock compares wall clocks,
      // and the CPU times beside them when both sides count the whole process's.
      bool wallClock = ours->wallClock || reference->wallClock;
      double mine = wallClock ? ours->real : ours->cpu;
      double theirs = wallClock ? reference->real : reference->cpu;
      if (theirs <= 0) continue;
      printf("ratio %s%s%s / %s: %.2fx (%s time)", pair.first.c_str(), args.empty() ? "" : "/", args.c_str(),
             pair.second.c_str(), mine / theirs, wallClock ? "real" : "CPU");
      if (wallClock && ours->processCpu && reference->processCpu && reference->cpu > 0)
        printf(", %.2fx (process CPU time)", ours->cpu / reference->cpu);
      printf("\n");
    }
  }

  const TIMES* Find(const std::string& function, const std::string& args) const {
    auto found = m_results.find(function);
    if (found == m_results.end()) return nullptr;
    auto match = found->second.find(args);
    return match == found->second.end() ? nullptr : &match->second;
  }

  // Seconds per iteration by function name, then by argument list.
  std::map<std::string, std::map<std::string, TIMES>> m_results;
  bool m_failed = false;
};

}  // namespace

bool BenchCompare(const char* ours, const char* reference) {
  Pairs().emplace_back(ours, reference);
  return true;
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CompareReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // A benchmark that reported an error fails the program, so that a test running it notices.
  return reporter.Failed() ? 1 : 0;
}
