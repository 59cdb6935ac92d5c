/*
 * Finds what a world segment hits by narrowing the list of models that rendering placed. The three
 * lists CWorldPick works on share their records: placing a model moves one from the free list to
 * the candidates, and a pick sends it back on a miss, or to the rejected list when only the filter
 * refuses it. PickObject runs the stages in a fixed order, each working on the candidates the one
 * before left. HitTestSegment then weighs that object against the world's own hit. A pick uses the
 * candidates up, so a later one sees only the survivors until models are placed again.
 */
#include "WorldFramePick.h"

#include <limits>

#include "CGObject_C.h"
#include "Movement.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "SMem.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

const float kInfinity = std::numeric_limits<float>::infinity();

// The object's world matrix with the camera position taken out of its translation.
C44Matrix CameraRelativeMatrix(const CGObject_C* object, const C3Vector& camera) {
  // The model tests take camera-relative segments, so the matrix must match: an object at x 1005
  // with the camera at x 1000 gets a translation of 5.
  C44Matrix m;
  object->GetWorldMatrix(&m);
  m.d0 -= camera.x;
  m.d1 -= camera.y;
  m.d2 -= camera.z;
  return m;
}

void FreeList(CModelRecordList* list) {
  // Records are built by placement new in SMem storage, so each is unlinked, destroyed by hand and
  // returned through SMemFree; a plain delete would not match.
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
  if (a != b) return a > b;
  return other->distance < best->distance;
}

}  // namespace

// Releasing both lists first drops the model references and gathers their records in the free
// list, so one sweep frees them.
void CWorldPick::FreeAll() {
  ReleaseCandidates();
  ReleaseRejected();
  FreeList(&m_free);
}

void CWorldPick::AddCandidate(HMODEL model, uint64_t guid, float scale) {
  if (!model) return;
  CModelRecord* record = m_free.Head();
  if (!record) record = new (SMemAlloc(sizeof(CModelRecord), __FILE__, __LINE__, 0)) CModelRecord;
  // This reference is held until Release, so the model can still be tested after its object has
  // gone.
  ObjectModelAddRef(model);
  record->model = model;
  record->distance = kInfinity;
  record->scale = scale;
  record->guid = guid;
  m_candidates.LinkNode(record, BTPL_LINK_BEFORE);
}

// Linking into the free list also takes the record off its present list, which is what ends the
// loops in ReleaseCandidates and ReleaseRejected.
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

const CModelRecord* CWorldPick::FindRejected(uint64_t guid) const {
  for (CModelRecord* r = m_rejected.Head(); r; r = m_rejected.Next(r))
    if (r->guid == guid) return r;
  return nullptr;
}

uint32_t CWorldPick::CollectModelHits(const C3Vector& p0, const C3Vector& p1, uint32_t filter, const C3Vector& camera) {
  WorldPickRefreshFrustum();
  uint32_t count = 0;
  CModelRecord* next = nullptr;
  for (CModelRecord* record = m_candidates.Head(); record; record = next) {
    // Read before the record can move to another list, where its link would no longer lead through
    // the candidates.
    next = m_candidates.Next(record);
    // Most candidates lie off the segment: their bounds (the held model needs no
    // object) go first. The object may have gone since the frame that placed it.
    CGObject_C* object = nullptr;
    bool hit = WorldPickModelIntersectBounds(record->model, record->scale, p0, p1, &record->distance) &&
               (object = ClntObjMgrFindObject(record->guid)) != nullptr && object->IsSelectable() &&
               WorldPickModelIsVisible(record->model, CameraRelativeMatrix(object, camera), record->scale);
    if (!hit) {
      Release(record);
    } else if (WorldPickIsObjectPickable(object, filter)) {
      ++count;
    } else {
      // The record keeps its model reference and measured distance, so FindRejected can still tell
      // how far along the segment it was met.
      m_rejected.LinkNode(record, BTPL_LINK_BEFORE);
    }
  }
  return count;
}

