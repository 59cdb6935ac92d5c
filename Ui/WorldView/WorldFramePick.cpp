/*
 * Finds what a segment through the world hits first, an object or the world itself. Models are
 * queued with AddCandidate; HitTestSegment then has PickObject narrow them in stages, from bounds
 * and visibility through collision meshes to geometry, and settles a tie by priority and distance.
 * Each stage shrinks the same candidate list and overwrites the records' distances, so a later
 * test sees just the survivors until the list is filled again. Records move between the candidate,
 * rejected and free lists, and a record on the first two holds a model reference. The model and
 * world queries go through s_hooks, which can be replaced.
 */
#include "WorldFramePick.h"

#include <cmath>
#include <limits>

#include "CGObject_C.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelCollision.h"
#include "Model/Render/ModelPick.h"
#include "Model/Render/ModelTransform.h"
#include "Model/Render/ModelTypes.h"
#include "Movement.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "SMem.h"
#include "World.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

const float kInfinity = std::numeric_limits<float>::infinity();

void RefreshFrustum() { ModelCullPlanesFromView(); }

bool IsVisible(HMODEL model, const C44Matrix& world, float scale) {
  return ModelIsInFrustum(model, &world, scale, true);
}

bool IntersectBounds(HMODEL model, float scale, const C3Vector& p0, const C3Vector& p1, float* distance) {
  return ModelIntersectBoundsSphere(model, scale, p0, p1, true, distance);
}

// Only the answer counts; the box is asked for because the call needs somewhere to put it.
bool HasCollision(HMODEL model) {
  NQuorrel::CAaBox box;
  return ModelGetCollisionBounds(model, &box) != 0;
}

// The mesh answers a fraction of the segment; the pick keeps distances.
bool IntersectCollision(HMODEL model, const C44Matrix& world, const C3Vector& p0, const C3Vector& p1, float* distance) {
  // Starts at 1, the full segment. With a segment 40 long, a returned fraction of 0.25 becomes a
  // distance of 10; on a miss *distance keeps its old value.
  float fraction = 1.0f;
  if (!ModelIntersectCollision(model, world, p0, p1, &fraction)) return false;
  *distance = fraction * (p1 - p0).Mag();
  return true;
}

// Whether the segment crosses the model's current box in the model's own frame; the
// distance where it enters.
bool CrossesBox(HMODEL model, const CModelUnique* unique, const C3Vector& p0, const C3Vector& p1, float* distance) {
  NQuorrel::CAaBox box;
  if (!ModelGetCurrentExtents(model, &box)) return false;
  // The segment must be in the same space as this matrix, since its inverse alone takes both ends
  // into the model's frame.
  const C44Matrix& m = unique->worldMatrix;
  float det = m.Determinant();
  // A matrix flattened to almost no volume has no usable inverse, so the model counts as missed.
  if (std::fabs(det) < 1e-12f) return false;
  C44Matrix inverse = m.Inverse(det);
  C3Vector q0 = p0 * inverse, d = p1 * inverse - q0;
  // The range t0..t1 is the part of the segment inside all axes tested so far. It starts as the
  // whole segment, so a start point inside the box gives a distance of 0.
  float t0 = 0.0f, t1 = 1.0f;
  for (uint32_t k = 0; k < 3; ++k) {
    // A segment parallel to this pair of faces would divide by almost zero. It either lies between
    // them, and the axis sets no limit, or misses the box altogether.
    if (std::fabs(d[k]) < 1e-12f) {
      if (q0[k] < box.min[k] || q0[k] > box.max[k]) return false;
      continue;
    }
    // The fractions at which the segment meets the two faces, in either order, hence the min and
    // max below. For a box from -1 to 1, a start at -3 and a step of 8, they are 0.25 and 0.5. The
    // fractions hold in world space too, so the entry distance is a quarter of the segment's world
    // length.
    float a = (box.min[k] - q0[k]) / d[k], b = (box.max[k] - q0[k]) / d[k];
    t0 = std::fmax(t0, std::fmin(a, b));
    t1 = std::fmin(t1, std::fmax(a, b));
    if (t0 > t1) return false;
  }
  *distance = t0 * (p1 - p0).Mag();
  return true;
}

