// The benchmarks' main: runs them through the console reporter, keeps every result's
// times and prints the declared ratios at the end.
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

// One result's seconds per iteration on both clocks, and whether its benchmark asked
// for the wall clock (UseRealTime or manual timing: its work runs on other threads, or
// it waits, and the calling thread's CPU time misses it).
struct TIMES {
  double cpu;
  double real;
  bool wallClock;
};

// The console output unchanged; each result kept by function name and arguments, the
// median replacing the single runs when the benchmark is repeated.
class CompareReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
      TIMES times = {run.GetAdjustedCPUTime() / unit, run.GetAdjustedRealTime() / unit,
                     !run.run_name.time_type.empty()};
      (median ? m_medians : m_singles)[run.run_name.function_name][run.run_name.args] = times;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    for (const auto& pair : Pairs()) {
      const Times* ours = Find(pair.first);
      const Times* reference = Find(pair.second);
      if (!ours || !reference) continue;
      for (const auto& [args, times] : *ours) {
        auto match = reference->find(args);
        if (match == reference->end()) continue;
        // Like with like: a pair where either side measures the wall clock compares wall clocks.
        bool wallClock = times.wallClock || match->second.wallClock;
        double mine = wallClock ? times.real : times.cpu;
        double theirs = wallClock ? match->second.real : match->second.cpu;
        if (theirs <= 0) continue;
        printf("ratio %s%s%s / %s: %.2fx (%s time)\n", pair.first.c_str(), args.empty() ? "" : "/", args.c_str(),
               pair.second.c_str(), mine / theirs, wallClock ? "real" : "CPU");
      }
    }
  }

private:
  // Seconds per iteration by argument list.
  using Times = std::map<std::string, TIMES>;

  const Times* Find(const std::string& function) const {
    for (const auto* source : {&m_medians, &m_singles}) {
      auto found = source->find(function);
      if (found != source->end()) return &found->second;
    }
    return nullptr;
  }

  std::map<std::string, Times> m_medians;
  std::map<std::string, Times> m_singles;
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
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
