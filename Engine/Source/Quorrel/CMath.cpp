/*
 * Computes roots, logarithms, an arctangent, Catmull-Rom curves, and integer divisions and
 * statistics. Float and double entry points of the quadratic and the curve share templates. The
 * array routines work in place on groups of three values and finish the one or two left over with
 * ordinary roots and divisions. The logarithm table, built once on first use, is the only state
 * kept between calls.
 */
#include "Quorrel/CMath.h"

#include <cstring>
#include <initializer_list>

namespace NQuorrel {

namespace {

// x = m * 2^e with m in [1, 2), for a positive normal double.
void Decompose(double x, double& m, int32_t& e) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof(bits));
  // The exponent field is stored with 1023 added: 10.0 holds 1026, so e = 3. Putting 1023 in its
  // place on the next line leaves m = 1.25.
  e = static_cast<int32_t>((bits >> 52) & 0x7FF) - 1023;
  bits = (bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull;
  std::memcpy(&m, &bits, sizeof(m));
}

// The two 64-entry tables of the table-driven logarithm: 1/(1 + k/64) and log2(1 + k/64).
struct Log2Tables {
  double recip[64];
  double log2[64];
  Log2Tables() {
    for (int k = 0; k < 64; ++k) {
      double v = 1.0 + k / 64.0;
      recip[k] = 1.0 / v;
      log2[k] = std::log2(v);
    }
  }
};

const Log2Tables& Tables() {
  // A function-local static is built on the first call, so the table is ready even for a logarithm
  // taken while other globals are being initialised.
  static const Log2Tables s_tables;
  return s_tables;
}

// Catmull-Rom segment polynomial through P0..P3 at local u.
template <class T>
T CatmullRomSegment(T u, T p0, T p1, T p2, T p3) {
  // The coefficients make u = 0 give p1 and u = 1 give p2; p0 and p3 only shape the tangents
  // there.
  T c1 = T(0.5) * (p2 - p0);
  T c2 = p0 - T(2.5) * p1 + T(2) * p2 - T(0.5) * p3;
  T c3 = T(-0.5) * p0 + T(1.5) * p1 - T(1.5) * p2 + T(0.5) * p3;
  return p1 + u * (c1 + u * (c2 + u * c3));
}

template <class T>
T CatmullRom(T t, const T* p, uint32_t n) {
  // The negated test also turns a NaN t into 0 before the conversion to an integer.
  if (!(t >= T(0))) t = T(0);
  if (t > T(1)) t = T(1);
  uint32_t segs = n - 3;
  T x = t * static_cast<T>(segs);
  uint32_t k = static_cast<uint32_t>(x);
  // At t = 1, k would be n - 3 and the read would pass the array's end, so the last segment is
  // used with u = 1. With n = 5 and t = 0.75, x = 1.5 gives k = 1 and u = 0.5.
  if (k > n - 4) k = n - 4;
  T u = x - static_cast<T>(k);
  return CatmullRomSegment(u, p[k], p[k + 1], p[k + 2], p[k + 3]);
}

template <class T>
bool Quadratic(T a, T b, T c, T& r1, T& r2) {
  T disc = b * b - T(4) * a * c;
  // A double root, no real root or a NaN discriminant returns false and leaves r1 and r2
  // untouched.
  if (!(disc > T(0))) return false;
  T root = CMath::sqrt(disc);
  // Giving root the sign of b avoids subtracting nearly equal numbers. The roots are then q / a
  // and c / q, both from one division, so a must not be zero. For x^2 - 3x + 2, q = 2 and the
  // roots come out as 1 and 2.
  T q = (b > T(0)) ? T(-0.5) * (b + root) : T(-0.5) * (b - root);
  T inv = T(1) / (a * q);
  T x1 = q * q * inv;
  T x2 = a * c * inv;
  if (x1 < x2) {
    r1 = x1;
    r2 = x2;
  } else {
    r1 = x2;
    r2 = x1;
  }
  return true;
}

// Signed arithmetic done on the bit patterns so that out-of-range arguments wrap instead of
// overflowing; the right shifts are arithmetic.
int32_t Wrap(uint32_t u) { return static_cast<int32_t>(u); }
int32_t AddW(int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t MulW(int32_t a, uint32_t k) { return Wrap(static_cast<uint32_t>(a) * k); }

inline void Sort2(int32_t& a, int32_t& b) {
  if (a > b) {
    int32_t t = a;
    a = b;
    b = t;
  }
}

}  // namespace

uint32_t CMath::isqrt(uint32_t a) {
  if (a == 0) return 0;
  uint32_t g;
  // Newton's iteration starts from a rough guess for the size of a; each guess is at least 1, so
  // the first division is defined.
  if (a <= 255)
    g = a / 12 + 1;
  else if (a <= 65535)
    g = a / 200 + 21;
  else
    g = a / 26743 + 444;
  for (;;) {
    uint32_t q = a / g;
    int64_t d = (static_cast<int64_t>(g) - static_cast<int64_t>(q)) / 2;
    uint32_t next = static_cast<uint32_t>((static_cast<int64_t>(g) + static_cast<int64_t>(q)) / 2);
    // Once g and a / g differ by at most 1, their truncated mean is the root rounded down. For a =
    // 24, g runs 3, 5 and the result is 4.
    if (d == 0) return next;
    g = next;
  }
}

// The polynomial covers [0, 1]; larger magnitudes use atan(m) = pi/2 - atan(1/m), so h has to be
// pi/2. The coefficients sum to about pi/4, which makes both branches meet at 1.
float CMath::atan(float x, float h) {
  float m = std::fabs(x);
  bool inverted = m > 1.0f;
  if (inverted) m = 1.0f / m;
  float m2 = m * m;
  float p = m + 0.016148888f * m2 - 0.44026104f * m2 * m + 0.25906625f * m2 * m2 - 0.04955592f * m2 * m2 * m;
  if (inverted) p = h - p;
  return x < 0.0f ? -p : p;
}

double CMath::log2(double x, double c3, double c2, double c1, double c0) {
  // The bound lies above the smallest normal double, which keeps zero, negatives and subnormals
  // away from Decompose.
  if (x <= 1e-307) return 0.0;
  double m;
  int32_t e;
  Decompose(x, m, e);
  return e + ((c3 * m + c2) * m + c1) * m + c0;
}

double CMath::log2(double x, double c3, double c2, double c1, double c0, double k) {
  if (x <= 1e-307) return 0.0;
  return log2(x, c3, c2, c1, c0) * k;
}

double CMath::log2(double x) {
  if (x <= 1e-307) return -std::numeric_limits<double>::infinity();
  double m;
  int32_t e;
  Decompose(x, m, e);
  uint64_t bits;
  std::memcpy(&bits, &m, sizeof(bits));
  // The top six mantissa bits pick the table entry at or just below m, leaving a remainder r below
  // about 1/64 for a short series. For x = 10: e = 3, m = 1.25, k = 16 and r = 0, giving 3 +
  // log2(1.25), about 3.3219.
  uint32_t k = static_cast<uint32_t>((bits >> 46) & 0x3F);
  const Log2Tables& t = Tables();
  double r = m * t.recip[k] - 1.0;
  const double c6 = 1.442695040888937, c5 = -0.7213475204127876, c4 = 0.48089833404997356, c3 = -0.36067132973951144,
               c2 = 0.28830702489900673, c1 = -0.22949900023246153;
  return e + t.log2[k] + r * (c6 + r * (c5 + r * (c4 + r * (c3 + r * (c2 + r * c1)))));
}

bool CMath::quadratic(double a, double b, double c, double& r1, double& r2) { return Quadratic(a, b, c, r1, r2); }

bool CMath::quadratic(float a, float b, float c, float& r1, float& r2) { return Quadratic(a, b, c, r1, r2); }

void CMath::reciprocals(double* values, uint32_t n) {
  uint32_t groups = div3(n);
  double* v = values;
  for (uint32_t g = 0; g < groups; ++g, v += 3) {
    double y0 = recip_estimate(v[0], 0x7FDE61EEu);
    double y1 = recip_estimate(v[1], 0x7FDE61EEu);
    double y2 = recip_estimate(v[2], 0x7FDE61EEu);
    // Each Newton step squares the relative error without dividing. The three chains do not depend
    // on each other, so their operations can overlap.
    for (int i = 0; i < 4; ++i) {
      y0 = y0 * (2.0 - v[0] * y0);
      y1 = y1 * (2.0 - v[1] * y1);
      y2 = y2 * (2.0 - v[2] * y2);
    }
    v[0] = y0;
    v[1] = y1;
    v[2] = y2;
  }
  // With n = 8, two groups are done and indices 6 and 7 remain.
  for (uint32_t i = groups * 3; i < n; ++i) values[i] = 1.0 / values[i];
}

namespace {

// Four Newton steps of 1/sqrt on one group of three, interleaved.
void RsqrtGroup(const double* x, double* y) {
  for (int j = 0; j < 3; ++j) y[j] = CMath::rsqrt_estimate(x[j], 0x5FE732F7u);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) y[j] = y[j] * (1.5 - 0.5 * x[j] * y[j] * y[j]);
}

}  // namespace

