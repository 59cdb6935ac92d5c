// The pick's questions of the model renderer and the world. Its own object, so a
// test's double can take its place at link time.
#include <cmath>

#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelCollision.h"
#include "Model/Render/ModelPick.h"
#include "Model/Render/ModelTransform.h"
#include "Model/Render/ModelTypes.h"
#include "World.h"
#include "WorldFramePick.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

void WorldPickRefreshFrustum() { ModelCullPlanesFromView(); }

bool WorldPickModelIsVisible(HMODEL model, const C44Matrix& world, float scale) {
  return ModelIsInFrustum(model, &world, scale, true);
}

bool WorldPickModelIntersectBounds(HMODEL model, float scale, const C3Vector& p0, const C3Vector& p1, float* distance) {
  return ModelIntersectBoundsSphere(model, scale, p0, p1, true, distance);
}

bool WorldPickModelHasCollision(HMODEL model) {
  NQuorrel::CAaBox box;
  return ModelGetCollisionBounds(model, &box) != 0;
}

// The mesh answers a fraction of the segment; the pick keeps distances.
bool WorldPickModelIntersectCollision(HMODEL model, const C44Matrix& world, const C3Vector& p0, const C3Vector& p1,
                                      float* distance) {
  float fraction = 1.0f;
  if (!ModelIntersectCollision(model, world, p0, p1, &fraction)) return false;
  *distance = fraction * (p1 - p0).Mag();
  return true;
}

namespace {

// Whether the segment crosses the model's current box in the model's own frame; the
// distance where it enters.
bool CrossesBox(HMODEL model, const CModelUnique* unique, const C3Vector& p0, const C3Vector& p1, float* distance) {
  NQuorrel::CAaBox box;
  if (!ModelGetCurrentExtents(model, &box)) return false;
  const C44Matrix& m = unique->worldMatrix;
  float det = m.Determinant();
  if (std::fabs(det) < 1e-12f) return false;
  C44Matrix inverse = m.Inverse(det);
  C3Vector q0 = p0 * inverse, d = p1 * inverse - q0;
  float t0 = 0.0f, t1 = 1.0f;
  for (uint32_t k = 0; k < 3; ++k) {
    if (std::fabs(d[k]) < 1e-12f) {
      if (q0[k] < box.min[k] || q0[k] > box.max[k]) return false;
      continue;
    }
    float a = (box.min[k] - q0[k]) / d[k], b = (box.max[k] - q0[k]) / d[k];
    t0 = std::fmax(t0, std::fmin(a, b));
    t1 = std::fmin(t1, std::fmax(a, b));
    if (t0 > t1) return false;
  }
  *distance = t0 * (p1 - p0).Mag();
  return true;
}

}  // namespace

// The triangles are placed for one device frame only (the bone matrices of its
// render); between frames a model is judged by its current box, which a sphere
// about it would overreach (a door's would take the clicks on a mailbox before it).
bool WorldPickModelIntersectSegment(HMODEL model, float scale, const C3Vector& p0, const C3Vector& p1,
                                    float* distance) {
  CModelUnique* unique = nullptr;
  CModelShared* shared = nullptr;
  if (ModelGetData(model, &unique, &shared) && !ModelGetBoneMatrices(unique))
    return CrossesBox(model, unique, p0, p1, distance);
  return ModelIntersectSegment(model, scale, p0, p1, true, distance);
}

bool WorldPickWorldIntersectSegment(const C3Vector& start, const C3Vector& end, float* t, uint32_t flags) {
  C3Vector hit;
  return CWorld::IntersectSegment(&start, &end, &hit, t, flags);
}
