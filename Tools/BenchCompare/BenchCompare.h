// Ratios between a benchmark and its reference measured in the same run. A benchmark
// program declares its pairs at namespace scope:
//   BENCH_COMPARE(BM_Ours, BM_Reference);
// and the ratio of their times (medians when repeated) is printed, as soon as both have
// run, for every argument list the two have in common, so a shared machine's noise
// cancels out. The ratio is of CPU times, or of real times where either benchmark
// measures real time (UseRealTime, UseManualTime); then the ratio of CPU times follows
// when both measure the whole process's (MeasureProcessCPUTime, as the benchmarks that
// draw do: the renderer's threads do their work). A program where any benchmark reports
// an error exits with status 1.
#pragma once

// Registers one pair by function name; returns true so it can initialise a constant.
bool BenchCompare(const char* ours, const char* reference);

#define BENCH_COMPARE_JOIN2(a, b) a##b
#define BENCH_COMPARE_JOIN(a, b) BENCH_COMPARE_JOIN2(a, b)
#define BENCH_COMPARE(ours, reference) \
  static const bool BENCH_COMPARE_JOIN(s_benchCompare, __LINE__) = BenchCompare(#ours, #reference)
