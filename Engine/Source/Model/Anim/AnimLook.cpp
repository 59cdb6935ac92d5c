// The look-at targets of objects: a point an object faces instead of its rotation track
// (mode 0x02) or a direction it turns toward after it (mode 0x40), one slot per object
// in the instance's target list.
#include <cmath>

#include "Model/Anim/Anim.h"

namespace {

const uint8_t kModes = SEQSTATE_LOOKAT | SEQSTATE_LOOKAT_AFTER;

CTransformStatus* StatusOf(CAnim* unique, uint32_t objectId) {
  uint32_t i = AnimMapObject(unique->Shared(), objectId);
  return i < unique->status.Count() ? unique->status[i] : nullptr;
}

// A look-at turning on or off cross-fades like a sequence change.
void BlendInto(CAnim* unique, uint32_t objectId, const CTransformStatus* s) {
  CAnimData* shared = unique->Shared();
  uint32_t i = AnimMapObject(shared, objectId);
  if (!(unique->flags & ANIM_BLENDING) || i >= unique->objectSeqStatus.Count()) return;
  uint8_t q = s->state.seqIndex;
  unique->objectSeqStatus[i].blendRemaining = q < shared->seq.Count() ? int32_t(shared->seq[q].blendTime) : 0;
}

}  // namespace

int32_t AnimSetObjectLook(HANIM h, uint32_t objectId, const C3Vector& point, uint8_t mode) {
  BRASK_ASSERT(h);
  BRASK_ASSERT(mode == SEQSTATE_LOOKAT || mode == SEQSTATE_LOOKAT_AFTER);
  CAnim* unique = AnimFromHandle(h);
  CTransformStatus* s = StatusOf(unique, objectId);
  if (!s) return 0;
  TSGrowableArray<C3Vector>& targets = unique->lookAtTarget;
  if ((s->state.flags & mode) && s->lookAt < targets.Count()) {
    targets[s->lookAt] = point;
    return 1;
  }
  if ((s->state.flags & kModes) && s->lookAt < targets.Count()) {
    s->state.flags &= ~kModes;
    targets[s->lookAt] = point;
  } else {
    // Every object holds at most one slot, so the list stays below 255 entries while a
    // model has fewer objects; a model of more has no look-at for the rest.
    s->state.flags &= ~kModes;
    if (targets.Count() >= 0xFF) return 0;
    s->lookAt = uint8_t(targets.Count());
    *targets.New() = point;
  }
  s->state.flags |= mode | SEQSTATE_LOOKAT_CHANGED;
  if (s->state.flags & SEQSTATE_LOOKAT) BlendInto(unique, objectId, s);
  return 1;
}

int32_t AnimClearObjectLook(HANIM h, uint32_t objectId, uint8_t mode) {
  BRASK_ASSERT(h);
  CAnim* unique = AnimFromHandle(h);
  CTransformStatus* s = StatusOf(unique, objectId);
  if (!s) return 0;
  if (!(s->state.flags & mode)) return 1;
  s->state.flags = uint8_t((s->state.flags & ~mode) | SEQSTATE_LOOKAT_CHANGED);
  TSGrowableArray<C3Vector>& targets = unique->lookAtTarget;
  uint8_t slot = s->lookAt;
  if (slot < targets.Count()) {
    for (uint32_t i = slot; i + 1 < targets.Count(); ++i) targets[i] = targets[i + 1];
    targets.SetCount(targets.Count() - 1);
    if (!targets.Count()) targets.Clear();
    for (uint32_t i = 0; i < unique->status.Count(); ++i)
      if (unique->status[i]->lookAt > slot) --unique->status[i]->lookAt;
  }
  if (mode == SEQSTATE_LOOKAT) BlendInto(unique, objectId, s);
  return 1;
}

int32_t AnimSetObjectLookAt(HANIM h, uint32_t objectId, const C3Vector& target) {
  return AnimSetObjectLook(h, objectId, target, SEQSTATE_LOOKAT);
}

int32_t AnimSetObjectLookDirection(HANIM h, uint32_t objectId, C3Vector& direction) {
  // A direction too short to normalise (or not a number) is kept as it is: the
  // evaluation then finds no direction in it and leaves the object's orientation.
  float length = direction.Mag();
  if (length >= 2.3841858e-7f && std::isfinite(length)) direction = direction * (1.0f / length);
  return AnimSetObjectLook(h, objectId, direction, SEQSTATE_LOOKAT_AFTER);
}

int32_t AnimClearObjectLookAt(HANIM h, uint32_t objectId) { return AnimClearObjectLook(h, objectId, SEQSTATE_LOOKAT); }

int32_t AnimClearObjectLookDirection(HANIM h, uint32_t objectId) {
  return AnimClearObjectLook(h, objectId, SEQSTATE_LOOKAT_AFTER);
}

int32_t AnimHasObjectLookAt(HANIM h, uint32_t objectId) {
  BRASK_ASSERT(h);
  CTransformStatus* s = StatusOf(AnimFromHandle(h), objectId);
  return s && (s->state.flags & SEQSTATE_LOOKAT);
}

int32_t AnimHasObjectLookDirection(HANIM h, uint32_t objectId) {
  BRASK_ASSERT(h);
  CTransformStatus* s = StatusOf(AnimFromHandle(h), objectId);
  return s && (s->state.flags & SEQSTATE_LOOKAT_AFTER);
}