void CMath::sqrts(double* values, uint32_t n) {
  uint32_t groups = div3(n);
  for (uint32_t g = 0; g < groups; ++g) {
    double* v = values + 3 * g;
    double y[3];
    RsqrtGroup(v, y);
    // x times 1/sqrt(x) is sqrt(x), so no division is needed.
    for (int j = 0; j < 3; ++j) v[j] = v[j] * y[j];
  }
  for (uint32_t i = groups * 3; i < n; ++i) values[i] = CMath::sqrt(values[i]);
}

void CMath::rsqrts(double* values, uint32_t n) {
  uint32_t groups = div3(n);
  for (uint32_t g = 0; g < groups; ++g) {
    double* v = values + 3 * g;
    double y[3];
    RsqrtGroup(v, y);
    for (int j = 0; j < 3; ++j) v[j] = y[j];
  }
  for (uint32_t i = groups * 3; i < n; ++i) {
    double s = CMath::sqrt(values[i]);
    CMATH_CHECK(s > s_minLengthD, "s", s);
    values[i] = 1.0 / s;
  }
}

double CMath::catmullrom(double t, const double* p, uint32_t n) {
  // With fewer than four points there is no segment, and the unsigned n - 4 would wrap.
  BRASK_ASSERT(n >= 4);
  return CatmullRom(t, p, n);
}

