// A ship's place at a time against the curve evaluation alone: the timing of
// legs, stops and ramps should cost little beside the frame it reads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchCompare.h"
#include "Quorrel/C44Matrix.h"
#include "ShipPath.h"
#include "ShipPathTestTable.h"

namespace {

using Row = ShipPathTestRow;
using Table = ShipPathTestTable;

// Two legs of 12 nodes on a circle, each with a 5 s stop.
Table Loop() {
  Table t;
  for (int leg = 0; leg < 2; ++leg)
    for (int i = 0; i < 12; ++i) {
      float a = 6.2831855f * float(i) / 12.0f;
      t.rows.push_back({1, leg, 300.0f * std::cos(a), 300.0f * std::sin(a), 40.0f, i == 6 ? 2 : 0, 5});
    }
  return t;
}

void BM_ShipPathEvaluate(benchmark::State& state) {
  Table table = Loop();
  ShipPath<Table> path;
  path.table = &table;
  path.pathId = 1;
  path.m_shipSpeed = 30.0f;
  path.acceleration = 4.0f;
  if (!path.Build()) state.SkipWithError(path.Failure());
  uint32_t time = 0, map, motion, leg;
  NQuorrel::C3Vector position;
  float facing;
  for (auto _ : state) {
    path.Evaluate(time, &map, &motion, &position, &facing, &leg);
    benchmark::DoNotOptimize(position);
    time += 97;
  }
}
BENCHMARK(BM_ShipPathEvaluate);

// The reference: the same curve's frame at a parameter, as Evaluate reads it.
void BM_ReferenceSplineFrame(benchmark::State& state) {
  Table table = Loop();
  std::vector<NQuorrel::C3Vector> points;
  for (int i = 0; i < 12; ++i) points.emplace_back(table.rows[size_t(i)].m_x, table.rows[size_t(i)].m_y, 40.0f);
  NQuorrel::C3Spline_CatmullRom spline;
  spline.SetPoints(points.data(), uint32_t(points.size()));
  float u = 0.0f;
  NQuorrel::C44Matrix frame;
  for (auto _ : state) {
    spline.EvaluateFrame(u, frame, NQuorrel::C3Spline::MODE_LENGTH);
    benchmark::DoNotOptimize(frame);
    u += 0.0037f;
    if (u > 1.0f) u -= 1.0f;
  }
}
BENCHMARK(BM_ReferenceSplineFrame);

}  // namespace

BENCH_COMPARE(BM_ShipPathEvaluate, BM_ReferenceSplineFrame);
