// The 4x4 product, the general inverse and the point transform of 100,000 points, each
// against the same loop written plainly on doubles.
#include "Quorrel/C44Matrix.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

constexpr size_t MATRICES = 1024;
constexpr size_t POINTS = 100000;

struct D44 {
  double m[4][4];
};
struct D3 {
  double x, y, z;
};

float Value(uint32_t& x) {
  // Starting from x = 1 the state becomes 0x41C67EA6; its middle bits 0xC67E are 50,814, and
  // 50,814 / 32,768 - 1 is about 0.5507.
  x = x * 1103515245u + 12345u;
  return float((x >> 8) & 0xFFFF) / 32768.0f - 1.0f;
}

std::vector<C44Matrix> Matrices() {
  std::vector<C44Matrix> out(MATRICES);
  uint32_t x = 1;
  for (C44Matrix& m : out) {
    // Adding 3 on the diagonal puts those entries between 2 and 4 while the others stay between -1
    // and 1. This leans the matrices away from singular ones, which the inverse could not divide
    // by.
    for (uint32_t i = 0; i < 4; ++i)
      for (uint32_t j = 0; j < 4; ++j) m.Set(i, j, Value(x) + (i == j ? 3.0f : 0.0f));
  }
  return out;
}

std::vector<D44> ToDouble(const std::vector<C44Matrix>& in) {
  std::vector<D44> out(in.size());
  // A double holds any float exactly, so nothing is rounded here.
  for (size_t k = 0; k < in.size(); ++k)
    for (uint32_t i = 0; i < 4; ++i)
      for (uint32_t j = 0; j < 4; ++j) out[k].m[i][j] = in[k].Get(i, j);
  return out;
}

// Row i of a times column j of b. With the row vectors used for the points below, the product
// applies a first and then b.
D44 Multiply(const D44& a, const D44& b) {
  D44 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
  return r;
}

// Adjugate over the 2x2 minors of the top and bottom row pairs, times 1/det.
D44 Inverse(const D44& in) {
  const double(*m)[4] = in.m;
  // s0 to s5 are the 2x2 minors of rows 0 and 1, and c0 to c5 those of rows 2 and 3. Computing
  // them once serves both the determinant and all 16 entries.
  double s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1], s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
  double s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3], s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
  double s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3], s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
  double c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3], c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
  double c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2], c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
  double c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2], c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
  // The determinant pairs each top minor with the bottom minor of the other two columns, as s0
  // (columns 0 and 1) with c5 (columns 2 and 3). It must not be 0.
  double inv = 1.0 / (s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
  D44 r;
  // Columns 0 and 1 of the result use the bottom minors c, columns 2 and 3 the top minors s. For a
  // diagonal of 2s, s0 and c5 are 4 and the determinant is 16, so this entry is 2 * 4 / 16 = 0.5.
  r.m[0][0] = (m[1][1] * c5 - m[1][2] * c4 + m[1][3] * c3) * inv;
  r.m[0][1] = (-m[0][1] * c5 + m[0][2] * c4 - m[0][3] * c3) * inv;
  r.m[0][2] = (m[3][1] * s5 - m[3][2] * s4 + m[3][3] * s3) * inv;
  r.m[0][3] = (-m[2][1] * s5 + m[2][2] * s4 - m[2][3] * s3) * inv;
  r.m[1][0] = (-m[1][0] * c5 + m[1][2] * c2 - m[1][3] * c1) * inv;
  r.m[1][1] = (m[0][0] * c5 - m[0][2] * c2 + m[0][3] * c1) * inv;
  r.m[1][2] = (-m[3][0] * s5 + m[3][2] * s2 - m[3][3] * s1) * inv;
  r.m[1][3] = (m[2][0] * s5 - m[2][2] * s2 + m[2][3] * s1) * inv;
  r.m[2][0] = (m[1][0] * c4 - m[1][1] * c2 + m[1][3] * c0) * inv;
  r.m[2][1] = (-m[0][0] * c4 + m[0][1] * c2 - m[0][3] * c0) * inv;
  r.m[2][2] = (m[3][0] * s4 - m[3][1] * s2 + m[3][3] * s0) * inv;
  r.m[2][3] = (-m[2][0] * s4 + m[2][1] * s2 - m[2][3] * s0) * inv;
  r.m[3][0] = (-m[1][0] * c3 + m[1][1] * c1 - m[1][2] * c0) * inv;
  r.m[3][1] = (m[0][0] * c3 - m[0][1] * c1 + m[0][2] * c0) * inv;
  r.m[3][2] = (-m[3][0] * s3 + m[3][1] * s1 - m[3][2] * s0) * inv;
  r.m[3][3] = (m[2][0] * s3 - m[2][1] * s1 + m[2][2] * s0) * inv;
  return r;
}

