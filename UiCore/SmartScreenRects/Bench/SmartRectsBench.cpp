// Placing 50, 100, 200 and 400 world texts, each starting at one of a few crowded spots,
// against the plainest reference: the all-pairs overlap loop over the same number of
// rectangles, in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchCompare.h"
#include "Quorrel/CRect.h"
#include "SmartRectGrids.h"
#include "SmartRectsInstall.h"
#include "SmartScreenRects.h"

namespace {

// Texts 0.02 high and 0.08 wide around eight spots of the 4:3 screen.
NQuorrel::CRect Start(int64_t i) {
  const float x = 0.1f + 0.08f * float(i % 8);
  const float y = 0.1f + 0.05f * float((i / 8) % 8);
  NQuorrel::CRect r;
  r.minx = x;
  r.maxx = x + 0.08f;
  r.miny = y;
  r.maxy = y + 0.02f;
  return r;
}

void BM_SmartRectsPlace(benchmark::State& state) {
  SmartScreenRectsInstall();
  const int64_t n = state.range(0);
  for (auto _ : state) {
    SmartScreenRectsClearGrid(SMARTRECT_GRID_WORLDTEXT);
    for (int64_t i = 0; i < n; ++i) {
      NQuorrel::CRect r = Start(i);
      SmartScreenRectsPlaceRect(SMARTRECT_GRID_WORLDTEXT, &r);
      benchmark::DoNotOptimize(r);
    }
  }
  SmartScreenRectsRemove();
}
BENCHMARK(BM_SmartRectsPlace)->Arg(50)->Arg(100)->Arg(200)->Arg(400);

void BM_AllPairsOverlap(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::vector<NQuorrel::CRect> rects;
  for (int64_t i = 0; i < n; ++i) rects.push_back(Start(i));
  for (auto _ : state) {
    uint32_t overlaps = 0;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = 0; j < i; ++j) {
        const NQuorrel::CRect& a = rects[i];
        const NQuorrel::CRect& b = rects[j];
        overlaps += a.maxx > b.minx && a.minx < b.maxx && a.maxy > b.miny && a.miny < b.maxy;
      }
    benchmark::DoNotOptimize(overlaps);
  }
}
BENCHMARK(BM_AllPairsOverlap)->Arg(50)->Arg(100)->Arg(200)->Arg(400);

}  // namespace

BENCH_COMPARE(BM_SmartRectsPlace, BM_AllPairsOverlap);
