// Determinants and inverses of the matrix types against a double-precision Gauss-Jordan
// inverse of the same single-precision matrix, over a few thousand random matrices.
#include "DoubleReference.h"

#include "Quorrel/C33Matrix.h"
#include "Quorrel/C34Matrix.h"
#include "Quorrel/C44Matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

using namespace NQuorrel;
using namespace NQuorrelTest;

namespace {

const int kCases = 4000;

template <int N, class M>
void ToDouble(const M& m, double (&out)[N][N]) {
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) out[i][j] = m.Get(i, j);
}

template <int N>
double Determinant(const double (&m)[N][N]) {
  double a[N][N];
  std::copy(&m[0][0], &m[0][0] + N * N, &a[0][0]);
  double det = 1.0;
  for (int c = 0; c < N; ++c) {
    int p = c;
    for (int r = c + 1; r < N; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    if (a[p][c] == 0.0) return 0.0;
    if (p != c) {
      for (int j = 0; j < N; ++j) std::swap(a[c][j], a[p][j]);
      det = -det;
    }
    det *= a[c][c];
    for (int r = c + 1; r < N; ++r) {
      double f = a[r][c] / a[c][c];
      for (int j = c; j < N; ++j) a[r][j] -= f * a[c][j];
    }
  }
  return det;
}

template <int N>
double MaxAbs(const double (&m)[N][N]) {
  double r = 0;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) r = std::max(r, std::fabs(m[i][j]));
  return r;
}

// Random entries in [-2, 2]; matrices with |det| below 0.25 are drawn again so that the
// rounding of the cofactor scheme stays within a fixed multiple of the single precision.
template <class M, int N>
void CheckGeneralInverse(uint32_t seed) {
  Floats rnd(seed);
  for (int n = 0; n < kCases; ++n) {
    M m;
    double md[N][N], ref[N][N];
    double det;
    do {
      for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) m.Set(i, j, rnd(-2.0f, 2.0f));
      ToDouble<N>(m, md);
      det = Determinant<N>(md);
    } while (std::fabs(det) < 0.25);
    ASSERT_TRUE(InvertGaussJordan<N>(md, ref));

    // Expansion by minors: N! products of N entries of magnitude 2 at most.
    double scale = std::pow(2.0, N) * (N == 3 ? 6 : 24);
    float fdet = m.Determinant();
    ASSERT_NEAR(fdet, det, 4 * FLT_EPSILON * scale) << "case " << n;

    M inv = m.Inverse(fdet);
    double tol = 8 * FLT_EPSILON * MaxAbs<N>(ref) * (1.0 + scale / std::fabs(det));
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) ASSERT_NEAR(inv.Get(i, j), ref[i][j], tol) << "case " << n << " " << i << j;
  }
}

// A rotation about a random axis, scaled by s, translated by up to 100 in each direction.
C44Matrix RandomRigid(Floats& rnd, float s) {
  C3Vector axis;
  do axis = C3Vector(rnd(-1, 1), rnd(-1, 1), rnd(-1, 1));
  while (axis.Mag() < 0.1f);
  C44Matrix m = C44Matrix::Rotation(rnd(-3.14159f, 3.14159f), axis, false);
  if (s != 1.0f) m.Scale(s);
  m.d0 = rnd(-100, 100);
  m.d1 = rnd(-100, 100);
  m.d2 = rnd(-100, 100);
  return m;
}

void ExpectInverseOf(const C44Matrix& inv, const C44Matrix& m, int n) {
  double md[4][4], ref[4][4];
  ToDouble<4>(m, md);
  ASSERT_TRUE(InvertGaussJordan<4>(md, ref));
  // The translation carries the rounding of three products of size up to 100.
  double tol = 16 * FLT_EPSILON * (1.0 + MaxAbs<4>(ref));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) ASSERT_NEAR(inv.Get(i, j), ref[i][j], tol) << "case " << n << " " << i << j;
}

}  // namespace

TEST(InverseReference, General33) { CheckGeneralInverse<C33Matrix, 3>(33); }

TEST(InverseReference, General44) { CheckGeneralInverse<C44Matrix, 4>(44); }

TEST(InverseReference, AffineInverses) {
  Floats rnd(7);
  for (int n = 0; n < kCases; ++n) {
    C44Matrix m = RandomRigid(rnd, 1.0f);
    ExpectInverseOf(m.AffineInverse(), m, n);

    C34Matrix m34(m.a0, m.a1, m.a2, m.b0, m.b1, m.b2, m.c0, m.c1, m.c2, m.d0, m.d1, m.d2);
    C34Matrix inv34 = m34.AffineInverse();
    C44Matrix inv(inv34.a0, inv34.a1, inv34.a2, 0, inv34.b0, inv34.b1, inv34.b2, 0, inv34.c0, inv34.c1, inv34.c2, 0,
                  inv34.d0, inv34.d1, inv34.d2, 1);
    ExpectInverseOf(inv, m, n);

    float s = rnd(0.25f, 4.0f);
    C44Matrix scaled = RandomRigid(rnd, s);
    ExpectInverseOf(scaled.AffineInverseScaled(s), scaled, n);
  }
}
