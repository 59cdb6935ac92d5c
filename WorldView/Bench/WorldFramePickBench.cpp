// The hover pick beside its reference in the same run: 200 mirrored units placed
// as candidates, 8 of them overlapping under the mouse, picked through the staged
// tests with box models; against a plain loop testing the segment against the 200
// boxes and keeping the nearest. The candidates are recorded again between picks
// (the drawing's work), outside the measured time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchCompare.h"
#include "Net/NetClient.h"
#include "ObjectFields.h"
#include "ObjectTestUtil.h"
#include "Quorrel/CAaBox.h"
#include "UnitTestTables.h"
#include "WorldFramePick.h"
#include "WorldPickDouble.h"

using namespace testupdate;
using NQuorrel::C3Vector;
using NQuorrel::CAaBox;

namespace {

const uint32_t kUnits = 200;
const uint32_t kOverlapping = 8;
const uint64_t kFirst = 0xF130000000000100ull;
const C3Vector kStart(0.0f, 0.0f, 1.0f), kEnd(200.0f, 0.0f, 1.0f);

std::vector<CAaBox> s_boxes;

// The slab test: the entry distance along p0..p1 when the segment meets the box.
bool SegmentBox(const CAaBox& box, const C3Vector& p0, const C3Vector& p1, float* distance) {
  C3Vector d = p1 - p0;
  float lo = 0.0f, hi = 1.0f;
  const float o[3] = {p0.x, p0.y, p0.z}, v[3] = {d.x, d.y, d.z};
  const float mn[3] = {box.min.x, box.min.y, box.min.z}, mx[3] = {box.max.x, box.max.y, box.max.z};
  for (int i = 0; i < 3; ++i) {
    if (v[i] == 0.0f) {
      if (o[i] < mn[i] || o[i] > mx[i]) return false;
      continue;
    }
    float a = (mn[i] - o[i]) / v[i], b = (mx[i] - o[i]) / v[i];
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    if (lo > hi) return false;
  }
  *distance = lo * d.Mag();
  return true;
}

uint32_t IndexOf(HMODEL model) { return uint32_t(reinterpret_cast<uintptr_t>(model) / 16u) - 1u; }
HMODEL ModelOf(uint32_t index) { return reinterpret_cast<HMODEL>(uintptr_t(index + 1u) * 16u); }

bool BoxHit(HMODEL model, float, const C3Vector& p0, const C3Vector& p1, float* distance) {
  return SegmentBox(s_boxes[IndexOf(model)], p0, p1, distance);
}

const WORLDPICKDOUBLE kBoxModels = {
    nullptr, [](HMODEL, const NQuorrel::C44Matrix&, float) { return true; },
    BoxHit,  [](HMODEL) { return false; },
    nullptr, BoxHit,
    nullptr,
};

// 200 boxes of 1 yard along the segment's line, all but 8 beside it.
void PlaceBoxes() {
  s_boxes.clear();
  for (uint32_t i = 0; i < kUnits; ++i) {
    float x = 10.0f + float(i % 100) * 1.5f;
    float y = i < kOverlapping ? 0.0f : 3.0f + float(i / 100);
    if (i < kOverlapping) x = 40.0f + 0.25f * float(i);
    s_boxes.push_back(CAaBox(C3Vector(x - 0.5f, y - 0.5f, 0.0f), C3Vector(x + 0.5f, y + 0.5f, 2.0f)));
  }
}

void BM_HoverPick(benchmark::State& state) {
  UnitTestLoadTables();
  NetClient client;
  objtest::EnterWorld(&client);
  std::vector<Bytes> blocks;
  for (uint32_t i = 0; i < kUnits; ++i) {
    Move m;
    blocks.push_back(Create(kFirst + i, 3, m, {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}}));
  }
  objtest::DispatchUpdate(&client, blocks);
  PlaceBoxes();
  WorldPickDoubleSet(&kBoxModels);
  CModelRecordList candidates, rejected, free;
  CWorldPick pick(&candidates, &rejected, &free);
  uint64_t picked = 0;
  for (auto _ : state) {
    for (uint32_t i = 0; i < kUnits; ++i) pick.AddCandidate(ModelOf(i), kFirst + i, 1.0f);
    CGWorldFrameHit hit;
    auto start = std::chrono::steady_clock::now();
    if (pick.HitTestSegment(kStart, kEnd, 0x2E, C3Vector(0.0f, 0.0f, 0.0f), &hit) == 2) picked = hit.guid;
    auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(picked);
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    pick.ReleaseCandidates();
    pick.ReleaseRejected();
  }
  if (picked != kFirst) state.SkipWithError("the nearest overlapping unit was not picked");
  pick.FreeAll();
  WorldPickDoubleSet(nullptr);
  objtest::LeaveWorld();
}

void BM_RayBoxLoop(benchmark::State& state) {
  PlaceBoxes();
  uint32_t best = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    float nearest = 1e30f;
    for (uint32_t i = 0; i < kUnits; ++i) {
      float d;
      if (SegmentBox(s_boxes[i], kStart, kEnd, &d) && d < nearest) {
        nearest = d;
        best = i;
      }
    }
    benchmark::DoNotOptimize(best);
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

}  // namespace

BENCHMARK(BM_HoverPick)->UseManualTime();
BENCHMARK(BM_RayBoxLoop)->UseManualTime();
BENCH_COMPARE(BM_HoverPick, BM_RayBoxLoop);