void BM_Multiply44(benchmark::State& state) {
  std::vector<C44Matrix> in = Matrices(), out(MATRICES);
  for (auto _ : state) {
    // Pairs matrix 0 with 1,023, 1 with 1,022 and so on. The two indices add up to an odd number,
    // so no matrix is multiplied by itself.
    for (size_t k = 0; k < MATRICES; ++k) out[k] = in[k] * in[MATRICES - 1 - k];
    // Handing out the pointer and then clobbering memory makes the stored results count as used,
    // so the loop is not optimized away.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * MATRICES);
}

void BM_Multiply44PlainDouble(benchmark::State& state) {
  std::vector<D44> in = ToDouble(Matrices()), out(MATRICES);
  for (auto _ : state) {
    for (size_t k = 0; k < MATRICES; ++k) out[k] = Multiply(in[k], in[MATRICES - 1 - k]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * MATRICES);
}

void BM_Inverse44(benchmark::State& state) {
  std::vector<C44Matrix> in = Matrices(), out(MATRICES);
  for (auto _ : state) {
    // The determinant is computed inside the timed loop, since Inverse takes it as an argument;
    // the plain version also works it out as part of its inverse.
    for (size_t k = 0; k < MATRICES; ++k) out[k] = in[k].Inverse(in[k].Determinant());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * MATRICES);
}

void BM_Inverse44PlainDouble(benchmark::State& state) {
  std::vector<D44> in = ToDouble(Matrices()), out(MATRICES);
  for (auto _ : state) {
    for (size_t k = 0; k < MATRICES; ++k) out[k] = Inverse(in[k]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * MATRICES);
}

void BM_TransformPoints(benchmark::State& state) {
  // One matrix serves all the points, so the loop mostly measures the transform itself.
  C44Matrix m = Matrices()[0];
  std::vector<C3Vector> in(POINTS), out(POINTS);
  uint32_t x = 7;
  // Coordinates range from -100 to just under 100.
  for (C3Vector& p : in) p = C3Vector(Value(x), Value(x), Value(x)) * 100.0f;
  for (auto _ : state) {
    for (size_t i = 0; i < POINTS; ++i) out[i] = in[i] * m;
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * POINTS);
}

void BM_TransformPointsPlainDouble(benchmark::State& state) {
  D44 m = ToDouble(Matrices())[0];
  std::vector<D3> in(POINTS), out(POINTS);
  uint32_t x = 7;
  for (D3& p : in) p = D3{Value(x) * 100.0, Value(x) * 100.0, Value(x) * 100.0};
  for (auto _ : state) {
    for (size_t i = 0; i < POINTS; ++i) {
      const D3& p = in[i];
      // The point is a row vector with an implied fourth component of 1, so row 3 of the matrix is
      // added as the translation. The fourth column is not used and there is no division by w.
      out[i] = D3{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
                  p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
                  p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * POINTS);
}

}  // namespace

// Each pair is registered together, so the two times stand next to each other in the report.
BENCHMARK(BM_Multiply44);
BENCHMARK(BM_Multiply44PlainDouble);
BENCHMARK(BM_Inverse44);
BENCHMARK(BM_Inverse44PlainDouble);
BENCHMARK(BM_TransformPoints);
BENCHMARK(BM_TransformPointsPlainDouble);