// The triangles are placed for one device frame only (the bone matrices of its
// render); between frames a model is judged by its current box, which a sphere
// about it would overreach (a door's would take the clicks on a mailbox before it).
bool IntersectSegment(HMODEL model, float scale, const C3Vector& p0, const C3Vector& p1, float* distance) {
  CModelUnique* unique = nullptr;
  CModelShared* shared = nullptr;
  // When the model gives no data, the full segment test below answers instead of the box.
  if (ModelGetData(model, &unique, &shared) && !ModelGetBoneMatrices(unique))
    return CrossesBox(model, unique, p0, p1, distance);
  return ModelIntersectSegment(model, scale, p0, p1, true, distance);
}

bool WorldSegment(const C3Vector& start, const C3Vector& end, float* t, uint32_t flags) {
  C3Vector hit;
  return CWorld::IntersectSegment(&start, &end, &hit, t, flags);
}

const WORLDPICKHOOKS kRealHooks = {RefreshFrustum,     IsVisible,        IntersectBounds, HasCollision,
                                   IntersectCollision, IntersectSegment, WorldSegment};
WORLDPICKHOOKS s_hooks = kRealHooks;

// The object's world matrix with the camera position taken out of its translation.
C44Matrix CameraRelativeMatrix(const CGObject_C* object, const C3Vector& camera) {
  // The segment is shifted by the same camera position in PickObject; matrix and segment must both
  // be relative to it or the tests would compare two different spaces.
  C44Matrix m;
  object->GetWorldMatrix(&m);
  m.d0 -= camera.x;
  m.d1 -= camera.y;
  m.d2 -= camera.z;
  return m;
}

// Destroys the records themselves. They were built by placement new in SMemAlloc memory, so the
// destructor is called by hand before the memory is given back. Model references are not dropped
// here, so the records must have gone through Release first.
void FreeList(CModelRecordList* list) {
  while (CModelRecord* record = list->Head()) {
    list->UnlinkNode(record);
    record->~CModelRecord();
    SMemFree(record, __FILE__, __LINE__, 0);
  }
}

// Whether the other candidate beats the current best: a higher priority, or at
// the same one strictly nearer (equal ones leave the first met in place).
bool Beats(const CModelRecord* other, CGObject_C* otherObject, const CModelRecord* best, CGObject_C* bestObject,
           uint32_t now) {
  uint32_t a = WorldPickPriority(otherObject, now);
  uint32_t b = WorldPickPriority(bestObject, now);
  // Distance matters only between equals: a farther object of higher priority wins over a nearer
  // one.
  if (a != b) return a > b;
  return other->distance < best->distance;
}

}  // namespace

// Copies the table; null restores the real one. Single null entries are not filled in, and the
// methods check for them: without a bounds or visibility test nothing is hit, and without
// modelHasCollision each candidate is treated as having no mesh.
void WorldPickSetHooks(const WORLDPICKHOOKS* hooks) { s_hooks = hooks ? *hooks : kRealHooks; }

const WORLDPICKHOOKS& WorldPickHooks() { return s_hooks; }

// The two releases must come first, since they drop the model references and move the records to
// the free list, which is then emptied.
void CWorldPick::FreeAll() {
  ReleaseCandidates();
  ReleaseRejected();
  FreeList(&m_free);
}

// Queues a model for the next pick and takes a reference to it, which Release drops. A null model
// is ignored. A record from the free list is reused before a new one is allocated, so all its
// fields are set again here.
void CWorldPick::AddCandidate(HMODEL model, uint64_t guid, float scale) {
  if (!model) return;
  CModelRecord* record = m_free.Head();
  if (!record) record = new (SMemAlloc(sizeof(CModelRecord), __FILE__, __LINE__, 0)) CModelRecord;
  ObjectModelAddRef(model);
  record->model = model;
  record->distance = kInfinity;
  record->scale = scale;
  record->guid = guid;
  m_candidates.LinkNode(record, BTPL_LINK_BEFORE);
}

// Linking the record to the free list also takes it off its present list. The loops in
// ReleaseCandidates and ReleaseRejected end only because of that, and a caller walking a list must
// fetch the next record before calling this.
void CWorldPick::Release(CModelRecord* record) {
  if (record->model) ObjectModelRelease(record->model);
  record->model = nullptr;
  record->guid = 0;
  m_free.LinkNode(record, BTPL_LINK_AFTER);
}

