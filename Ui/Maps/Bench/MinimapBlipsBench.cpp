// The minimap's blip refresh beside its reference in the same run: 1,000 mirrored
// creatures the player tracks, all within the radius, sorted into the blip lists
// (the object walk, the field reads, the building test, the frame position); against
// a plain loop placing the same 1,000 positions with MinimapWorldToFrame. Without a
// device the paint draws nothing, so the refresh is what is measured.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "BenchCompare.h"
#include "CSimpleTop.h"
#include "MinimapFrame.h"
#include "MinimapFrameBlips.h"
#include "Net/NetClient.h"
#include "ObjectFields.h"
#include "ObjectTestUtil.h"
#include "UnitTestTables.h"

using namespace testupdate;

namespace {

const uint32_t kObjects = 1000;
const uint64_t kPlayer = 7;
const uint64_t kFirst = 0xF130000000000100ull;
const uint32_t kTracked = 0x2;

float X(uint32_t i) { return float(i % 40) * 2.5f - 50.0f; }
float Y(uint32_t i) { return float(i / 40) * 2.5f - 30.0f; }

void BM_BlipRefresh(benchmark::State& state) {
  UnitTestLoadTables();
  NetClient client;
  objtest::EnterWorld(&client);
  Move self;
  objtest::DispatchUpdate(&client, {Create(kPlayer, 4, self, {{UNIT_FIELD_HEALTH, 10}}, 0x1)});
  std::vector<Bytes> blocks;
  for (uint32_t i = 0; i < kObjects; ++i) {
    Move m;
    m.x = X(i);
    m.y = Y(i);
    blocks.push_back(Create(kFirst + i, 3, m, {{UNIT_FIELD_HEALTH, 10}, {UNIT_DYNAMIC_FLAGS, kTracked}}));
  }
  objtest::DispatchUpdate(&client, blocks);
  CSimpleTop* top = new CSimpleTop;
  CGMinimapFrame* frame = new CGMinimapFrame(nullptr);
  uint32_t tick = 1;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    MinimapFrameRefreshBlips(frame, true, tick++);
    MinimapFrameRenderBlips();
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  if (MinimapFrameBlipList(MINIMAPBLIP_TRACKED).Count() != kObjects)
    state.SkipWithError("not every tracked creature became a blip");
  MinimapFrameClearBlips();
  delete frame;
  delete top;
  objtest::LeaveWorld();
}

void BM_WorldToFrameLoop(benchmark::State& state) {
  std::vector<NQuorrel::C3Vector> positions;
  for (uint32_t i = 0; i < kObjects; ++i) positions.push_back({X(i), Y(i), 0.0f});
  std::vector<NQuorrel::C2Vector> placed(kObjects, NQuorrel::C2Vector(0.0f, 0.0f));
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (uint32_t i = 0; i < kObjects; ++i)
      placed[i] = MinimapWorldToFrame(positions[i].x, positions[i].y, 0.0f, 0.0f, 133.33333f, 1.0f);
    benchmark::DoNotOptimize(placed.data());
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

}  // namespace

BENCHMARK(BM_BlipRefresh)->UseManualTime();
BENCHMARK(BM_WorldToFrameLoop)->UseManualTime();
BENCH_COMPARE(BM_BlipRefresh, BM_WorldToFrameLoop);