float CMath::catmullrom(float t, const float* p, uint32_t n) {
  BRASK_ASSERT(n >= 4);
  return CatmullRom(t, p, n);
}

// The constant is (2^33 + 1) / 3, so the high word halved is a / 3 rounded down for any 32-bit a.
uint32_t CMath::div3(uint32_t a) { return umulhi(0xAAAAAAABu, a) >> 1; }

int32_t CMath::div3(int32_t a) { return mulhi(0x55555556, a); }

// Shifts turn 3a into nearly 16a/5, which must fit in 32 bits. The added 2 makes up for dropped
// bits: a = 15 reaches only 47, and 49 >> 4 is 3.
uint32_t CMath::div5(uint32_t a) {
  uint32_t t = 3 * a;
  t += t >> 4;
  t += t >> 8;
  return (t + (t >> 16) + 2) >> 4;
}

// The same scheme with 64a/9: a = 9 reaches 63, and 65 >> 6 is 1.
uint32_t CMath::div9(uint32_t a) {
  uint32_t t = 7 * a;
  t += t >> 6;
  t += t >> 12;
  return (t + (t >> 24) + 2) >> 6;
}

int32_t CMath::div5(int32_t a) {
  int32_t t = MulW(a, 3);
  t = AddW(t, t >> 4);
  t = AddW(t, t >> 8);
  // Adding 15 before the shift rounds towards plus infinity: 6 gives 2 and -6 gives -1.
  return AddW(AddW(t, t >> 16), 15) >> 4;
}

int32_t CMath::div9(int32_t a) {
  int32_t t = MulW(a, 7);
  t = AddW(t, t >> 6);
  t = AddW(t, t >> 12);
  return AddW(AddW(t, t >> 24), 62) >> 6;
}