void CWorldPick::ReleaseCandidates() {
  while (CModelRecord* record = m_candidates.Head()) Release(record);
}

void CWorldPick::ReleaseRejected() {
  while (CModelRecord* record = m_rejected.Head()) Release(record);
}

uint32_t CWorldPick::CandidateCount() const {
  uint32_t n = 0;
  for (CModelRecord* r = m_candidates.Head(); r; r = m_candidates.Next(r)) ++n;
  return n;
}

uint32_t CWorldPick::FreeCount() const {
  uint32_t n = 0;
  for (CModelRecord* r = m_free.Head(); r; r = m_free.Next(r)) ++n;
  return n;
}

// Finds an object that passed the bounds and visibility tests but was refused by the filter. Its
// distance is the one from the bounds test, as the later stages do not see rejected records.
const CModelRecord* CWorldPick::FindRejected(uint64_t guid) const {
  for (CModelRecord* r = m_rejected.Head(); r; r = m_rejected.Next(r))
    if (r->guid == guid) return r;
  return nullptr;
}

// Returns how many candidates remain. Misses go back to the free list, while visible hits that the
// filter refuses move to the rejected list, where CheckPlayerMouseOver looks for the player.
uint32_t CWorldPick::CollectModelHits(const C3Vector& p0, const C3Vector& p1, uint32_t filter, const C3Vector& camera) {
  if (s_hooks.refreshFrustum) s_hooks.refreshFrustum();
  uint32_t count = 0;
  CModelRecord* next = nullptr;
  for (CModelRecord* record = m_candidates.Head(); record; record = next) {
    next = m_candidates.Next(record);
    // Most candidates lie off the segment: their bounds (the held model needs no
    // object) go first. The object may have gone since the frame that placed it.
    CGObject_C* object = nullptr;
    // The order of the checks matters: the object is looked up only after the bounds are hit, and
    // must be found before its matrix can be built for the visibility test.
    bool hit = s_hooks.modelIntersectBounds &&
               s_hooks.modelIntersectBounds(record->model, record->scale, p0, p1, &record->distance) &&
               (object = ClntObjMgrFindObject(record->guid)) != nullptr && object->IsSelectable() &&
               s_hooks.modelIsVisible &&
               s_hooks.modelIsVisible(record->model, CameraRelativeMatrix(object, camera), record->scale);
    if (!hit) {
      Release(record);
    } else if (WorldPickIsObjectPickable(object, filter)) {
      ++count;
    } else {
      m_rejected.LinkNode(record, BTPL_LINK_BEFORE);
    }
  }
  return count;
}

// The result is a weighted sum, not a count: a mesh hit adds 1 and a candidate without a mesh adds
// 2. So 1 means a single candidate already proven by its mesh, while a lone candidate without a
// mesh gives 2 and still needs the geometry test. A mesh that is missed, or whose object is gone,
// drops out.
uint32_t CWorldPick::RefineHitsByCollision(const C3Vector& p0, const C3Vector& p1, const C3Vector& camera) {
  uint32_t total = 0;
  CModelRecord* next = nullptr;
  for (CModelRecord* record = m_candidates.Head(); record; record = next) {
    next = m_candidates.Next(record);
    if (!s_hooks.modelHasCollision || !s_hooks.modelHasCollision(record->model)) {
      // Without a mesh the candidate stays for the geometry test.
      total += 2;
      continue;
    }
    CGObject_C* object = ClntObjMgrFindObject(record->guid);
    if (object && s_hooks.modelIntersectCollision &&
        s_hooks.modelIntersectCollision(record->model, CameraRelativeMatrix(object, camera), p0, p1,
                                        &record->distance)) {
      total += 1;
    } else {
      Release(record);
    }
  }
  return total;
}

// Tests all the remaining candidates, including those whose mesh was hit, and replaces their
// distances with the geometry's.
uint32_t CWorldPick::RefineHitsByGeometry(const C3Vector& p0, const C3Vector& p1) {
  uint32_t count = 0;
  CModelRecord* next = nullptr;
  for (CModelRecord* record = m_candidates.Head(); record; record = next) {
    next = m_candidates.Next(record);
    if (s_hooks.modelIntersectSegment &&
        s_hooks.modelIntersectSegment(record->model, record->scale, p0, p1, &record->distance)) {
      ++count;
    } else {
      Release(record);
    }
  }
  return count;
}

