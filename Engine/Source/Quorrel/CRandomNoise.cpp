// Lattice noise: each integer lattice point carries a hash word whose eight 4-bit
// fields encode a value and random derivatives; the noise interpolates them with cubic
// Hermite weights inside the cell.
#include "Quorrel/CRandom.h"

namespace NQuorrel {

namespace {

// G[n] = 2n/15 - 1: a field read as a value or slope in [-1, 1].
const float kG[16] = {-1.0f,   -0.8667f, -0.7333f, -0.6f,   -0.4667f, -0.3333f, -0.2f,   -0.0667f,
                      0.0667f, 0.2f,     0.3333f,  0.4667f, 0.6f,     0.7333f,  0.8667f, 1.0f};
// D1[d] = d/15 for d = -15..15 (indexed d + 15): value fields and their differences.
const float kD1[31] = {-1.0f,    -0.9333f, -0.8667f, -0.8f,    -0.7333f, -0.6667f, -0.6f,    -0.5333f,
                       -0.4667f, -0.4f,    -0.3333f, -0.2667f, -0.2f,    -0.1333f, -0.0667f, 0.0f,
                       0.0667f,  0.1333f,  0.2f,     0.2667f,  0.3333f,  0.4f,     0.4667f,  0.5333f,
                       0.6f,     0.6667f,  0.7333f,  0.8f,     0.8667f,  0.9333f,  1.0f};
// D2[d] = 2d/15: differences of two G fields.
const float kD2[31] = {-2.0f,    -1.8667f, -1.7333f, -1.6f,    -1.4667f, -1.3333f, -1.2f,    -1.0667f,
                       -0.9333f, -0.8f,    -0.6667f, -0.5333f, -0.4f,    -0.2667f, -0.1333f, 0.0f,
                       0.1333f,  0.2667f,  0.4f,     0.5333f,  0.6667f,  0.8f,     0.9333f,  1.0667f,
                       1.2f,     1.3333f,  1.4667f,  1.6f,     1.7333f,  1.8667f,  2.0f};

int32_t Nib(uint32_t w, int32_t k) { return int32_t((w >> (4 * k)) & 15); }

// Hermite weights of t and their derivatives.
struct Weights {
  float s, h10, h11;     // t^2(3 - 2t), t^3 - 2t^2 + t, t^3 - t^2
  float ds, dh10, dh11;  // 6t - 6t^2, 3t^2 - 4t + 1, 3t^2 - 2t
  explicit Weights(float t)
      : s(t * t * (3 - 2 * t)),
        h10(t * t * t - 2 * t * t + t),
        h11(t * t * t - t * t),
        ds(6 * t - 6 * t * t),
        dh10(3 * t * t - 4 * t + 1),
        dh11(3 * t * t - 2 * t) {}
  // Quantity a..b with slopes sa, sb; diff = b - a.
  float At(float a, float diff, float sa, float sb) const { return a + s * diff + h10 * sa + h11 * sb; }
  float Slope(float diff, float sa, float sb) const { return ds * diff + dh10 * sa + dh11 * sb; }
};

// A quantity interpolated along x from two corner words: its value and its x-derivative.
struct Pair {
  float v, dx;
};

// Value field (nibble hi, D1) with its slope (nibble hi - 1).
Pair AlongXValue(const Weights& w, uint32_t a, uint32_t b, int32_t hi) {
  int32_t na = Nib(a, hi), nb = Nib(b, hi);
  float sa = kG[Nib(a, hi - 1)], sb = kG[Nib(b, hi - 1)];
  float diff = kD1[nb - na + 15];
  return {w.At(kD1[na + 15], diff, sa, sb), w.Slope(diff, sa, sb)};
}

// G field (nibble hi) with its slope (nibble hi - 1).
Pair AlongXG(const Weights& w, uint32_t a, uint32_t b, int32_t hi) {
  int32_t na = Nib(a, hi), nb = Nib(b, hi);
  float sa = kG[Nib(a, hi - 1)], sb = kG[Nib(b, hi - 1)];
  float diff = kD2[nb - na + 15];
  return {w.At(kG[na], diff, sa, sb), w.Slope(diff, sa, sb)};
}

// Whole part (as CMath::split) and single-precision fraction of a coordinate.
int32_t Split(double c, float& f) {
  double frac;
  int32_t whole;
  CMath::split(c, frac, whole);
  f = float(frac);
  return whole;
}

float Remap(float r) { return r * r * (3 - 2 * r); }

}  // namespace

float CRandom::Noise1(double x) {
  float fx;
  int32_t ix = Split(x, fx);
  uint32_t c[2];
  HashCell1(ix, c);
  Weights w(fx);
  float v = AlongXValue(w, c[0], c[1], 7).v;
  return Remap(0.75f * v + 0.125f);
}

float CRandom::Noise2(double x, double y) {
  float fx, fy;
  int32_t ix = Split(x, fx);
  int32_t iy = Split(y, fy);
  uint32_t c[4];
  HashCell2(ix, iy, c);
  Weights wx(fx), wy(fy);
  // Along x at each y: the value (nibbles 7, 6) and its y-slope (5, 4); then along y.
  float v0 = AlongXValue(wx, c[0], c[1], 7).v, y0 = AlongXG(wx, c[0], c[1], 5).v;
  float v1 = AlongXValue(wx, c[2], c[3], 7).v, y1 = AlongXG(wx, c[2], c[3], 5).v;
  float v = wy.At(v0, v1 - v0, y0, y1) + 0.3f;
  return v * v * (1.17188f - 0.48828f * v);
}

float CRandom::Noise3Gradient(double x, double y, double z, C3Vector& gradient) {
  float fx, fy, fz;
  int32_t ix = Split(x, fx);
  int32_t iy = Split(y, fy);
  int32_t iz = Split(z, fz);
  uint32_t c[8];
  HashCell3(ix, iy, iz, c);
  Weights wx(fx), wy(fy), wz(fz);

  // Along x, for each (dy, dz): V, Y, Z and W with their x-derivatives.
  Pair V[2][2], Y[2][2], Z[2][2], W[2][2];
  for (int32_t dz = 0; dz < 2; ++dz) {
    for (int32_t dy = 0; dy < 2; ++dy) {
      uint32_t a = c[2 * dy + 4 * dz], b = c[1 + 2 * dy + 4 * dz];
      V[dy][dz] = AlongXValue(wx, a, b, 7);
      Y[dy][dz] = AlongXG(wx, a, b, 5);
      Z[dy][dz] = AlongXG(wx, a, b, 3);
      W[dy][dz] = AlongXG(wx, a, b, 1);
    }
  }
  // Along z at each y: V with slopes Z and Y with slopes W, the x-derivatives carried
  // through the same (linear) step, and the z-derivatives from the weight derivatives.
  float vy[2], yy[2], vyDx[2], yyDx[2], vyDz[2], yyDz[2];
  for (int32_t dy = 0; dy < 2; ++dy) {
    const Pair *v = V[dy], *yq = Y[dy], *zq = Z[dy], *wq = W[dy];
    vy[dy] = wz.At(v[0].v, v[1].v - v[0].v, zq[0].v, zq[1].v);
    yy[dy] = wz.At(yq[0].v, yq[1].v - yq[0].v, wq[0].v, wq[1].v);
    vyDx[dy] = wz.At(v[0].dx, v[1].dx - v[0].dx, zq[0].dx, zq[1].dx);
    yyDx[dy] = wz.At(yq[0].dx, yq[1].dx - yq[0].dx, wq[0].dx, wq[1].dx);
    vyDz[dy] = wz.Slope(v[1].v - v[0].v, zq[0].v, zq[1].v);
    yyDz[dy] = wz.Slope(yq[1].v - yq[0].v, wq[0].v, wq[1].v);
  }
  // Along y.
  float r = wy.At(vy[0], vy[1] - vy[0], yy[0], yy[1]);
  gradient.x = wy.At(vyDx[0], vyDx[1] - vyDx[0], yyDx[0], yyDx[1]);
  gradient.y = wy.Slope(vy[1] - vy[0], yy[0], yy[1]);
  gradient.z = wy.At(vyDz[0], vyDz[1] - vyDz[0], yyDz[0], yyDz[1]);
  return Remap(0.625f * r + 0.1875f);
}

float CRandom::Noise3(double x, double y, double z) {
  C3Vector unused;
  return Noise3Gradient(x, y, z, unused);
}

float CRandom::FractalNoise3(double x, double y, double z, C3Vector& gradient) {
  float sum = 0.0f;
  gradient = C3Vector(0.0f, 0.0f, 0.0f);
  double scale = 1.0;
  float weight = 1.0f;
  for (int32_t k = 0; k < 5; ++k, scale *= 2.0, weight *= 0.5f) {
    C3Vector g;
    sum += Noise3Gradient(scale * x, scale * y, scale * z, g) * weight;
    gradient.x += g.x;
    gradient.y += g.y;
    gradient.z += g.z;
  }
  return sum * 0.516129f;
}

}  // namespace NQuorrel
