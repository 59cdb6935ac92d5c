// Frustum culling and segment tests of model instances: bounding sphere, triangles
// and hit-test shapes.
#include "Model/Render/ModelPick.h"

#include <cfloat>
#include <cmath>

#include "Gx/GxApi/GxApi.h"
#include "Gx/Gxu.h"
#include "Model/Anim/Anim.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelInternal.h"
#include "Model/Render/ModelTransform.h"
#include "SErr.h"

namespace {

// InPlanes reads these, and only ModelCullPlanesFromView and ModelSetCullPlanes write them, so one
// of the two has to run before a frustum answer means anything.
C4Plane s_planes[6];

// Compared with CHitTest::kind; TestShape answers false for any other kind.
enum : uint32_t { HITTEST_BOX = 0, HITTEST_CYLINDER = 1, HITTEST_SPHERE = 2 };
constexpr uint32_t GEOSET_UNSELECTABLE = 0x1;

CModelComplex* Complex(CModelUnique* unique) {
  return unique && unique->IsComplex() ? static_cast<CModelComplex*>(unique) : nullptr;
}

// The current bounding sphere under m, radius times scale.
bool Sphere(HMODEL model, const C44Matrix& m, float scale, C3Vector* centre, float* radius) {
  // The matrix moves the centre, but the radius grows by scale alone, so scale has to match the
  // scaling in m. A radius of 2 with scale 1.5 becomes 3.
  if (!ModelGetCurrentBounds(model, centre, radius)) return false;
  *centre = *centre * m;
  *radius *= scale;
  return true;
}

// A sphere is out only when it lies wholly beyond one plane: at distance 5, radius 3 leaves 2 > 0
// and is out, while radius 5 leaves 0, touches and stays in. A sphere near a corner can miss the
// frustum yet pass, as no single plane rejects it.
bool InPlanes(const C3Vector& centre, float radius) {
  for (const C4Plane& p : s_planes)
    if (Dot(p.normal, centre) + p.distance - radius > 0.0f) return false;
  return true;
}

// The parameter of the point of p0-p1 closest to c, in [0, 1].
float ClosestT(const C3Vector& c, const C3Vector& p0, const C3Vector& p1) {
  C3Vector d = p1 - p0;
  float along = Dot(c - p0, d), lengthSq = d.SquaredMag();
  // A point that projects before p0, or a segment of no length, gives 0, which also keeps the
  // division below from dividing by zero.
  if (along <= 0.0f || lengthSq <= 0.0f) return 0.0f;
  // For p0 (0,0,0), p1 (10,0,0) and c (4,3,0), along is 40 and lengthSq 100, so t is 0.4 and
  // DistSqAt then gives 9.
  return std::fmin(along / lengthSq, 1.0f);
}

float DistSqAt(const C3Vector& c, const C3Vector& p0, const C3Vector& p1, float t) {
  return (c - (p0 + (p1 - p0) * t)).SquaredMag();
}

// The pivot of attachment point i's object; the origin without animation.
C3Vector PointPivot(HMODEL model, CModelUnique* unique, uint32_t i) {
  C3Vector pivot(0, 0, 0);
  // The pivot comes from the model's object data, not from the animated pose.
  if (unique->m_anim) ModelGetObjectPivot(model, AnimGetAttachmentObjectId(unique->m_anim, i), &pivot);
  return pivot;
}

// Calls test with the attachment index and the child, and stops at the first true. A test that
// returns false throughout turns this into a plain visit of the direct children; going deeper is
// left to the test itself.
template <class F>
bool AnyChild(CModelUnique* unique, F test) {
  CModelComplex* c = Complex(unique);
  if (!c) return false;
  for (uint32_t i = 0; i < c->attachments.Count(); ++i) {
    LINKUNIQUELIST& list = c->attachments[i];
    for (LINKUNIQUE* node = list.Head(); node; node = list.Next(node))
      if (test(i, node->child)) return true;
  }
  return false;
}

// The nearest hit of the ray on one geoset's triangle batches.
void TestGeoset(const C3Vector& origin, const C3Vector& dir, const CGeosetShared& g, uint8_t* block,
                const C44Matrix* bones, float* best) {
  const CModelVertex* v = GeosetVertices(block, g);
  const CGxBatch* batches = GeosetBatches(block, g);
  const uint16_t* indices = GeosetIndices(block, g);
  // The batches share one index array, laid end to end, and used is where the current batch
  // starts.
  uint32_t used = 0;
  for (uint32_t b = 0; b < g.numBatches; ++b) {
    uint32_t count = batches[b].m_count;
    // used never exceeds numPrimitiveIndices, so the subtraction cannot wrap, whereas used + count
    // could. With 300 indices and 200 used, a batch of 120 ends the loop.
    if (count > g.numPrimitiveIndices - used) break;
    // Types up to GxPrim_LineStrip are not tested, but their indices still count towards used, or
    // the later batches would read the wrong ones.
    if (batches[b].m_primType > GxPrim_LineStrip) {
      float d = FLT_MAX;
      uint32_t triangle = 0;
      // Bones, weights and positions are interleaved in one vertex array, hence the same stride
      // three times. The bone matrices make this a test against the posed mesh.
      if (GxuIntersectRaySkinnedPrim(origin, dir, v->bones, sizeof(CModelVertex), v->weights, sizeof(CModelVertex),
                                     bones, g.numVertices, &v->position, sizeof(CModelVertex), batches[b].m_primType,
                                     count, indices + used, &d, &triangle) &&
          d < *best)
        *best = d;
    }
    used += count;
  }
}

// The nearest triangle hit of the instance (and its children) along the ray.
void TestTriangles(HMODEL model, const C3Vector& origin, const C3Vector& dir, bool children, float* best) {
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(model, &unique, &shared)) return;
  // Without bone matrices the instance's own geosets are skipped, but its children are still tried
  // below.
  if (const C44Matrix* bones = ModelGetBoneMatrices(unique)) {
    MODELARRAYS a = ModelUniqueArrays(unique);
    // entry indexes the colours: the shared geosets come first, then the added ones. With 5 shared
    // geosets, the second added one has entry 6. An entry past the colour array is left out like a
    // hidden geoset.
    auto test = [&](const CGeosetShared& g, uint8_t* block, uint32_t entry) {
      if (entry >= a.numGeosetColors || a.geosetColors[entry].hidden || !a.geosetColors[entry].alpha) return;
      if (g.flags & GEOSET_UNSELECTABLE) return;
      TestGeoset(origin, dir, g, block, bones, best);
    };
    for (uint32_t i = 0; i < shared->numGeosets; ++i) test(*shared->Geoset(i), shared->geosets, i);
    if (CModelComplex* c = Complex(unique))
      for (uint32_t j = 0; j < c->addedGeosets.Count(); ++j)
        test(c->addedGeosets[j].header, c->addedGeosets[j].block, shared->numGeosets + j);
  }
  if (children)
    AnyChild(unique, [&](uint32_t, HMODEL child) {
      // best is passed down unchanged, so one minimum covers the whole tree. Returning false makes
      // AnyChild go on to the remaining children; true would settle for the first one hit.
      TestTriangles(child, origin, dir, true, best);
      return false;
    });
}

