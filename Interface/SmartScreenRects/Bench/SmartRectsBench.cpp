// Placing 50, 100, 200 and 400 world texts, each starting at one of a few crowded spots,
// against the straightforward placement of the same texts in the same run: each text
// goes to the first of its candidate offsets that overlaps none of the texts already
// placed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Base/ScreenUnits.h"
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

// The texts placed away from their start (not merely rounded), to compare the two
// placements' results.
uint32_t Moved(const std::vector<NQuorrel::CRect>& placed) {
  uint32_t moved = 0;
  for (size_t i = 0; i < placed.size(); ++i) {
    const NQuorrel::CRect start = Start(int64_t(i));
    moved += std::fabs(placed[i].minx - start.minx) > 1e-4f || std::fabs(placed[i].miny - start.miny) > 1e-4f;
  }
  return moved;
}

void BM_SmartRectsPlace(benchmark::State& state) {
  SmartScreenRectsInstall();
  const int64_t n = state.range(0);
  std::vector<NQuorrel::CRect> placed(static_cast<size_t>(n));
  for (auto _ : state) {
    SmartScreenRectsClearGrid(SMARTRECT_GRID_WORLDTEXT);
    for (int64_t i = 0; i < n; ++i) {
      NQuorrel::CRect r = Start(i);
      SmartScreenRectsPlaceRect(SMARTRECT_GRID_WORLDTEXT, &r);
      placed[size_t(i)] = r;
    }
    benchmark::DoNotOptimize(placed.data());
  }
  state.counters["moved"] = Moved(placed);
  SmartScreenRectsRemove();
}
BENCHMARK(BM_SmartRectsPlace)->Arg(50)->Arg(100)->Arg(200)->Arg(400);

bool Overlaps(const NQuorrel::CRect& a, const NQuorrel::CRect& b) {
  return a.maxx > b.minx && a.minx < b.maxx && a.maxy > b.miny && a.miny < b.maxy;
}

// The straightforward placement: the candidates are the start moved by whole text
// widths and heights, ring by ring outwards; of the first ones inside the usable area,
// as many as the search's budget, the first that overlaps no placed text (each tested
// in turn) is taken, and a text with none stays at its start. Every text is recorded.
void PlaceAtFirstFreeOffset(std::vector<NQuorrel::CRect>& placed, NQuorrel::CRect r) {
  const float w = ScreenNormToDiagonalX(1.0f);
  const float top = ScreenNormToDiagonalY(1.0f) - SRECT_BORDER_TOP;
  const float width = r.maxx - r.minx;
  const float height = r.maxy - r.miny;
  const int32_t rings = int32_t(std::fmax(w / width, top / height)) + 1;
  uint32_t budget = SmartScreenRectsMaxSearchNodes(r);
  for (int32_t k = 0; k <= rings; ++k) {
    for (int32_t dy = -k; dy <= k; ++dy) {
      // The ring's rows: whole at its top and bottom, its two ends between.
      const int32_t step = dy == -k || dy == k ? 1 : 2 * k;
      for (int32_t dx = -k; dx <= k; dx += step) {
        NQuorrel::CRect c = r;
        c.minx += float(dx) * width;
        c.maxx += float(dx) * width;
        c.miny += float(dy) * height;
        c.maxy += float(dy) * height;
        if (c.minx < 0.0f || c.maxx > w || c.miny < SRECT_BORDER_BOTTOM || c.maxy > top) continue;
        if (budget-- == 0) {
          placed.push_back(r);
          return;
        }
        bool free = true;
        for (const NQuorrel::CRect& p : placed) {
          if (Overlaps(c, p)) {
            free = false;
            break;
          }
        }
        if (free) {
          placed.push_back(c);
          return;
        }
      }
    }
  }
  placed.push_back(r);
}

void BM_FirstFreeOffset(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::vector<NQuorrel::CRect> placed;
  placed.reserve(size_t(n));
  for (auto _ : state) {
    placed.clear();
    for (int64_t i = 0; i < n; ++i) PlaceAtFirstFreeOffset(placed, Start(i));
    benchmark::DoNotOptimize(placed.data());
  }
  state.counters["moved"] = Moved(placed);
}
BENCHMARK(BM_FirstFreeOffset)->Arg(50)->Arg(100)->Arg(200)->Arg(400);

}  // namespace

BENCH_COMPARE(BM_SmartRectsPlace, BM_FirstFreeOffset);
