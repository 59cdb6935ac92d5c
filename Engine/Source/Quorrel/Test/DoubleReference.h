// Double-precision reference arithmetic for the tests that check the single-precision
// routines over random inputs: plain vectors and matrices and a seeded source of floats.
#pragma once
#include <cmath>
#include <cstdint>
#include <random>

namespace NQuorrelTest {

struct D3 {
  double x = 0, y = 0, z = 0;
};
inline D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline D3 operator*(D3 a, double f) { return {a.x * f, a.y * f, a.z * f}; }
inline double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Get(D3 a, int i) { return i == 0 ? a.x : (i == 1 ? a.y : a.z); }

// n x n matrix in row-major order; false when a pivot vanishes.
template <int N>
bool InvertGaussJordan(const double (&in)[N][N], double (&out)[N][N]) {
  double a[N][2 * N];
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) {
      a[i][j] = in[i][j];
      a[i][N + j] = i == j ? 1.0 : 0.0;
    }
  for (int c = 0; c < N; ++c) {
    int p = c;
    for (int r = c + 1; r < N; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    if (a[p][c] == 0.0) return false;
    for (int j = 0; j < 2 * N; ++j) std::swap(a[c][j], a[p][j]);
    double inv = 1.0 / a[c][c];
    for (int j = 0; j < 2 * N; ++j) a[c][j] *= inv;
    for (int r = 0; r < N; ++r) {
      if (r == c) continue;
      double f = a[r][c];
      for (int j = 0; j < 2 * N; ++j) a[r][j] -= f * a[c][j];
    }
  }
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) out[i][j] = a[i][N + j];
  return true;
}

// Uniform floats from a fixed seed, so that every run checks the same cases.
class Floats {
public:
  explicit Floats(uint32_t seed) : m_engine(seed) {}
  float operator()(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_engine); }

private:
  std::mt19937 m_engine;
};

}  // namespace NQuorrelTest