// Clips [t0, t1] by p t >= q.
bool Slab(float p, float q, float& t0, float& t1) {
  // A positive p gives a lower bound on t and a negative p an upper one. Comparing q with p times
  // the limit rejects an empty range before any division. From [0, 1], p 10 and q 4 raise t0 to
  // 0.4, then p -10 and q -8 lower t1 to 0.8.
  if (p > 0.0f) {
    if (q > p * t1) return false;
    if (q > p * t0) t0 = q / p;
  } else if (p < 0.0f) {
    if (q > p * t0) return false;
    if (q > p * t1) t1 = q / p;
  } else {
    // A segment parallel to the face has no crossing: it is wholly inside or wholly outside, and
    // the range stays as it was.
    return q <= 0.0f;
  }
  return true;
}

// The segment in a shape's own frame; false for a frame that flattens space.
bool ToShape(const C44Matrix& m, const C3Vector& p0, const C3Vector& p1, C3Vector* q0, C3Vector* q1) {
  // The inverse maps straight lines to straight lines and keeps proportions along them, so a
  // parameter found between q0 and q1 holds unchanged between p0 and p1.
  float det = m.Determinant();
  if (std::fabs(det) < MODEL_TINY_RADIUS) return false;
  C44Matrix inverse = m.Inverse(det);
  *q0 = p0 * inverse;
  *q1 = p1 * inverse;
  return true;
}

