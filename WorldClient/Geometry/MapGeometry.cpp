/*
 * Answers geometry questions on boxes, segments and triangles: the axis-aligned box around a
 * transformed box, whether a segment touches a box, where a line crosses a triangle, and how far a
 * point lies from a triangle. The functions share no state and work from their arguments alone.
 * Both box transforms build a local result and copy it out last, so the output may be the input
 * box itself.
 */
#include "MapGeometry.h"

#include <cmath>

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;

namespace {

C3Vector Sub(const C3Vector& a, const C3Vector& b) { return C3Vector(a.x - b.x, a.y - b.y, a.z - b.z); }
float Axis(const C3Vector& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
float& Axis(C3Vector& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Adds the extent of the box along each input axis j, scaled by m[j][i], to the
// output axis i: with row vectors this is the exact box of the eight corners.
void AccumulateBox(const float m[3][3], const CAaBox& box, CAaBox* out) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // A negative coefficient swaps the ends, hence the comparison: with -2 and an extent of 1 to
      // 3 the products are -2 and -6, so -6 goes to the minimum and -2 to the maximum.
      float a = m[j][i] * Axis(box.min, j);
      float b = m[j][i] * Axis(box.max, j);
      Axis(out->min, i) += a < b ? a : b;
      Axis(out->max, i) += a < b ? b : a;
    }
  }
}

}  // namespace

void TransformBoundingBox(const C44Matrix& matrix, const CAaBox& box, CAaBox* out) {
  const float m[3][3] = {
      {matrix.a0, matrix.a1, matrix.a2}, {matrix.b0, matrix.b1, matrix.b2}, {matrix.c0, matrix.c1, matrix.c2}};
  C3Vector translation(matrix.d0, matrix.d1, matrix.d2);
  // AccumulateBox adds to what the box already holds, so starting both corners at the translation
  // moves the result into place.
  CAaBox result(translation, translation);
  AccumulateBox(m, box, &result);
  *out = result;
}

void RotateBoundingBox(const float matrix[3][3], const CAaBox& box, CAaBox* out) {
  CAaBox result;
  AccumulateBox(matrix, box, &result);
  *out = result;
}

// Finds the last face plane the segment must cross to get in, then checks that point on the other
// two axes. For a box from 0 to 1 on each axis, start (-1, -1, 0.5) and end (2, 1, 0.5) give
// fractions 1/3 for x and 1/2 for y; at 1/2, x is 0.5 and z is 0.5, so it hits.
bool SegmentIntersectsBox(const CAaBox& box, const C3Vector& start, const C3Vector& end) {
  C3Vector d = Sub(end, start);
  float fraction[3] = {-1.0f, -1.0f, -1.0f};
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    float p = Axis(start, i);
    float q = Axis(end, i);
    float plane;
    if (p < Axis(box.min, i)) {
      // With both ends beyond the same face there can be no contact. Passing this test also means
      // the plane lies between the ends, so the fraction needs no check against 1.
      if (q < Axis(box.min, i)) return false;
      plane = Axis(box.min, i);
    } else if (p > Axis(box.max, i)) {
      if (q > Axis(box.max, i)) return false;
      plane = Axis(box.max, i);
    } else {
      continue;
    }
    inside = false;
    if (Axis(d, i) != 0.0f) fraction[i] = (plane - p) / Axis(d, i);
  }
  if (inside) return true;
  int axis = 0;
  for (int i = 1; i < 3; ++i)
    if (fraction[i] > fraction[axis]) axis = i;
  if (fraction[axis] < 0.0f) return false;
  for (int i = 0; i < 3; ++i) {
    if (i == axis) continue;
    float v = Axis(start, i) + Axis(d, i) * fraction[axis];
    // The small margin keeps rounding from rejecting a segment that just grazes an edge.
    if (v < Axis(box.min, i) - 0.00001f || v > Axis(box.max, i) + 0.00001f) return false;
  }
  return true;
}

bool SegmentRecordIntersectsBox(const CAaBox& box, const CMapSegment& segment) {
  return SegmentIntersectsBox(box, segment.start, segment.end);
}

