/*
 * Evaluates position, derivative and orientation along a chain of cubic segments, with Catmull-Rom
 * or Bezier weights. Setting points stores them, measures the segments into cachedSegLength and
 * sums these into totalLength; evaluation by length relies on both being current. A query turns
 * the curve parameter t into a segment and a local u, either by travelled length or by equal
 * shares per segment, and then blends four consecutive points with a basis table. A frame adds a
 * tangent, a horizontal normal and their cross product to the position.
 */
#include "Quorrel/C3Spline.h"

#include "Quorrel/CMath.h"

#include <cmath>

namespace NQuorrel {

// One row per control point, highest power of u first. At u = 0 the weights are 0, 1, 0, 0 and at
// u = 1 they are 0, 0, 1, 0, so a segment runs from its second point to its third.
const float C3Spline_CatmullRom::s_catmullRomBasis[4][4] = {
    {-0.5f, 1.0f, -0.5f, 0.0f}, {1.5f, -2.5f, 0.0f, 1.0f}, {-1.5f, 2.0f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f, 0.0f}};
// Term-by-term derivative of the position table, and the curvature table is the derivative of this
// one; a change to one table has to be carried into the others.
const float C3Spline_CatmullRom::s_catmullRomTangentBasis[4][3] = {
    {-1.5f, 2.0f, -0.5f}, {4.5f, -5.0f, 0.0f}, {-4.5f, 4.0f, 0.5f}, {1.5f, -1.0f, 0.0f}};
const float C3Spline_CatmullRom::s_catmullRomCurvatureBasis[4][2] = {
    {-3.0f, 2.0f}, {9.0f, -5.0f}, {-9.0f, 4.0f}, {3.0f, -1.0f}};
// At u = 0.5 the weights are 1/8, 3/8, 3/8, 1/8. The curve meets the first and fourth point of a
// segment and is merely pulled towards the two between.
const float C3Spline_Bezier3::s_bezierBasis[4][4] = {
    {-1.0f, 3.0f, -3.0f, 1.0f}, {3.0f, -6.0f, 3.0f, 0.0f}, {-3.0f, 3.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
const float C3Spline_Bezier3::s_bezierTangentBasis[4][3] = {
    {-3.0f, 6.0f, -3.0f}, {9.0f, -12.0f, 3.0f}, {-9.0f, 6.0f, 0.0f}, {3.0f, 0.0f, 0.0f}};

namespace {

float Clamp01(float t) {
  if (!(t >= 0.0f)) return 0.0f;  // a NaN t reads as 0
  return t > 1.0f ? 1.0f : t;
}

// Unit vector of v when it is at least 2.3841858e-7 long, else v as it is.
C3Vector NormalizedOrKept(const C3Vector& v) {
  float len = v.Mag();
  if (len >= CMath::s_equalTolerance) return v * (1.0f / len);
  return v;
}

}  // namespace

// ---- C3Spline ----

void C3Spline::StorePoints(const C3Vector* pts, uint32_t count) {
  points.SetCount(count);
  for (uint32_t i = 0; i < count; ++i) points[i] = pts[i];
}

// Storing comes first because the derived StorePoints also sizes cachedSegLength, which Update
// then fills.
void C3Spline::SetPoints(const C3Vector* pts, uint32_t count) {
  StorePoints(pts, count);
  Update();
}

// Moving one point remeasures all segments, so a change of many points is cheaper through
// SetPoints.
void C3Spline::SetPoint(uint32_t index, const C3Vector& point) {
  points[index] = point;
  Update();
}

// Length() adds up cachedSegLength, so the segments have to be measured before it is called.
void C3Spline::Update() {
  CalcSegmentLengths();
  totalLength = Length();
}

// In Catmull-Rom numbering segment i starts at points[i + 1], so k = 3 adds segments 0 and 1.
// Writing i + 1 < k instead of i < k - 1 keeps k = 0 from wrapping; k = 0 and k = 1 both give 0.
float C3Spline::LengthToPoint(uint32_t k) {
  float sum = 0.0f;
  for (uint32_t i = 0; i + 1 < k; ++i) sum += cachedSegLength[i];
  return sum;
}

void C3Spline::Evaluate(float t, C3Vector& out, uint32_t mode) {
  if (t <= 0.0f) {
    out = points[0];
  } else if (t >= 1.0f) {
    out = points[points.Count() - 1];
  } else if (mode == MODE_SEGMENT) {
    PositionBySegment(t, out);
  } else if (mode == MODE_LENGTH) {
    PositionByLength(t, out);
  }
}

void C3Spline::EvaluateDerivative(float t, C3Vector& out, uint32_t mode) {
  t = Clamp01(t);
  if (mode == MODE_SEGMENT)
    DerivativeBySegment(t, out);
  else if (mode == MODE_LENGTH)
    DerivativeByLength(t, out);
}

void C3Spline::EvaluateFrame(float t, C44Matrix& out, uint32_t mode) {
  t = Clamp01(t);
  if (mode == MODE_LENGTH)
    FrameByLength(t, out);
  else if (mode == MODE_SEGMENT)
    BRASK_ASSERT(0);  // no per-segment frame exists
}

// Horner's scheme; c holds degree + 1 coefficients, highest power first. Degree 3, x = 2 and c =
// {1, 0, 0, 1} run through 1, 2, 4 to 9.
float C3Spline::Poly(uint32_t degree, float x, const float* c) {
  float r = c[0];
  for (uint32_t i = 1; i <= degree; ++i) r = r * x + c[i];
  return r;
}

// first is a point index, and points[first] to points[first + 3] must exist. coefsPerRow is both
// the row stride and one more than the degree: 4 for positions, 3 for tangents, 2 for second
// derivatives.
C3Vector C3Spline::EvalBasis(uint32_t first, float u, const float* basis, uint32_t coefsPerRow) const {
  C3Vector r(0.0f, 0.0f, 0.0f);
  for (uint32_t k = 0; k < 4; ++k) r += points[first + k] * Poly(coefsPerRow - 1, u, basis + k * coefsPerRow);
  return r;
}

float C3Spline::Distance(const C3Vector& a, const C3Vector& b) {
  float d2 = (b - a).SquaredMag();
  // Points from outside data may be non-finite; their chords count as zero length, which the
  // mappings then step over, instead of reaching the checked square root.
  return d2 >= 0.0f && d2 < CMath::s_infinity ? std::sqrt(d2) : 0.0f;
}

// Approximates the arc by 20 chords in equal steps of u, so apart from rounding the result does
// not exceed the true length.
float C3Spline::NumericSegmentLength(uint32_t first, const float* basis) const {
  C3Vector prev = EvalBasis(first, 0.0f, basis, 4);
  float u = 0.0f, len = 0.0f;
  for (int i = 0; i < 20; ++i) {
    u += 0.05f;
    C3Vector cur = EvalBasis(first, u, basis, 4);
    len += Distance(prev, cur);
    prev = cur;
  }
  return len;
}

// With lengths 2, 3, 5 and t = 0.4, d is 4: segment 0 ends at 2 and is passed, segment 1 ends at
// 5, and u = (4 - 2) / 3, about 0.67.
void C3Spline::ArcLengthToSegment(float t, uint32_t n, uint32_t& seg, float& u) const {
  if (n == 1) {
    seg = 0;
    u = t;
    return;
  }
  float d = t * totalLength;
  float acc = 0.0f;
  seg = 0;
  for (;;) {
    float s = acc + cachedSegLength[seg];
    // The strict test sends a distance lying exactly on a joint to the start of the next segment,
    // which also steps over zero-length segments.
    if (d < s) break;
    acc = s;
    // The last segment is accepted without a test, so rounding in d cannot carry seg past the end.
    if (++seg == n - 1) break;
  }
  // A zero-length segment (a repeated point in path data) has no inner parameter: enter it
  // at its start.
  float len = cachedSegLength[seg];
  u = len > 0.0f ? (d - acc) / len : 0.0f;
}

// With n = 4 and t = 0.6, x is 2.4, so seg is 2 and u = 4 * (0.6 - 0.5) = 0.4. At t = 1 the last
// segment is kept with u = 1.
void C3Spline::UniformToSegment(float t, uint32_t n, uint32_t& seg, float& u) {
  float x = t * static_cast<float>(n);
  // Whole part of x within [0, n - 1]; clamped before the conversion, so any number of
  // segments is mapped and a t outside [0, 1] or NaN stays in the end segments.
  if (!(x >= 0.0f))
    seg = 0;
  else if (x >= static_cast<float>(n))
    seg = n - 1;
  else
    seg = static_cast<uint32_t>(x);
  // Above 2^24 segments the float form of n can round upwards, so an x below it may still convert
  // to n.
  if (seg >= n) seg = n - 1;
  float r = 1.0f / static_cast<float>(n);
  u = static_cast<float>(n) * (t - static_cast<float>(seg) * r);
}

float C3Spline::SumSegmentLengths(uint32_t n) const {
  float sum = 0.0f;
  for (uint32_t i = 0; i < n; ++i) sum += cachedSegLength[i];
  return sum;
}

// Expects the tangent in row a. The normal is the tangent turned a quarter about z and kept
// horizontal: tangent (1, 0, 0) gives normal (0, 1, 0) and third row (0, 0, 1). A tangent along z
// has no such direction, so its normal keeps its near-zero length.
void C3Spline::CompleteFrame(C44Matrix& out) {
  C3Vector n = NormalizedOrKept(C3Vector(-out.a1, out.a0, 0.0f));
  out.b0 = n.x, out.b1 = n.y, out.b2 = n.z;
  // T x N with N.z = 0.
  float cx = -n.y * out.a2, cy = n.x * out.a2, cz = n.y * out.a0 - n.x * out.a1;
  out.c0 = cx, out.c1 = cy, out.c2 = cz;
}

// ---- C3Spline_CatmullRom ----

float C3Spline_CatmullRom::Length() { return SumSegmentLengths(Segments()); }

void C3Spline_CatmullRom::CalcSegmentLengths() {
  for (uint32_t i = 0; i < Segments(); ++i) cachedSegLength[i] = SegmentLength(i);
}

void C3Spline_CatmullRom::PositionByLength(float t, C3Vector& out) {
  uint32_t seg;
  float u;
  ArcLengthToSegment(t, Segments(), seg, u);
  out = Position(seg, u);
}

void C3Spline_CatmullRom::PositionBySegment(float t, C3Vector& out) {
  uint32_t seg;
  float u;
  UniformToSegment(t, Segments(), seg, u);
  out = Position(seg, u);
}

void C3Spline_CatmullRom::DerivativeByLength(float t, C3Vector& out) {
  uint32_t seg;
  float u;
  ArcLengthToSegment(Clamp01(t), Segments(), seg, u);
  out = Derivative(seg, u);
}

void C3Spline_CatmullRom::DerivativeBySegment(float t, C3Vector& out) {
  uint32_t seg;
  float u;
  UniformToSegment(Clamp01(t), Segments(), seg, u);
  out = Derivative(seg, u);
}

void C3Spline_CatmullRom::FrameByLength(float t, C44Matrix& out) {
  uint32_t seg;
  float u;
  ArcLengthToSegment(t, Segments(), seg, u);
  C3Vector p = Position(seg, u);
  out.d0 = p.x, out.d1 = p.y, out.d2 = p.z;

  C3Vector chord = NormalizedOrKept(points[seg + 2] - points[seg + 1]);
  C3Vector tangent = chord;
  bool haveTangent = true;
  if (curved) {
    C3Vector d = Derivative(seg, u);
    float len = d.Mag();
    if (len >= 0.01f) {
      // Both vectors have unit length here when the chord is not degenerate, so 0.5 is the cosine
      // of 60 degrees: a derivative further from the chord than that is replaced by it.
      C3Vector unit = d * (1.0f / len);
      // Near a sharp corner the derivative can swing away from the path; follow the chord then.
      tangent = Dot(unit, chord) >= 0.5f ? unit : chord;
    } else {
      // Below 0.01 the derivative gives no reliable direction. Row a keeps what the caller passed
      // in, and CompleteFrame builds on that.
      haveTangent = false;
    }
  }
  if (haveTangent) out.a0 = tangent.x, out.a1 = tangent.y, out.a2 = tangent.z;
  CompleteFrame(out);
}

void C3Spline_CatmullRom::StorePoints(const C3Vector* pts, uint32_t count) {
  // Four points make one segment and each further point adds one. The check also keeps the
  // unsigned count - 3 from wrapping.
  BRASK_ASSERT(count > 3);
  cachedSegLength.SetCount(count - 3);
  C3Spline::StorePoints(pts, count);
}

// Without curved the segment is the straight line between its two inner points; SegmentLength
// makes the same choice, so lengths and positions agree.
C3Vector C3Spline_CatmullRom::Position(uint32_t seg, float u) const {
  if (curved) return EvalBasis(seg, u, &s_catmullRomBasis[0][0], 4);
  return points[seg + 1] + (points[seg + 2] - points[seg + 1]) * u;
}

C3Vector C3Spline_CatmullRom::Derivative(uint32_t seg, float u) const {
  return EvalBasis(seg, u, &s_catmullRomTangentBasis[0][0], 3);
}

C3Vector C3Spline_CatmullRom::SecondDerivative(uint32_t seg, float u) const {
  return EvalBasis(seg, u, &s_catmullRomCurvatureBasis[0][0], 2);
}

float C3Spline_CatmullRom::SegmentLength(uint32_t i) const {
  if (curved) return NumericSegmentLength(i, &s_catmullRomBasis[0][0]);
  return Distance(points[i + 1], points[i + 2]);
}

// ---- C3Spline_Bezier3 ----

float C3Spline_Bezier3::Length() { return SumSegmentLengths(Segments()); }

void C3Spline_Bezier3::CalcSegmentLengths() {
  for (uint32_t i = 0; i < Segments(); ++i) cachedSegLength[i] = SegmentLength(i);
}

void C3Spline_Bezier3::PositionByLength(float t, C3Vector& out) {
  uint32_t seg;
  float u;
  ArcLengthToSegment(t, Segments(), seg, u);
  out = Position(seg, u);
}

void C3Spline_Bezier3::PositionBySegment(float t, C3Vector& out) {
  uint32_t seg;
  float u;
  UniformToSegment(t, Segments(), seg, u);
  out = Position(seg, u);
}

void C3Spline_Bezier3::DerivativeByLength(float t, C3Vector& out) {
  uint32_t seg;
  float u;
  ArcLengthToSegment(t, Segments(), seg, u);
  out = Derivative(seg, u);
}

void C3Spline_Bezier3::DerivativeBySegment(float t, C3Vector& out) {
  uint32_t seg;
  float u;
  UniformToSegment(t, Segments(), seg, u);
  out = Derivative(seg, u);
}

// A derivative shorter than 0.01 leaves row a as the caller supplied it, so passing the previous
// frame carries its direction on.
void C3Spline_Bezier3::FrameByLength(float t, C44Matrix& out) {
  uint32_t seg;
  float u;
  ArcLengthToSegment(t, Segments(), seg, u);
  C3Vector p = Position(seg, u);
  out.d0 = p.x, out.d1 = p.y, out.d2 = p.z;
  C3Vector d = Derivative(seg, u);
  float len = d.Mag();
  if (len >= 0.01f) {
    C3Vector unit = d * (1.0f / len);
    out.a0 = unit.x, out.a1 = unit.y, out.a2 = unit.z;
  }
  CompleteFrame(out);
}

// Neighbouring segments share an end point, so n segments take 3n + 1 points. A count of 7 gives
// two segments, 8 gives the same two and drops the last point, and 6 would need 7 points and fails
// the check before pts is read.
void C3Spline_Bezier3::StorePoints(const C3Vector* pts, uint32_t count) {
  uint32_t segs = count / 3;
  uint32_t nPoints = 3 * segs + 1;
  BRASK_ASSERT(nPoints <= count && segs > 0);
  cachedSegLength.SetCount(segs);
  C3Spline::StorePoints(pts, nPoints);
}

// Segments advance by three points: segment 1 uses points[3] to points[6] and starts where segment
// 0 ended.
C3Vector C3Spline_Bezier3::Position(uint32_t seg, float u) const {
  return EvalBasis(3 * seg, u, &s_bezierBasis[0][0], 4);
}

C3Vector C3Spline_Bezier3::Derivative(uint32_t seg, float u) const {
  return EvalBasis(3 * seg, u, &s_bezierTangentBasis[0][0], 3);
}

float C3Spline_Bezier3::SegmentLength(uint32_t i) const { return NumericSegmentLength(3 * i, &s_bezierBasis[0][0]); }

}  // namespace NQuorrel