void CWorldPick::ChooseBestHit() {
  // Read once, so that all priorities are judged at the same moment.
  uint32_t now = MovementNow();
  CModelRecord* best = m_candidates.Head();
  if (!best) return;
  CGObject_C* bestObject = ClntObjMgrFindObject(best->guid);
  CModelRecord* next = nullptr;
  for (CModelRecord* other = m_candidates.Next(best); other; other = next) {
    next = m_candidates.Next(other);
    CGObject_C* otherObject = ClntObjMgrFindObject(other->guid);
    if (Beats(other, otherObject, best, bestObject, now)) {
      // The loser is released at once, so exactly one candidate is left at the end, which
      // PickObject then finds at the head.
      Release(best);
      best = other;
      bestObject = otherObject;
    } else {
      Release(other);
    }
  }
}

uint64_t CWorldPick::PickObject(const C3Vector& start, const C3Vector& end, uint32_t filter, const C3Vector& camera,
                                float* distance) {
  C3Vector p0 = start - camera;
  C3Vector p1 = end - camera;
  if (!CollectModelHits(p0, p1, filter, camera)) return 0;
  uint32_t total = RefineHitsByCollision(p0, p1, camera);
  if (!total) return 0;
  // Anything but 1 means several candidates or one not yet proven, such as 3 for one mesh hit and
  // one model without a mesh.
  if (total != 1) {
    uint32_t count = RefineHitsByGeometry(p0, p1);
    if (!count) return 0;
    if (count != 1) ChooseBestHit();
  }
  CModelRecord* picked = m_candidates.Head();
  if (!picked) return 0;
  *distance = picked->distance;
  return picked->guid;
}

// Returns 0 for nothing, 1 for the world and 2 for an object. An object hidden from the start
// point also gives 0, though *out is already filled by then, so callers must go by the return
// value.
uint32_t CWorldPick::HitTestSegment(const C3Vector& start, const C3Vector& end, uint32_t filter, const C3Vector& camera,
                                    CGWorldFrameHit* out) {
  C3Vector delta = end - start;
  float length = delta.Mag();
  bool worldHit = false;
  float worldDistance = 0.0f;
  if ((filter & HIT_TEST_WORLD) && s_hooks.worldIntersectSegment) {
    float t = 1.0f;
    uint32_t flags = (filter & HIT_TEST_WALKABLE) ? PICK_WORLD_QUERY_WALKABLE : PICK_WORLD_QUERY;
    worldHit = s_hooks.worldIntersectSegment(start, end, &t, flags);
    worldDistance = length * t;
  }
  uint64_t guid = 0;
  float objectDistance = 0.0f;
  if (filter & HIT_TEST_OBJECTS) guid = PickObject(start, end, filter, camera, &objectDistance);
  if (!guid && !worldHit) return 0;
  // A segment of no length has no direction; the zero vector avoids the division and keeps the hit
  // at the start.
  C3Vector direction = length > 0.0f ? delta * (1.0f / length) : C3Vector(0.0f, 0.0f, 0.0f);
  // The world wins only when strictly nearer. On a segment of length 40 with t at 0.25 the world
  // is 10 away: an object at 12 loses to it, one at 10 is kept.
  if (!guid || (worldHit && objectDistance > worldDistance)) {
    out->guid = 0;
    out->position = start + direction * worldDistance;
    out->distance = worldDistance;
    return 1;
  }
  out->guid = guid;
  out->position = start + direction * objectDistance;
  out->distance = objectDistance;
  // The object counts only when nothing of the world stands between it and the eye.
  bool hidden = false;
  if (s_hooks.worldIntersectSegment) {
    // The picked object is left out of the sight query so that it cannot hide itself. The
    // exclusion is shared state and has to be cleared right after, or later queries would miss the
    // object too.
    WorldPickSetExcludedGuid(guid);
    float t = 1.0f;
    hidden = s_hooks.worldIntersectSegment(start, out->position, &t, PICK_SIGHT_QUERY);
    WorldPickSetExcludedGuid(0);
  }
  return hidden ? 0 : 2;
}