// Accepts triangles facing either way. u and v stay multiplied by det, so the division waits until
// a hit is certain, and the comparisons flip when det is negative. t counts in lengths of
// direction and may be negative, for a crossing behind the origin; on false it is not written.
bool RayTriangleIntersect(const C3Vector& origin, const C3Vector& direction, const C3Vector& a, const C3Vector& b,
                          const C3Vector& c, float* t) {
  C3Vector e1 = Sub(b, a);
  C3Vector e2 = Sub(c, a);
  C3Vector p = Cross(direction, e2);
  float det = Dot(e1, p);
  C3Vector s = Sub(origin, a);
  C3Vector q = Cross(s, e1);
  float u = Dot(s, p);
  float v = Dot(direction, q);
  if (det > 0.000001f) {
    if (u < 0.0f || u > det || v < 0.0f || u + v > det) return false;
  } else if (det < -0.000001f) {
    if (u > 0.0f || u < det || v > 0.0f || u + v < det) return false;
  } else {
    // A det this close to zero means the line runs nearly parallel to the triangle's plane or the
    // triangle has almost no area.
    return false;
  }
  *t = Dot(e2, q) / det;
  return true;
}

// Minimises the squared distance to a + s * edge0 + t * edge1 with s and t at least 0 and s + t at
// most 1. The last two arguments are edges from a, not corners.
float PointTriangleDistanceSquared(const C3Vector& point, const C3Vector& a, const C3Vector& edge0,
                                   const C3Vector& edge1) {
  C3Vector diff = Sub(a, point);
  float ea = Dot(edge0, edge0);
  float eb = Dot(edge0, edge1);
  float ec = Dot(edge1, edge1);
  float ed = Dot(diff, edge0);
  float ee = Dot(diff, edge1);
  float ef = Dot(diff, diff);
  float det = std::fabs(ea * ec - eb * eb);
  float s = eb * ee - ec * ed;
  float t = eb * ed - ea * ee;
  // Both parameters are still multiplied by det, so this asks whether s + t is at most 1 without
  // dividing.
  if (s + t <= det) {
    if (s < 0.0f) {
      if (t < 0.0f) {  // region 4
        // A negative ed means the distance shrinks when moving from a along edge0, so the nearest
        // point is on that edge; otherwise it is on edge1 or at a.
        if (ed < 0.0f) {
          t = 0.0f;
          s = -ed >= ea ? 1.0f : -ed / ea;
        } else {
          s = 0.0f;
          t = ee >= 0.0f ? 0.0f : (-ee >= ec ? 1.0f : -ee / ec);
        }
      } else {  // region 3
        s = 0.0f;
        t = ee >= 0.0f ? 0.0f : (-ee >= ec ? 1.0f : -ee / ec);
      }
    } else if (t < 0.0f) {  // region 5
      t = 0.0f;
      s = ed >= 0.0f ? 0.0f : (-ed >= ea ? 1.0f : -ed / ea);
    } else {  // region 0
      float inv = 1.0f / det;
      s *= inv;
      t *= inv;
    }
  } else if (s < 0.0f) {  // region 2
    float tmp0 = eb + ed;
    float tmp1 = ec + ee;
    if (tmp1 > tmp0) {
      float numer = tmp1 - tmp0;
      // This is the squared length of the third edge, where s + t = 1; reaching it clamps the
      // point to the corner at the end of edge0.
      float denom = ea - 2.0f * eb + ec;
      s = numer >= denom ? 1.0f : numer / denom;
      t = 1.0f - s;
    } else {
      s = 0.0f;
      t = tmp1 <= 0.0f ? 1.0f : (ee >= 0.0f ? 0.0f : -ee / ec);
    }
  } else if (t < 0.0f) {  // region 6
    float tmp0 = eb + ee;
    float tmp1 = ea + ed;
    if (tmp1 > tmp0) {
      float numer = tmp1 - tmp0;
      float denom = ea - 2.0f * eb + ec;
      t = numer >= denom ? 1.0f : numer / denom;
      s = 1.0f - t;
    } else {
      t = 0.0f;
      s = tmp1 <= 0.0f ? 1.0f : (ed >= 0.0f ? 0.0f : -ed / ea);
    }
  } else {  // region 1
    // For a at the origin, unit edges along x and y and the point (1, 1, 0), numer is 1 and denom
    // 2, so s and t are 0.5 and the result is 0.5.
    float numer = ec + ee - eb - ed;
    if (numer <= 0.0f) {
      s = 0.0f;
    } else {
      float denom = ea - 2.0f * eb + ec;
      s = numer >= denom ? 1.0f : numer / denom;
    }
    t = 1.0f - s;
  }
  // Rounding can push a distance near zero slightly negative, which fabs prevents from reaching a
  // caller's square root.
  return std::fabs(ea * s * s + 2.0f * eb * s * t + ec * t * t + 2.0f * ed * s + 2.0f * ee * t + ef);
}