// The segment parameter of the first hit on one shape.
bool TestShape(const CHitTest& shape, const C3Vector& pivot, const C44Matrix& m, float scale, const C3Vector& p0,
               const C3Vector& p1, float* t) {
  // A box keeps its low corner in 0 to 2 and its high corner in 3 to 5. A cylinder keeps its base
  // in 0 to 2, its top height in 5 and its radius in 6. A sphere keeps its centre in 0 to 2 and
  // its radius in 6.
  const float* f = shape.data;
  C3Vector q0, q1;
  switch (shape.kind) {
    case HITTEST_BOX: {
      if (std::fabs(scale) < MODEL_TINY_RADIUS || !ToShape(m, p0, p1, &q0, &q1)) return false;
      C3Vector lo = pivot + C3Vector(f[0], f[1], f[2]), hi = pivot + C3Vector(f[3], f[4], f[5]);
      C3Vector d = q1 - q0;
      float t0 = 0.0f, t1 = 1.0f;
      // Each axis clips twice, once for the low face and once, with signs turned, for the high
      // face. With x running from -5 to 5 and a box from -1 to 1, the range becomes [0.4, 0.6] and
      // the hit is the entry at 0.4; a start inside the box gives 0.
      for (uint32_t k = 0; k < 3; ++k)
        if (!Slab(d[k], lo[k] - q0[k], t0, t1) || !Slab(-d[k], q0[k] - hi[k], t0, t1)) return false;
      *t = t0;
      return true;
    }
    case HITTEST_CYLINDER: {
      if (std::fabs(scale) < MODEL_TINY_RADIUS || !ToShape(m, p0, p1, &q0, &q1)) return false;
      C3Vector base = pivot + C3Vector(f[0], f[1], f[2]);
      float top = base.z + (f[5] - f[2]);
      // Rejects a segment only when both ends lie beyond the same cap.
      if ((q0.z < base.z && q1.z < base.z) || (q0.z > top && q1.z > top)) return false;
      // Dropping z turns the axis into a point and the test into a circle test. The result is the
      // parameter nearest the axis, not the entry through the wall; a segment parallel to the axis
      // shrinks to a point and gives 0.
      C3Vector a(q0.x, q0.y, 0), b(q1.x, q1.y, 0), c(base.x, base.y, 0);
      float u = ClosestT(c, a, b);
      if (DistSqAt(c, a, b, u) > f[6] * f[6]) return false;
      *t = u;
      return true;
    }
    case HITTEST_SPHERE: {
      C3Vector c = C3Vector(f[0], f[1], f[2]) * m;
      // Tested in the space of p0 and p1, so the radius is scaled here instead of the segment
      // being inverted. The result is the parameter nearest the centre.
      float r = f[6] * scale, u = ClosestT(c, p0, p1);
      if (DistSqAt(c, p0, p1, u) > r * r) return false;
      *t = u;
      return true;
    }
    default: return false;
  }
}

// The smallest segment parameter of a hit on the instance's own shapes.
bool TestShapes(CModelUnique* unique, CModelShared* shared, float scale, const C3Vector& p0, const C3Vector& p1,
                float* best) {
  CModelComplex* c = Complex(unique);
  uint32_t n = shared->hitTests.Count();
  // Shape i uses matrix i and one of the last n pivots, so the counts must agree before anything
  // is indexed. This exit leaves best unwritten; callers read it only after true.
  if (!c || !n || c->hitTestMatrices.Count() != n || shared->pivots.Count() < n) return false;
  bool hit = false;
  *best = 1.0f;
  for (uint32_t i = 0; i < n; ++i) {
    float t;
    // The shapes' pivots are the last n of the array: with 20 pivots and 3 shapes, shape 0 uses
    // pivot 17.
    const C3Vector& pivot = shared->pivots[shared->pivots.Count() - n + i];
    // best starts at 1, so the equality lets a hit right at p1 count.
    if (TestShape(shared->hitTests[i], pivot, c->hitTestMatrices[i], scale, p0, p1, &t) && t <= *best) {
      *best = t;
      hit = true;
    }
  }
  return hit;
}

}  // namespace

