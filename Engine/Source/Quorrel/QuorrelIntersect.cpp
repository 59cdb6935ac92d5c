/*
 * Answers whether, and often where, two shapes meet: rays, points and segments against spheres,
 * planes, boxes, cones and triangles, and boxes or facets against each other. The functions keep
 * no state between calls; the public ones check arguments and pass the work to the shared helpers
 * in the unnamed namespace. Polygon and facet tests drop one coordinate and finish in two
 * dimensions, so the choice of dropped axis matters throughout. A ray distance is a multiple of
 * ray.direction, hence a true length only when that direction has unit length.
 */
#include "Quorrel/QuorrelIntersect.h"

#include "SErr.h"

#include <cmath>
#include <limits>

namespace NQuorrel {

namespace {

// Projection pairs by dropped axis: x keeps (y, z), y keeps (z, x), z keeps (x, y).
const uint32_t kProjection[3][2] = {{1, 2}, {2, 0}, {0, 1}};

// The kept pair follows cyclic axis order, so dropping y from (4, 5, 6) gives (6, 4), not (4, 6).
C2Vector Project(const C3Vector& p, uint32_t axis) { return {p[kProjection[axis][0]], p[kProjection[axis][1]]}; }

// Crossings test over n vertices fetched by vertex(i).
template <class Vertex>
bool Crossings(const C3Vector& point, uint32_t n, uint32_t axis, Vertex vertex) {
  if (n == 0) return false;  // a polygon from map data may be empty; there is no last vertex then
  uint32_t ui = kProjection[axis][0], vi = kProjection[axis][1];
  float pu = point[ui], pv = point[vi];
  C3Vector prev = vertex(n - 1);
  // A vertex exactly at pv counts as above. This half-open rule makes an edge chain passing
  // through a vertex at that height count once there, and horizontal edges never count.
  bool abovePrev = prev[vi] >= pv;
  bool inside = false;
  for (uint32_t i = 0; i < n; ++i) {
    C3Vector cur = vertex(i);
    bool above = cur[vi] >= pv;
    if (above != abovePrev) {
      // Tells on which side of the point the edge crosses height pv, without dividing by the
      // edge's height. The inequality turns round with the edge's direction, which is why side is
      // compared with above. For the square (0,0), (1,0), (1,1), (0,1) and the point (0.5, 0.5),
      // the edge at u = 0 leaves inside alone and the edge at u = 1 flips it once, giving true.
      bool side = (prev[ui] - cur[ui]) * (cur[vi] - pv) >= (cur[ui] - pu) * (prev[vi] - cur[vi]);
      if (side == above) inside = !inside;
    }
    prev = cur;
    abovePrev = above;
  }
  return inside;
}

// Moller-Trumbore test that accepts both faces. u and v are the weights of v1 and v2, and
// tolerance widens the triangle in those weights, not in world units. The distance is not checked
// for sign, so a triangle behind the origin is reported with a negative one. For v0 = (0,0,0), v1
// = (1,0,0), v2 = (0,1,0) and a ray from (0.25, 0.25, 1) along (0, 0, -1), det is 1, u and v are
// 0.25 and the distance is 1.
bool RayTriangle(const C3Ray& ray, const C3Vector& v0, const C3Vector& v1, const C3Vector& v2, float* distance,
                 C2Vector* uv, float tolerance) {
  C3Vector e1 = v1 - v0, e2 = v2 - v0;
  C3Vector p = Cross(ray.direction, e2);
  float det = Dot(e1, p);
  if (!(det <= -1e-6f || det >= 1e-6f)) return false;  // parallel (or NaN)
  float inv = 1.0f / det;
  C3Vector s = ray.origin - v0;
  float u = Dot(s, p) * inv;
  float hi = 1.0f + tolerance;
  if (u < -tolerance || u > hi) return false;
  C3Vector q = Cross(s, e1);
  float v = Dot(ray.direction, q) * inv;
  // The third weight is 1 - u - v, so bounding u + v by 1 + tolerance gives that edge the same
  // margin as the other two.
  if (v < -tolerance || u + v > hi) return false;
  if (distance) *distance = Dot(e2, q) * inv;
  if (uv) *uv = C2Vector(u, v);
  return true;
}

// One-sided form of RayTriangle without a tolerance. det is positive only when the ray runs
// against Cross(e1, e2), so triangles seen from behind fail at once.
bool RayTriangleCulled(const C3Ray& ray, const C3Vector& v0, const C3Vector& v1, const C3Vector& v2, float* distance,
                       C2Vector* uv) {
  C3Vector e1 = v1 - v0, e2 = v2 - v0;
  C3Vector p = Cross(ray.direction, e2);
  float det = Dot(e1, p);
  if (!(det >= 1e-6f)) return false;
  C3Vector s = ray.origin - v0;
  float u = Dot(s, p);
  // u and v are still multiplied by det here, so they are compared with det instead of 1; the
  // division waits until a hit is certain and an output is wanted.
  if (u < 0.0f || u > det) return false;
  C3Vector q = Cross(s, e1);
  float v = Dot(ray.direction, q);
  if (v < 0.0f || u + v > det) return false;
  if (distance || uv) {
    float inv = 1.0f / det;
    if (distance) *distance = Dot(e2, q) * inv;
    if (uv) *uv = C2Vector(u * inv, v * inv);
  }
  return true;
}

// Edge function of p against a->b.
float Edge(const C2Vector& p, const C2Vector& a, const C2Vector& b) {
  // Positive when p lies to the left of a->b, negative to the right, zero on the line.
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Arvo's test over the first `axes` components.
bool BoxSphere(const CAaBox& box, const C3Vector& c, float radius, uint32_t kind, uint32_t axes) {
  float r2 = radius * radius;
  float dmin = 0.0f, dmax = 0.0f;
  bool face = false;
  for (uint32_t i = 0; i < axes; ++i) {
    float lo = box.min[i], hi = box.max[i], ci = c[i];
    float a2 = (ci - lo) * (ci - lo), b2 = (ci - hi) * (ci - hi);
    switch (kind) {
      case BOXSPHERE_HOLLOW_HOLLOW:
        if (ci < lo) {
          dmin += a2;
          face = true;
        } else if (ci > hi) {
          dmin += b2;
          face = true;
        } else if ((a2 < b2 ? a2 : b2) <= r2) {
          face = true;
        }
        dmax += a2 > b2 ? a2 : b2;
        break;
      case BOXSPHERE_HOLLOW_SOLID:
        if (ci < lo) {
          dmin += a2;
          face = true;
        } else if (ci > hi) {
          dmin += b2;
          face = true;
        } else if (ci - lo <= radius || hi - ci <= radius) {
          face = true;
        }
        break;
      case BOXSPHERE_SOLID_HOLLOW:
        if (ci < lo)
          dmin += a2;
        else if (ci > hi)
          dmin += b2;
        dmax += a2 > b2 ? a2 : b2;
        break;
      case BOXSPHERE_SOLID_SOLID:
        if (ci < lo)
          dmin += a2;
        else if (ci > hi)
          dmin += b2;
        break;
      default: BRASK_ASSERT(0);  // unknown kind
    }
  }
  switch (kind) {
    case BOXSPHERE_HOLLOW_HOLLOW: return face && dmin <= r2 && r2 <= dmax;
    case BOXSPHERE_HOLLOW_SOLID: return face && dmin <= r2;
    case BOXSPHERE_SOLID_HOLLOW: return dmin <= r2 && r2 <= dmax;
    default: return dmin <= r2;
  }
}

// Axis dropped when projecting by a facet normal: x when it dominates, else z when |x| > |y|
// or |z| > |y|, else y.
uint32_t DropAxis(const C3Vector& n) {
  float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  if (ax > ay && ax > az) return 0;
  if (ax > ay || az > ay) return 2;
  return 1;
}

}  // namespace

// Here l points from the sphere's centre to the ray origin, the reverse of l in the C3Ray
// overload, so a positive ld means the ray is moving away. d must have unit length because ld * ld
// is subtracted undivided. A ray that only touches the sphere is a miss.
bool IntersectRaySphere(const double* l, const double* d, double radiusSquared) {
  double l2 = l[0] * l[0] + l[1] * l[1] + l[2] * l[2];
  if (l2 < radiusSquared) return true;
  double ld = l[0] * d[0] + l[1] * d[1] + l[2] * d[2];
  if (ld > 0.0) return false;
  return l2 - ld * ld < radiusSquared;
}

// Needs a unit direction: tca is the distance along the ray to the point nearest the centre and m2
// the squared distance from there to the centre. Touching counts as a hit, unlike in the double
// form.
bool IntersectRaySphere(const C3Ray& ray, const C3Sphere& sphere, float* distance, C3Vector* point) {
  C3Vector l = sphere.center - ray.origin;
  float l2 = l.SquaredMag();
  float r2 = sphere.radius * sphere.radius;
  float tca = Dot(l, ray.direction);
  if (tca < 0.0f && l2 > r2) return false;
  float m2 = l2 - tca * tca;
  if (!(m2 <= r2)) return false;  // also rejects NaN input before the square root
  // Outside the sphere the entry point is reported, inside it the exit. With the centre 5 ahead
  // and radius 1 the distance is 5 - 1 = 4; starting at the centre it is 1. point is derived from
  // distance and is filled only when distance is requested too.
  if (distance) {
    float thc = std::sqrt(r2 - m2);
    *distance = l2 > r2 ? tca - thc : tca + thc;
    if (point) *point = ray.origin + ray.direction * *distance;
  }
  return true;
}

// s is the origin's signed height over the plane, in units of the normal's length. Planes behind
// the origin are accepted with a negative t: for normal (0, 0, 1), distance -2 and origin (0, 0,
// 5), direction (0, 0, -1) gives t = 3 and (0, 0, 1) gives t = -3.
bool IntersectRayPlane(const C3Ray& ray, const C4Plane& plane, float* distance, C3Vector* point, float thickness) {
  float den = Dot(plane.normal, ray.direction);
  float s = Dot(plane.normal, ray.origin) + plane.distance;
  float t;
  // A nearly parallel ray would divide by almost zero, so it hits only if its origin lies within
  // thickness, at t = 0. The comparison is strict: with thickness 0 a ray running inside the plane
  // misses.
  if (std::fabs(den) < 0.0001f) {
    if (!(std::fabs(s) < thickness)) return false;
    t = 0.0f;
  } else {
    t = std::fabs(s) < thickness ? 0.0f : -s / den;
  }
  if (distance) *distance = t;
  if (point) *point = ray.origin + ray.direction * t;
  return true;
}

// Finds the one side plane through which the ray could enter, then checks that the hit on it lies
// within the other two axis ranges. The outputs may already be overwritten when the result is
// false.
bool IntersectRayBox(const C3Ray& ray, const CAaBox& box, float* distance, C3Vector* point) {
  float localDistance;
  C3Vector localPoint;
  if (!distance) distance = &localDistance;
  if (!point) point = &localPoint;

  enum { LEFT, RIGHT, MIDDLE };
  int where[3];
  float candidate[3] = {0.0f, 0.0f, 0.0f};
  bool inside = true;
  for (uint32_t i = 0; i < 3; ++i) {
    if (ray.origin[i] < box.min[i]) {
      where[i] = LEFT;
      candidate[i] = box.min[i];
      inside = false;
    } else if (ray.origin[i] > box.max[i]) {
      where[i] = RIGHT;
      candidate[i] = box.max[i];
      inside = false;
    } else {
      where[i] = MIDDLE;
    }
  }
  if (inside) {
    *distance = 0.0f;
    *point = ray.origin;
    return true;
  }
  float t[3];
  // The ray is within the box only after passing every near plane, so the largest t is the sole
  // candidate. Axes already in range, or along which the ray does not move, get -1 and cannot win
  // over a plane ahead.
  for (uint32_t i = 0; i < 3; ++i)
    t[i] = (where[i] != MIDDLE && ray.direction[i] != 0.0f) ? (candidate[i] - ray.origin[i]) * (1.0f / ray.direction[i])
                                                            : -1.0f;
  uint32_t plane = 0;
  for (uint32_t i = 1; i < 3; ++i)
    if (t[i] > t[plane]) plane = i;
  // No candidate ahead means the box lies behind the ray or the ray never approaches it. Past this
  // line plane is not a MIDDLE axis, so its candidate is valid.
  if (!(t[plane] >= 0.0f)) return false;
  *distance = t[plane];
  for (uint32_t i = 0; i < 3; ++i) {
    if (i == plane) {
      (*point)[i] = candidate[i];
    } else {
      (*point)[i] = ray.origin[i] + t[plane] * ray.direction[i];
      // For the box from 0 to 1 and origin (-1, 0.5, -2), direction (1, 0, 1) has t = 2 on z and
      // arrives at x = 1, a hit; direction (1, 0, 0.5) has t = 4 and arrives at x = 3, a miss.
      if ((*point)[i] < box.min[i] || (*point)[i] > box.max[i]) return false;
    }
  }
  return true;
}

// Works on local t and p so that the caller's outputs change only on a hit. A negative t from the
// plane test is passed on.
bool IntersectRayFacet(const C3Ray& ray, const CFacet& facet, float* distance, C3Vector* point, float thickness) {
  float t;
  C3Vector p;
  if (!IntersectRayPlane(ray, facet.plane, &t, &p, thickness)) return false;
  if (!PointInPolygon(p, facet.vertices, 3, facet.plane.normal.MajorAxis())) return false;
  if (distance) *distance = t;
  if (point) *point = p;
  return true;
}

bool IntersectRayTriangle(const C3Ray& ray, const C3Vector* verts, float* distance, C2Vector* uv, float tolerance) {
  BRASK_VALIDATE(verts, "verts");
  return RayTriangle(ray, verts[0], verts[1], verts[2], distance, uv, tolerance);
}

bool IntersectRayTriangle(const C3Ray& ray, const C3Vector* verts, uint16_t i0, uint16_t i1, uint16_t i2,
                          float* distance, C2Vector* uv, float tolerance) {
  BRASK_VALIDATE(verts, "verts");
  return RayTriangle(ray, verts[i0], verts[i1], verts[i2], distance, uv, tolerance);
}

bool IntersectRayTriangle(const C3Ray& ray, const C3Vector* verts, uint32_t i0, uint32_t i1, uint32_t i2,
                          float* distance, C2Vector* uv, float tolerance) {
  BRASK_VALIDATE(verts, "verts");
  return RayTriangle(ray, verts[i0], verts[i1], verts[i2], distance, uv, tolerance);
}

bool IntersectRayTriangleCulled(const C3Ray& ray, const C3Vector* verts, float* distance, C2Vector* uv) {
  BRASK_VALIDATE(verts, "verts");
  return RayTriangleCulled(ray, verts[0], verts[1], verts[2], distance, uv);
}

bool IntersectRayTriangleCulled(const C3Ray& ray, const C3Vector* verts, uint16_t i0, uint16_t i1, uint16_t i2,
                                float* distance, C2Vector* uv) {
  BRASK_VALIDATE(verts, "verts");
  return RayTriangleCulled(ray, verts[i0], verts[i1], verts[i2], distance, uv);
}

// A point P is on the cone's surface when (axis . (P - apex))^2 = cos^2 * |P - apex|^2. Inserting
// the ray gives a*t^2 + 2*b*t + k = 0, where b is half the usual linear coefficient; hence disc
// has no factor 4 and the linear case divides by 2 * b.
bool IntersectRayCone(const C3Ray& ray, const C3Cone& cone, float* distance, C3Vector* point) {
  float localDistance;
  C3Vector localPoint;
  if (!distance) distance = &localDistance;
  if (!point) point = &localPoint;

  const C3Vector& d = ray.direction;
  C3Vector delta = ray.origin - cone.apex;
  float c2 = cone.cosHalfAngle * cone.cosHalfAngle;
  float da = Dot(d, cone.axis), ea = Dot(delta, cone.axis);
  float a = da * da - d.SquaredMag() * c2;
  float b = da * ea - c2 * Dot(d, delta);
  float k = ea * ea - c2 * delta.SquaredMag();
  float t;
  if (std::fabs(a) < 1e-6f) {
    if (std::fabs(b) < 1e-6f) {
      if (!(std::fabs(k) < 1e-6f)) return false;
      *distance = 0.0f;
      *point = ray.origin;
      return true;
    }
    t = -k / (2.0f * b);
  } else {
    float disc = b * b - a * k;
    if (!(disc >= 0.0f)) return false;  // NaN too
    if (disc == 0.0f) {
      t = -b / a;
    } else {
      float root = std::sqrt(disc);
      float t1 = (-b - root) / a, t2 = (-b + root) / a;
      if (t1 >= 0.0f && t2 >= 0.0f)
        t = t1 < t2 ? t1 : t2;
      else if (t1 >= 0.0f)
        t = t1;
      else if (t2 >= 0.0f)
        t = t2;
      else
        t = std::numeric_limits<float>::max();
    }
  }
  *distance = t;
  *point = ray.origin + d * t;
  // The squared equation also describes the mirrored cone behind the apex; a point there has h at
  // or below 0 and is refused. A length of 0 means the cone has no end.
  float h = Dot(cone.axis, *point - cone.apex);
  if (!(h > 0.0f)) return false;
  if (cone.length != 0.0f) return h < cone.length;
  return true;
}

bool PointInPolygon(const C3Vector& point, const C3Vector* polygon, uint32_t n, uint32_t axis) {
  BRASK_ASSERT(axis <= C3Vector::C3AXIS_Z);
  BRASK_ASSERT(polygon);
  return Crossings(point, n, axis, [polygon](uint32_t i) { return polygon[i]; });
}

bool PointInPolygon(const C3Vector& point, const C3Vector* verts, const uint16_t* indices, uint32_t n, uint32_t axis) {
  BRASK_ASSERT(axis <= C3Vector::C3AXIS_Z);
  BRASK_ASSERT(verts);
  BRASK_ASSERT(indices);
  return Crossings(point, n, axis, [verts, indices](uint32_t i) { return verts[indices[i]]; });
}

bool PointInPolygon(const C3Vector& point, const C3Vector* verts, const uint32_t* indices, uint32_t n, uint32_t axis) {
  BRASK_ASSERT(axis <= C3Vector::C3AXIS_Z);
  BRASK_ASSERT(verts);
  BRASK_ASSERT(indices);
  return Crossings(point, n, axis, [verts, indices](uint32_t i) { return verts[indices[i]]; });
}

// Compares squares to avoid a root. Points on the surface, the apex and the end cap at h = length
// count as inside; a length of 0 sets no end.
bool PointInCone(const C3Vector& point, const C3Cone& cone) {
  C3Vector d = point - cone.apex;
  float h = Dot(cone.axis, d);
  float c2 = cone.cosHalfAngle * cone.cosHalfAngle;
  if (!(c2 * d.SquaredMag() <= h * h)) return false;
  if (cone.length != 0.0f && !(h <= cone.length)) return false;
  return true;
}

// alpha / den and beta / den are the positions along p1-p2 and p3-p4; comparing against den by its
// sign avoids the division. Shared end points count, parallel segments do not, even when they
// overlap. For (0,0)-(2,2) and (0,2)-(2,0), den is -8 and alpha and beta are -4, both halfway.
bool IntersectSegments2(const C2Vector& p1, const C2Vector& p2, const C2Vector& p3, const C2Vector& p4) {
  C2Vector a = p2 - p1, b = p3 - p4, c = p1 - p3;
  float den = a.y * b.x - a.x * b.y;
  float alpha = b.y * c.x - b.x * c.y;
  float beta = a.x * c.y - a.y * c.x;
  if (den > 0.0f) return alpha >= 0.0f && alpha <= den && beta >= 0.0f && beta <= den;
  if (den < 0.0f) return alpha <= 0.0f && alpha >= den && beta <= 0.0f && beta >= den;
  return false;
}

// out receives the crossing of the two infinite lines even when the result is false because it
// lies beyond a segment; it stays untouched only when den is too small. den grows with both
// segment lengths as well as the angle, so the 0.001 limit is not a pure angle limit.
bool IntersectSegments2Point(const C2Vector& p1, const C2Vector& p2, const C2Vector& p3, const C2Vector& p4,
                             C2Vector& out) {
  float den = p1.x * (p4.y - p3.y) + p2.x * (p3.y - p4.y) + p4.x * (p2.y - p1.y) + p3.x * (p1.y - p2.y);
  if (!(std::fabs(den) >= 0.001f)) return false;
  float s = (p1.x * (p4.y - p3.y) + p3.x * (p1.y - p4.y) + p4.x * (p3.y - p1.y)) / den;
  out = p1 + (p2 - p1) * s;
  float t = -(p2.x * (p1.y - p3.y) + p1.x * (p3.y - p2.y) + p3.x * (p2.y - p1.y)) / den;
  return s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f;
}

// Tests the triangle's outline only: a segment wholly inside gives false, so the facet tests pair
// this with PointInTriangle2.
bool IntersectSegmentTriangle2(const C2Vector& p1, const C2Vector& p2, const C2Vector& a, const C2Vector& b,
                               const C2Vector& c) {
  return IntersectSegments2(p1, p2, a, b) || IntersectSegments2(p1, p2, b, c) || IntersectSegments2(p1, p2, c, a);
}

bool PointInTriangle2(const C2Vector& p, const C2Vector& a, const C2Vector& b, const C2Vector& c) {
  float e1 = Edge(p, a, b), e2 = Edge(p, b, c), e3 = Edge(p, c, a);
  // Comparing signs with e1, not with a fixed sign, lets the triangle be wound either way.
  return e2 * e1 >= 0.0f && e3 * e1 >= 0.0f;
}

bool IntersectBoxSphere(const CAaBox& box, const C3Vector& center, float radius, uint32_t kind) {
  return BoxSphere(box, center, radius, kind, 3);
}

// Uses x and y only; the z values of box and center are ignored.
bool IntersectRectCircle(const CAaBox& box, const C3Vector& center, float radius, uint32_t kind) {
  return BoxSphere(box, center, radius, kind, 2);
}

// Separating axis test: the boxes are apart if, along some axis, the centre distance exceeds the
// sum of both half-sizes projected on it. extents are therefore half-sizes and axes must be unit
// and mutually perpendicular. Touching counts: with extents 1 and aligned axes, centres 2 apart
// meet and centres 3 apart do not.
bool IntersectBoxes(const COrientedBox& A, const COrientedBox& B) {
  C3Vector T = B.center - A.center;
  float a[3] = {A.extents.x, A.extents.y, A.extents.z};
  float b[3] = {B.extents.x, B.extents.y, B.extents.z};
  float R[3][3], absR[3][3], t[3];
  for (int i = 0; i < 3; ++i) {
    t[i] = Dot(T, A.axes[i]);  // T in A's frame
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Dot(A.axes[i], B.axes[j]);
      absR[i][j] = std::fabs(R[i][j]);
    }
  }
  for (int i = 0; i < 3; ++i) {
    float rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
    if (std::fabs(t[i]) > a[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
    if (std::fabs(Dot(T, B.axes[j])) > b[j] + ra) return false;
  }
  // The nine cross products of an axis of A with one of B catch boxes separated edge to edge,
  // which the six face axes miss. Each product is expanded in A's frame, so T's projection reduces
  // to two terms of t and R.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
      float rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
      float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
      if (dist > ra + rb) return false;
    }
  }
  return true;
}

// If no edges cross, the triangles are either apart or one contains the other, so a single vertex
// of each settles it. One projection serves both because they share a plane.
bool IntersectFacetsCoplanar(const CFacet& a, const CFacet& b) {
  uint32_t drop = DropAxis(a.plane.normal);
  C2Vector a0 = Project(a.vertices[0], drop), a1 = Project(a.vertices[1], drop), a2 = Project(a.vertices[2], drop);
  C2Vector b0 = Project(b.vertices[0], drop), b1 = Project(b.vertices[1], drop), b2 = Project(b.vertices[2], drop);
  return IntersectSegmentTriangle2(a0, a1, b0, b1, b2) || IntersectSegmentTriangle2(a1, a2, b0, b1, b2) ||
         IntersectSegmentTriangle2(a2, a0, b0, b1, b2) || PointInTriangle2(a0, b0, b1, b2) ||
         PointInTriangle2(b0, a0, a1, a2);
}

// Cuts A with B's plane and tests the resulting segment against B in two dimensions. Vertices
// within 0.01 of the plane count as lying in it, so near-coplanar facets take the coplanar path.
bool IntersectFacets(const CFacet& a, const CFacet& b) {
  enum { BELOW, ON, ABOVE };
  float s[3];
  int cls[3];
  uint32_t count[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    s[k] = Dot(b.plane.normal, a.vertices[k]) + b.plane.distance;
    cls[k] = s[k] > 0.01f ? ABOVE : (s[k] >= -0.01f ? ON : BELOW);
    ++count[cls[k]];
  }
  if (count[ON] == 3) return IntersectFacetsCoplanar(a, b);
  // All of A strictly on one side of B's plane: no crossing exists.
  if (count[ABOVE] == 3 || count[BELOW] == 3) return false;

  C3Vector cross[2];
  uint32_t n = 0;
  // This case needs its own branch because the general loop stops after two class changes. In the
  // order ABOVE, ON, BELOW both would fall at the ON vertex and the segment would shrink to a
  // point.
  if (count[ON] == 1 && count[ABOVE] == 1 && count[BELOW] == 1) {
    // Every edge changes class; the segment runs from the vertex in the plane to the true
    // crossing of the edge between the other two.
    for (int k = 0; k < 3; ++k) {
      if (cls[k] == ON) {
        int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
        float w = s[k1] / (s[k1] - s[k2]);
        cross[0] = a.vertices[k];
        cross[1] = a.vertices[k1] + (a.vertices[k2] - a.vertices[k1]) * w;
        n = 2;
      }
    }
  } else {
    for (int k = 0; k < 3 && n < 2; ++k) {
      int next = (k + 1) % 3;
      if (cls[k] == cls[next]) continue;
      // Heights vary linearly along an edge, so s = 3 and -1 give w = 0.75, three quarters of the
      // way. The classes differ here, hence so do the heights, and the divisor is not zero.
      float w = s[k] / (s[k] - s[next]);
      cross[n++] = a.vertices[k] + (a.vertices[next] - a.vertices[k]) * w;
    }
    if (n == 1) cross[1] = cross[0];
  }

  // The crossing segment lies in B's plane, so it is compared with B in B's own projection;
  // projecting by A's normal could flatten B to a line, inside which every point would count.
  uint32_t drop = DropAxis(b.plane.normal);
  C2Vector p = Project(cross[0], drop), q = Project(cross[1], drop);
  C2Vector b0 = Project(b.vertices[0], drop), b1 = Project(b.vertices[1], drop), b2 = Project(b.vertices[2], drop);
  // A segment that crosses no edge of B is wholly inside or wholly outside, so testing one end is
  // enough.
  return IntersectSegmentTriangle2(p, q, b0, b1, b2) || PointInTriangle2(p, b0, b1, b2);
}

}  // namespace NQuorrel
