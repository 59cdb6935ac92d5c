/*
 * Answers bounds queries from data in the shared model, choosing between the box and sphere of the
 * running sequence and those of the whole model. Queries for the current state go through one
 * selection helper, and the emitter query then widens its result by the live particles. They
 * return false while the model loads. The box mesh builder stands apart and needs no model.
 */
#include "Model/Render/ModelBounds.h"

#include <cmath>

#include "Model/Anim/Anim.h"
#include "Model/Render/ModelAnimWalk.h"
#include "Model/Render/ModelInternal.h"
#include "SErr.h"

namespace {

const CBoundsData* CurrentBounds(HMODEL model) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) return nullptr;
  const CModelShared* shared = ModelFromHandle(model)->Shared();
  uint8_t sequence = 0;
  // The order matters: sequence is compared only after AnimGetCurrentSequence has filled it. An
  // index past the table, such as 5 with 4 entries, falls back to the whole model's bounds.
  if (shared->sequenceBounds.Count() && unique->m_anim && AnimIsMultiSequence(unique->m_anim) &&
      AnimGetCurrentSequence(unique->m_anim, &sequence) && sequence < shared->sequenceBounds.Count()) {
    return &shared->sequenceBounds[sequence];
  }
  return &shared->bounds;
}

}  // namespace

bool ModelGetBoundingBox(HMODEL model, NQuorrel::CAaBox* box) {
  BRASK_VALIDATE(box, "box");
  if (!ModelAnimTarget(model)) return false;
  const CModelShared* shared = ModelFromHandle(model)->Shared();
  box->min = shared->bounds.min;
  box->max = shared->bounds.max;
  return true;
}

bool ModelGetCurrentBounds(HMODEL model, C3Vector* centre, float* radius) {
  BRASK_VALIDATE(centre && radius, "sphere");
  const CBoundsData* bounds = CurrentBounds(model);
  if (!bounds) return false;
  *centre = bounds->centre;
  *radius = bounds->radius;
  return true;
}

bool ModelGetCurrentExtents(HMODEL model, NQuorrel::CAaBox* box) {
  BRASK_VALIDATE(box, "extents");
  const CBoundsData* bounds = CurrentBounds(model);
  if (!bounds) return false;
  *box = NQuorrel::CAaBox(bounds->min, bounds->max);
  return true;
}

bool ModelGetSequenceExtents(HMODEL model, uint32_t sequence, NQuorrel::CAaBox* box) {
  BRASK_VALIDATE(box, "extents");
  if (!ModelAnimTarget(model)) return false;
  const CModelShared* shared = ModelFromHandle(model)->Shared();
  if (sequence >= shared->sequenceBounds.Count()) return false;
  *box = NQuorrel::CAaBox(shared->sequenceBounds[sequence].min, shared->sequenceBounds[sequence].max);
  return true;
}

bool ModelGetEmitterBounds(HMODEL model, NQuorrel::CAaBox* box, float* radius) {
  BRASK_VALIDATE(box && radius, "extents");
  const CBoundsData* bounds = CurrentBounds(model);
  if (!bounds) return false;
  CModelUnique* unique = ModelFromHandle(model)->Unique();
  C3Vector centre;
  bool emitters = unique->IsComplex() && ModelEmittersBounds(static_cast<CModelComplex*>(unique), &centre, radius);
  if (emitters) {
    C3Vector r(*radius, *radius, *radius);
    *box = NQuorrel::CAaBox(centre - r, centre + r);
  }
  // A model with practically no extent of its own is bounded by its particles alone, so its own
  // box does not stretch the result.
  if (bounds->radius < MODEL_TINY_RADIUS && emitters) return true;
  if (!emitters) {
    *box = NQuorrel::CAaBox(bounds->min, bounds->max);
    *radius = bounds->radius;
    return true;
  }
  C3Vector lo(std::fmin(box->min.x, bounds->min.x), std::fmin(box->min.y, bounds->min.y),
              std::fmin(box->min.z, bounds->min.z));
  C3Vector hi(std::fmax(box->max.x, bounds->max.x), std::fmax(box->max.y, bounds->max.y),
              std::fmax(box->max.z, bounds->max.z));
  *box = NQuorrel::CAaBox(lo, hi);
  // The sphere is centred on the joined box. Along x, a model from -1 to 1 with radius 1 and
  // particles from 3 to 5 join to -1 to 5, centre 2; reach is 2 + 1 = 3, which beats the
  // particles' radius of 1.
  float reach = (Midpoint(bounds->min, bounds->max) - Midpoint(lo, hi)).Mag() + bounds->radius;
  *radius = std::fmax(*radius, reach);
  return true;
}

void ModelBoxMesh(const C3Vector& min, const C3Vector& max, C3Vector positions[MODEL_BOX_VERTICES],
                  C3Vector normals[MODEL_BOX_VERTICES], float texCoords[2 * MODEL_BOX_VERTICES],
                  uint16_t indices[MODEL_BOX_INDICES]) {
  // Per face: its axis, its side, and two in-face axes whose cross product points out.
  struct FACE {
    uint32_t axis, u, v;
    bool high;
  } const faces[6] = {{0, 1, 2, true},  {0, 2, 1, false}, {1, 2, 0, true},
                      {1, 0, 2, false}, {2, 0, 1, true},  {2, 1, 0, false}};
  const C3Vector corners[2] = {min, max};
  for (uint32_t f = 0; f < 6; ++f) {
    const FACE& face = faces[f];
    for (uint32_t k = 0; k < 4; ++k) {
      uint32_t i = 4 * f + k;
      // k runs around the face as (0,0), (1,0), (1,1), (0,1) in u and v, so the quad's two
      // triangles share the diagonal from 0 to 2. Swapping u and v in the table would turn the
      // winding inward.
      uint32_t su = (k == 1 || k == 2) ? 1 : 0, sv = k >= 2 ? 1 : 0;
      C3Vector p;
      p[face.axis] = corners[face.high ? 1 : 0][face.axis];
      p[face.u] = corners[su][face.u];
      p[face.v] = corners[sv][face.v];
      positions[i] = p;
      C3Vector n(0, 0, 0);
      n[face.axis] = face.high ? 1.0f : -1.0f;
      normals[i] = n;
      texCoords[2 * i] = float(su);
      texCoords[2 * i + 1] = float(sv);
    }
    const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    // Each face starts at its own four vertices: face 2 gives 8, 9, 10 and 8, 10, 11.
    for (uint32_t k = 0; k < 6; ++k) indices[6 * f + k] = uint16_t(4 * f + quad[k]);
  }
}
