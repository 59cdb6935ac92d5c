// Curves through or controlled by 3-D points, evaluated by a parameter t from 0 to 1.
//
// C3Spline_CatmullRom runs through its inner control points (points 0 and count - 1 only
// steer the ends), or along straight lines between them when curved is 0; C3Spline_Bezier3
// is a chain of cubic Bezier segments sharing end points. Each spline caches its segment
// lengths, so t can be read per segment (each segment an equal share of t) or by arc
// length. Mode 0 selects the per-segment reading, mode 1 the arc-length reading.
//
// Path data comes from files and the server, so degenerate data is never fatal at
// evaluation: a segment of zero (or non-finite) length is entered at u = 0, and any number
// of segments can be mapped. A spline is used by one thread at a time.
#pragma once

#include "BTPLArray.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

#include <cstdint>

namespace NQuorrel {

class C3Spline {
public:
  enum { MODE_SEGMENT = 0, MODE_LENGTH = 1 };

  float totalLength = 0.0f;                // sum of the segment lengths, set by Update
  TSGrowableArray<C3Vector> points;        // the control points, in order
  TSGrowableArray<float> cachedSegLength;  // one length per segment

  C3Spline() = default;
  virtual ~C3Spline() = default;

  // Total length from the cached segment lengths.
  virtual float Length() = 0;
  // Recomputes every cached segment length.
  virtual void CalcSegmentLengths() = 0;
  // Position (or derivative with respect to the local segment parameter) at t, read by arc
  // length or by segment.
  virtual void PositionByLength(float t, C3Vector& out) = 0;
  virtual void PositionBySegment(float t, C3Vector& out) = 0;
  virtual void DerivativeByLength(float t, C3Vector& out) = 0;
  virtual void DerivativeBySegment(float t, C3Vector& out) = 0;
  // Moving frame at t by arc length: row a the tangent, row b the horizontal normal, row c
  // the binormal, row d the position; column 3 is not touched. A tangent that cannot be
  // found (derivative shorter than 0.01) leaves row a as the caller passed it.
  virtual void FrameByLength(float t, C44Matrix& out) = 0;
  // Copies count points in. The subclasses size the length cache and check the count
  // (a program assumption: callers check counts that come from outside data).
  virtual void StorePoints(const C3Vector* pts, uint32_t count);

  // StorePoints, then Update.
  void SetPoints(const C3Vector* pts, uint32_t count);
  // Replaces point index (fatal unless index < number of points), then Update.
  void SetPoint(uint32_t index, const C3Vector& point);
  // Recomputes the segment lengths and totalLength.
  void Update();
  // 0 for k = 0, else the sum of cachedSegLength[0 .. k-2] (for a Catmull-Rom spline the
  // arc length from point 1 to point k).
  float LengthToPoint(uint32_t k);
  // t <= 0 gives points[0], t >= 1 the last point (for Catmull-Rom the outer steering
  // points); otherwise the position by mode. An unknown mode leaves out unchanged.
  void Evaluate(float t, C3Vector& out, uint32_t mode);
  // t clamped to [0, 1]; derivative by mode; an unknown mode leaves out unchanged.
  void EvaluateDerivative(float t, C3Vector& out, uint32_t mode);
  // t clamped to [0, 1]; mode 1 gives FrameByLength; mode 0 has no frame and is fatal;
  // other modes leave out unchanged.
  void EvaluateFrame(float t, C44Matrix& out, uint32_t mode);

  C3Spline(const C3Spline&) = delete;
  C3Spline& operator=(const C3Spline&) = delete;

protected:
  // Horner evaluation of coefficients c[0 .. degree], highest power first.
  static float Poly(uint32_t degree, float x, const float* c);
  // Sum over k = 0..3 of Poly(row k)(u) * points[first + k]; rows of coefsPerRow (4, 3, 2).
  C3Vector EvalBasis(uint32_t first, float u, const float* basis, uint32_t coefsPerRow) const;
  // Length of one segment as 20 chords of the cubic basis.
  float NumericSegmentLength(uint32_t first, const float* basis) const;
  // Segment and local u for t by arc length over n segments.
  void ArcLengthToSegment(float t, uint32_t n, uint32_t& seg, float& u) const;
  // Segment and local u for t with each of n segments an equal share.
  static void UniformToSegment(float t, uint32_t n, uint32_t& seg, float& u);
  float SumSegmentLengths(uint32_t n) const;
  // Distance that is 0 rather than fatal for non-finite points.
  static float Distance(const C3Vector& a, const C3Vector& b);
  // Horizontal normal and binormal of a frame from its row a (steps shared by both kinds).
  static void CompleteFrame(C44Matrix& out);
};

class C3Spline_CatmullRom : public C3Spline {
public:
  // 1: the Catmull-Rom curve; 0: straight segments between the inner points.
  int32_t curved = 1;

  static const float s_catmullRomBasis[4][4];
  static const float s_catmullRomTangentBasis[4][3];
  static const float s_catmullRomCurvatureBasis[4][2];

  float Length() override;
  void CalcSegmentLengths() override;
  void PositionByLength(float t, C3Vector& out) override;
  void PositionBySegment(float t, C3Vector& out) override;
  void DerivativeByLength(float t, C3Vector& out) override;
  void DerivativeBySegment(float t, C3Vector& out) override;
  void FrameByLength(float t, C44Matrix& out) override;
  // Fatal unless count > 3; segments = count - 3.
  void StorePoints(const C3Vector* pts, uint32_t count) override;

  C3Vector Position(uint32_t seg, float u) const;
  C3Vector Derivative(uint32_t seg, float u) const;
  C3Vector SecondDerivative(uint32_t seg, float u) const;
  float SegmentLength(uint32_t i) const;

private:
  uint32_t Segments() const { return points.Count() - 3; }
};

class C3Spline_Bezier3 : public C3Spline {
public:
  static const float s_bezierBasis[4][4];
  static const float s_bezierTangentBasis[4][3];

  float Length() override;
  void CalcSegmentLengths() override;
  void PositionByLength(float t, C3Vector& out) override;
  void PositionBySegment(float t, C3Vector& out) override;
  void DerivativeByLength(float t, C3Vector& out) override;
  void DerivativeBySegment(float t, C3Vector& out) override;
  void FrameByLength(float t, C44Matrix& out) override;
  // Keeps 3*floor(count/3) + 1 points; fatal when that exceeds count or no segment remains
  // (a count that is a multiple of 3, or below 3).
  void StorePoints(const C3Vector* pts, uint32_t count) override;

  C3Vector Position(uint32_t seg, float u) const;
  C3Vector Derivative(uint32_t seg, float u) const;
  float SegmentLength(uint32_t i) const;

private:
  uint32_t Segments() const { return points.Count() / 3; }
};

}  // namespace NQuorrel