void ModelCullPlanesFromView() {
  C44Matrix viewProjection;
  GxXformViewProjection(&viewProjection);
  // The planes are a snapshot; a later change of view does not reach them until this runs again.
  GxuXformFrustumPlanes(viewProjection, s_planes);
}

void ModelGetCullPlanes(C4Plane planes[6]) {
  // The caller's array must hold six planes, as the size in the parameter is not enforced. With
  // ModelSetCullPlanes this lets a caller save the set and put it back.
  for (uint32_t i = 0; i < 6; ++i) planes[i] = s_planes[i];
}

void ModelSetCullPlanes(const C4Plane planes[6]) {
  for (uint32_t i = 0; i < 6; ++i) s_planes[i] = planes[i];
}

bool ModelIsInFrustum(HMODEL model, const C44Matrix* world, float scale, bool children) {
  BRASK_VALIDATE(world, "world");
  C3Vector centre;
  float radius;
  // An instance without current bounds answers false here, before its children are looked at.
  if (!Sphere(model, *world, scale, &centre, &radius)) return false;
  if (InPlanes(centre, radius)) return true;
  if (!children) return false;
  CModelUnique* unique = ModelFromHandle(model)->Unique();
  return AnyChild(unique, [&](uint32_t i, HMODEL child) {
    C44Matrix m = *world;
    // A child's matrix is built from the parent's and the attachment's pivot, not from the child's
    // own placed matrix, so the test works for any world passed in.
    m.Translate(PointPivot(model, unique, i));
    return ModelIsInFrustum(child, &m, scale, true);
  });
}

bool ModelIsInFrustumAt(HMODEL model, const C3Vector* pos, float angle, const C3Vector* axis, float scale,
                        bool children) {
  BRASK_VALIDATE(pos && axis, "pos");
  C44Matrix m;
  m.Translate(*pos);
  // A zero axis has no direction to turn about, so the rotation is skipped.
  if (axis->SquaredMag() > 0.0f) m.Rotate(angle, *axis, false);
  m.Scale(scale);
  C3Vector centre;
  float radius;
  if (!Sphere(model, m, scale, &centre, &radius)) return false;
  if (InPlanes(centre, radius)) return true;
  if (!children) return false;
  CModelUnique* unique = ModelFromHandle(model)->Unique();
  return AnyChild(unique, [&](uint32_t i, HMODEL child) {
    C3Vector at = *pos + PointPivot(model, unique, i);
    return ModelIsInFrustumAt(child, &at, angle, axis, scale, true);
  });
}

bool ModelIntersectBoundsSphere(HMODEL model, float scale, const C3Vector& p0, const C3Vector& p1, bool children,
                                float* dist) {
  BRASK_VALIDATE(dist, "dist");
  CModelUnique* unique = ModelFromHandle(model)->Unique();
  C3Vector centre;
  float radius;
  if (!unique || !Sphere(model, unique->worldMatrix, scale, &centre, &radius)) return false;
  float t = ClosestT(centre, p0, p1);
  // The distance is to the point nearest the centre, not to the entry into the sphere: a segment
  // 50 long with t 0.4 gives 20.
  if (DistSqAt(centre, p0, p1, t) <= radius * radius) {
    *dist = (p1 - p0).Mag() * t;
    return true;
  }
  // Children are tried only when the instance itself misses, and the first child hit wins, so the
  // answer need not be the nearest in the tree.
  return children && AnyChild(unique, [&](uint32_t, HMODEL child) {
           return ModelIntersectBoundsSphere(child, scale, p0, p1, true, dist);
         });
}