// Returns a weight, not a count: a mesh hit adds 1, a candidate without a mesh adds 2. One mesh
// hit alone gives 1 and is final, while a lone model without a mesh gives 2 and still has to pass
// the geometry test.
uint32_t CWorldPick::RefineHitsByCollision(const C3Vector& p0, const C3Vector& p1, const C3Vector& camera) {
  uint32_t total = 0;
  CModelRecord* next = nullptr;
  for (CModelRecord* record = m_candidates.Head(); record; record = next) {
    next = m_candidates.Next(record);
    if (!WorldPickModelHasCollision(record->model)) {
      // Without a mesh the candidate stays for the geometry test.
      total += 2;
      continue;
    }
    CGObject_C* object = ClntObjMgrFindObject(record->guid);
    if (object && WorldPickModelIntersectCollision(record->model, CameraRelativeMatrix(object, camera), p0, p1,
                                                   &record->distance)) {
      total += 1;
    } else {
      Release(record);
    }
  }
  return total;
}

uint32_t CWorldPick::RefineHitsByGeometry(const C3Vector& p0, const C3Vector& p1) {
  uint32_t count = 0;
  CModelRecord* next = nullptr;
  for (CModelRecord* record = m_candidates.Head(); record; record = next) {
    next = m_candidates.Next(record);
    // A hit replaces the coarser distance of the earlier stages, so ChooseBestHit compares like
    // with like.
    if (WorldPickModelIntersectSegment(record->model, record->scale, p0, p1, &record->distance)) {
      ++count;
    } else {
      Release(record);
    }
  }
  return count;
}

// Leaves one record in the candidates by releasing the loser of each comparison. One reading of
// the time serves them all, so lootability is judged at the same moment throughout.
void CWorldPick::ChooseBestHit() {
  uint32_t now = MovementNow();
  CModelRecord* best = m_candidates.Head();
  if (!best) return;
  CGObject_C* bestObject = ClntObjMgrFindObject(best->guid);
  CModelRecord* next = nullptr;
  for (CModelRecord* other = m_candidates.Next(best); other; other = next) {
    next = m_candidates.Next(other);
    CGObject_C* otherObject = ClntObjMgrFindObject(other->guid);
    if (Beats(other, otherObject, best, bestObject, now)) {
      Release(best);
      best = other;
      bestObject = otherObject;
    } else {
      Release(other);
    }
  }
}

// Takes world-space ends and makes them camera-relative here. The distance is written only when a
// GUID is returned.
uint64_t CWorldPick::PickObject(const C3Vector& start, const C3Vector& end, uint32_t filter, const C3Vector& camera,
                                float* distance) {
  C3Vector p0 = start - camera;
  C3Vector p1 = end - camera;
  if (!CollectModelHits(p0, p1, filter, camera)) return 0;
  uint32_t total = RefineHitsByCollision(p0, p1, camera);
  if (!total) return 0;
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

uint32_t CWorldPick::HitTestSegment(const C3Vector& start, const C3Vector& end, uint32_t filter, const C3Vector& camera,
                                    CGWorldFrameHit* out) {
  C3Vector delta = end - start;
  float length = delta.Mag();
  bool worldHit = false;
  float worldDistance = 0.0f;
  if (filter & HIT_TEST_WORLD) {
    float t = 1.0f;
    uint32_t flags = (filter & HIT_TEST_WALKABLE) ? PICK_WORLD_QUERY_WALKABLE : PICK_WORLD_QUERY;
    worldHit = WorldPickWorldIntersectSegment(start, end, &t, flags);
    // t is a fraction of the segment: a length of 100 and a t of 0.25 give 25, comparable with the
    // object's distance.
    worldDistance = length * t;
  }
  uint64_t guid = 0;
  float objectDistance = 0.0f;
  if (filter & HIT_TEST_OBJECTS) guid = PickObject(start, end, filter, camera, &objectDistance);
  if (!guid && !worldHit) return 0;
  // A segment of no length has no direction; zero avoids the division and leaves the hit at start.
  C3Vector direction = length > 0.0f ? delta * (1.0f / length) : C3Vector(0.0f, 0.0f, 0.0f);
  // At equal distances the object wins. With the world at 25, an object at 30 yields the world
  // position, and one at 20 goes on to the sight test.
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
  WorldPickSetExcludedGuid(guid);
  // The object is left out of this query because its own collision could hide it. When something
  // else does, the result is 0 even though out is already filled.
  float t = 1.0f;
  const bool hidden = WorldPickWorldIntersectSegment(start, out->position, &t, PICK_SIGHT_QUERY);
  // Cleared at once, or later world queries would go on ignoring this object.
  WorldPickSetExcludedGuid(0);
  return hidden ? 0 : 2;
}