int32_t CMath::min3(int32_t a, int32_t b, int32_t c) {
  int32_t m = a < b ? a : b;
  return m < c ? m : c;
}

int32_t CMath::max3(int32_t a, int32_t b, int32_t c) {
  int32_t m = a > b ? a : b;
  return m > c ? m : c;
}

int32_t CMath::med3(int32_t a, int32_t b, int32_t c) {
  Sort2(a, b);  // a <= b
  if (c <= a) return a;
  if (c >= b) return b;
  return c;
}

int32_t CMath::range3(int32_t a, int32_t b, int32_t c) {
  return Wrap(static_cast<uint32_t>(max3(a, b, c)) - static_cast<uint32_t>(min3(a, b, c)));
}

int32_t CMath::mean3(int32_t a, int32_t b, int32_t c) { return div3(AddW(AddW(a, b), c)); }

int32_t CMath::min5(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5) {
  // The smaller of each pair moves to v1 and v4, so three candidates remain.
  Sort2(v1, v2);
  Sort2(v4, v5);
  return min3(v1, v3, v4);
}

int32_t CMath::max5(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5) {
  Sort2(v1, v2);
  Sort2(v4, v5);
  return max3(v2, v3, v5);
}

int32_t CMath::med5(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5) {
  // For 5, 1, 3, 4, 2 the pairs become (1, 5) and (2, 4), and med3(4, 3, 2) gives 3.
  Sort2(v1, v2);
  Sort2(v4, v5);
  // The larger of the two pair minima and the smaller of the two pair maxima each beat
  // two values and lose to two others at most, so the median lies between them and v3.
  return med3(v2 < v5 ? v2 : v5, v3, v1 > v4 ? v1 : v4);
}

int32_t CMath::range5(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5) {
  return Wrap(static_cast<uint32_t>(max5(v1, v2, v3, v4, v5)) - static_cast<uint32_t>(min5(v1, v2, v3, v4, v5)));
}

int32_t CMath::mean5(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5) {
  return div5(AddW(AddW(AddW(AddW(v1, v2), v3), v4), v5));
}

int32_t CMath::min9(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7, int32_t v8,
                    int32_t v9) {
  return min3(min3(v1, v2, v3), min3(v4, v5, v6), min3(v7, v8, v9));
}

int32_t CMath::max9(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7, int32_t v8,
                    int32_t v9) {
  return max3(max3(v1, v2, v3), max3(v4, v5, v6), max3(v7, v8, v9));
}

int32_t CMath::med9(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7, int32_t v8,
                    int32_t v9) {
  int32_t p[9] = {v1, v2, v3, v4, v5, v6, v7, v8, v9};
  // The classic 19-exchange median network; p[4] ends as the median.
  static const uint8_t kPairs[19][2] = {{1, 2}, {4, 5}, {7, 8}, {0, 1}, {3, 4}, {6, 7}, {1, 2}, {4, 5}, {7, 8}, {0, 3},
                                        {5, 8}, {4, 7}, {3, 6}, {1, 4}, {2, 5}, {4, 7}, {4, 2}, {6, 4}, {4, 2}};
  // Sort2 puts the smaller value at the first index, so the pairs' order and direction both
  // matter. The first nine sort each triple; the next seven leave the least maximum in p[2], the
  // middle median in p[4] and the greatest minimum in p[6].
  for (const auto& pr : kPairs) Sort2(p[pr[0]], p[pr[1]]);
  return p[4];
}

uint32_t CMath::range9(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7, int32_t v8,
                       int32_t v9) {
  // The unsigned result holds even the full spread from INT32_MIN to INT32_MAX.
  return static_cast<uint32_t>(max9(v1, v2, v3, v4, v5, v6, v7, v8, v9)) -
         static_cast<uint32_t>(min9(v1, v2, v3, v4, v5, v6, v7, v8, v9));
}

int32_t CMath::mean9(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7, int32_t v8,
                     int32_t v9) {
  int32_t s = v1;
  // The sum wraps on overflow, so the mean is meaningful only while the total fits in 32 bits.
  for (int32_t v : {v2, v3, v4, v5, v6, v7, v8, v9}) s = AddW(s, v);
  return div9(s);
}

}  // namespace NQuorrel