bool ModelIntersectSegment(HMODEL model, float, const C3Vector& p0, const C3Vector& p1, bool children, float* dist) {
  BRASK_VALIDATE(dist, "dist");
  *dist = INFINITY;
  CModelUnique* unique = ModelFromHandle(model)->Unique();
  if (!unique) return false;
  C3Vector d = p1 - p0;
  float length = d.Mag();
  // Too short to normalise: the division by length below would blow up.
  if (length < MODEL_TINY_RADIUS) return false;
  float best = FLT_MAX;
  // The direction has unit length, so the ray distances come back in the units of p0 and p1.
  TestTriangles(model, p0, d * (1.0f / length), children, &best);
  if (best < FLT_MAX) {
    *dist = best;
    return true;
  }
  return false;
}

bool ModelIntersectSegmentBounded(HMODEL model, float scale, const C3Vector& p0, const C3Vector& p1, uint32_t,
                                  float* dist, bool children) {
  BRASK_VALIDATE(dist, "dist");
  float sphereDist;
  // Children are left out of this gate, so a child reaching beyond the instance's sphere is not
  // tried when the segment misses that sphere.
  if (!ModelIntersectBoundsSphere(model, scale, p0, p1, false, &sphereDist)) {
    *dist = INFINITY;
    return false;
  }
  return ModelIntersectSegment(model, scale, p0, p1, children, dist);
}

bool ModelHasHitTestShapes(HMODEL model) {
  CModelUnique* unique;
  CModelShared* shared;
  return ModelGetData(model, &unique, &shared) && shared->hitTests.Count() != 0;
}

bool ModelIntersectHitTest(HMODEL model, float scale, const C3Vector& p0, const C3Vector& p1, bool children,
                           float* dist) {
  BRASK_VALIDATE(dist, "dist");
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(model, &unique, &shared)) return false;
  float t;
  if (TestShapes(unique, shared, scale, p0, p1, &t)) {
    *dist = (p1 - p0).Mag() * t;
    return true;
  }
  return children && AnyChild(unique, [&](uint32_t, HMODEL child) {
           // Each child chooses by its own shapes, and further down the tree the choice is made
           // again only on the shape path. The triangle path writes infinity on a miss, so dist
           // can change even when the answer is false.
           return ModelHasHitTestShapes(child) ? ModelIntersectHitTest(child, scale, p0, p1, true, dist)
                                               : ModelIntersectSegment(child, scale, p0, p1, true, dist);
         });
}

uint32_t ModelSegmentQuery(HMODEL model, float scale, const C3Vector& p0, const C3Vector& p1, uint32_t mode,
                           float* dist, float* centreDistSq, bool children) {
  BRASK_VALIDATE(dist, "linePos");
  BRASK_VALIDATE(centreDistSq, "centerDistSq");
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(model, &unique, &shared)) return 0;
  float found = INFINITY;
  *centreDistSq = INFINITY;
  uint32_t result = 0;
  float length = (p1 - p0).Mag();
  C3Vector centre;
  float radius;
  Sphere(model, unique->worldMatrix, scale, &centre, &radius);
  if (mode & MODELQUERY_SPHERE) {
    float t = ClosestT(centre, p0, p1);
    *centreDistSq = DistSqAt(centre, p0, p1, t);
    // This miss leaves dist unwritten, but centreDistSq already says how far away the segment
    // passed.
    if (*centreDistSq > radius * radius) return 0;
    found = length * t;
    result = 1;
  }
  // An instance that is not complex has no shapes to miss, so it goes on to the triangles even
  // without the past-hit-test bit.
  if ((mode & MODELQUERY_HITTEST) && unique->IsComplex()) {
    float t;
    if (TestShapes(unique, shared, scale, p0, p1, &t)) {
      found = length * t;
      // Ends with what the sphere stage found: 1 and its distance, or 0 and infinity if that stage
      // was not asked for.
      result = 2;
    } else if (!(mode & MODELQUERY_PAST_HITTEST)) {
      *dist = found;
      return result;
    }
  }
  if (mode & MODELQUERY_TRIANGLES) {
    float d;
    if (ModelIntersectSegment(model, scale, p0, p1, children, &d)) {
      // With a sphere distance of 12 and a triangle at 15, the nearest bit keeps 12 and otherwise
      // dist is 15; the result is 3 both ways.
      found = (mode & MODELQUERY_NEAREST) ? std::fmin(d, found) : d;
      result = 3;
    }
  }
  *dist = found;
  return result;
}
