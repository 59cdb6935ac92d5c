// Queries and setters of one instance: its sequences, objects, attachments, cameras and
// events, the per-sequence callbacks, the object flags and the per-object blending.
// Ids come from the caller's tables: one the model does not know gives false (or 0).
#include <cstring>

#include "Model/Anim/Anim.h"
#include "Model/Anim/AnimBuild.h"

namespace {

CAnim* Unique(HANIM h) {
  BRASK_ASSERT(h);
  CAnim* unique = AnimFromHandle(h);
  BRASK_ASSERT(unique->shared);
  return unique;
}

// The base sequence record of an animation id, null when the id has none.
const CAnimSequence* BaseOf(CAnim* unique, uint32_t animId) {
  CAnimData* shared = unique->Shared();
  // An index past the orderings means that this instance has none chosen, so no id can be
  // resolved.
  if (unique->seqMapIndex >= shared->seqOrder.Count()) return nullptr;
  CSeqOrdering& o = shared->seqOrder[unique->seqMapIndex];
  if (animId >= o.order.Count()) return nullptr;
  // An entry whose name matched no sequence holds 255, which the range test below turns into null
  // as long as the model has no more than 255 sequences.
  uint8_t q = o.order[animId].seqIndex;
  return q < shared->seq.Count() ? &shared->seq[q] : nullptr;
}

CTransformStatus* StatusOf(CAnim* unique, uint32_t objectId) {
  // An unknown id maps to 0xFFFFFFFF, which fails the same range test as an index that is too
  // large.
  uint32_t i = AnimMapObject(unique->Shared(), objectId);
  return i < unique->status.Count() ? unique->status[i] : nullptr;
}

template <class V>
uint32_t Keys(const CKeyFrameTrack<V>& t) {
  return t.TotalKeys();
}
uint32_t Keys(const CAnimTransform& t) { return Keys(t.translation) + Keys(t.rotation) + Keys(t.scaling); }

}  // namespace

uint32_t AnimGetNumSequences(HANIM h) { return Unique(h)->Shared()->seq.Count(); }

int32_t AnimGetSequenceDuration(HANIM h, uint32_t animId, uint32_t* duration) {
  BRASK_ASSERT(duration);
  const CAnimSequence* q = BaseOf(Unique(h), animId);
  if (!q) return 0;
  *duration = q->end - q->start;
  return 1;
}

int32_t AnimGetSequenceName(HANIM h, uint32_t animId, char* buffer, uint32_t buffLength) {
  BRASK_ASSERT(buffer);
  BRASK_ASSERT(buffLength);
  const CAnimSequence* q = BaseOf(Unique(h), animId);
  if (!q) return 0;
  size_t n = strnlen(q->name, sizeof q->name);
  // Keeps one byte for the terminator, so a long name is cut: "Attack" in a buffer of 5 becomes
  // "Atta". The length must be at least 1, or the subtraction would wrap.
  if (n > buffLength - 1) n = buffLength - 1;
  memcpy(buffer, q->name, n);
  buffer[n] = 0;
  return 1;
}

int32_t AnimGetSequenceMoveSpeed(HANIM h, uint32_t animId, float* moveSpeed) {
  BRASK_ASSERT(moveSpeed);
  const CAnimSequence* q = BaseOf(Unique(h), animId);
  if (!q) return 0;
  *moveSpeed = q->moveSpeed;
  return 1;
}

int32_t AnimIsSequenceNonLooping(HANIM h, uint32_t animId) {
  const CAnimSequence* q = BaseOf(Unique(h), animId);
  return q && (q->flags & ANIMSEQ_NONLOOPING);
}

int32_t AnimHasAnimation(HANIM h, uint32_t animId) { return BaseOf(Unique(h), animId) != nullptr; }

// The flag is set on the shared record, so it holds for each instance of the model, and on the
// base alone, not on its variants. PhaseMatch wants it on both the old and the new sequence.
int32_t AnimSetSequencePhaseMatched(HANIM h, uint32_t animId) {
  CAnimSequence* q = const_cast<CAnimSequence*>(BaseOf(Unique(h), animId));
  if (!q) return 0;
  q->flags |= ANIMSEQ_PHASE;
  return 1;
}

// Gives the index of the sequence record, which may be a variant, and not the animation id that
// started it.
int32_t AnimGetCurrentSequence(HANIM h, uint8_t* seqIndex) {
  BRASK_ASSERT(seqIndex);
  CAnim* unique = Unique(h);
  if (!unique->Shared()->seq.Count()) return 0;
  *seqIndex = unique->seqIndex;
  return 1;
}

float AnimGetSequenceProgress(HANIM h) {
  CAnim* unique = Unique(h);
  CAnimData* shared = unique->Shared();
  uint8_t i = unique->seqIndex;
  if (i >= unique->seqStatus.Count() || i >= shared->seq.Count()) return 0.0f;
  const CAnimSequence& q = shared->seq[i];
  if (q.end == q.start) return 0.0f;
  // The stored time lies on the model's timeline, so the start is taken off first: time 1500 in a
  // sequence from 1000 to 3000 gives 0.25. The differences are formed in 64 bits, where they
  // cannot wrap.
  float p = float(int64_t(unique->seqStatus[i].time) - q.start) / float(int64_t(q.end) - q.start);
  return p > 0.0f ? (p < 1.0f ? p : 1.0f) : 0.0f;
}

int32_t AnimIsMultiSequence(HANIM h) {
  CAnimData* shared = Unique(h)->Shared();
  // Both flags are set by AnimFinalize, so before it has run the answer is 0.
  return (shared->flags & (ANIMDATA_GEOSET_ALPHA | ANIMDATA_BONES_ANIMATE)) && shared->seq.Count() > 1;
}

// A set flag makes StartSubtree turn back at this object, so later sequence starts from above pass
// over it and everything below it. A start does not clear the flag.
int32_t AnimSetObjectFlag(HANIM h, uint32_t objectId, int32_t set) {
  CTransformStatus* s = StatusOf(Unique(h), objectId);
  if (!s) return 0;
  s->state.flags = uint8_t(set ? s->state.flags | SEQSTATE_KEEP : s->state.flags & ~SEQSTATE_KEEP);
  return 1;
}

// The positions are indexed by object, not by id, so the id is mapped first. On failure the output
// keeps its old value.
int32_t AnimGetObjectPosition(HANIM h, uint32_t objectId, const TSFixedArray<C3Vector>& positions, C3Vector& position) {
  uint32_t i = AnimMapObject(Unique(h)->Shared(), objectId);
  if (i >= positions.Count()) return 0;
  position = positions[i];
  return 1;
}

int32_t AnimGetEventPosition(HANIM h, uint32_t objectId, C3Vector& position) {
  CAnim* unique = Unique(h);
  uint32_t i = AnimMapObject(unique->Shared(), objectId);
  // The type test has to come before the cast. For an event object AnimBuildStatusTable took the
  // status from eventStatus, which is what makes the cast valid.
  if (i == 0xFFFFFFFF || unique->Shared()->obj[i]->type != OBJ_TYPE_EVENT) return 0;
  position = static_cast<CEventStatus*>(unique->status[i])->position;
  return 1;
}

int32_t AnimEventHasKeys(HANIM h, uint32_t objectId) {
  CAnim* unique = Unique(h);
  uint32_t i = AnimMapObject(unique->Shared(), objectId);
  if (i == 0xFFFFFFFF || unique->Shared()->obj[i]->type != OBJ_TYPE_EVENT) return 0;
  const CIntTrack& t = static_cast<CAnimEvent*>(unique->Shared()->obj[i])->times;
  // A track on a global sequence is not looked up per sequence, so its total decides. Otherwise
  // only the key range of the sequence this object is playing counts, and that may differ from the
  // instance's sequence.
  if (t.m_globalSeqId != -1) return t.TotalKeys() != 0;
  uint8_t q = unique->status[i]->state.seqIndex;
  return q < t.m_numIndices && t.m_indices[q].numKeys != 0;
}

uint32_t AnimGetAttachmentObjectId(HANIM h, uint32_t index) {
  CAnimData* shared = Unique(h)->Shared();
  return index < shared->modelObjs.Count() ? shared->modelObjs[index].objectId : 0xFFFFFFFF;
}

int32_t AnimObjectIsVisible(HANIM h, uint32_t index) {
  CAnim* unique = Unique(h);
  CAnimData* shared = unique->Shared();
  if (index >= unique->modelStatus.Count() || index >= shared->modelObjs.Count()) return 0;
  // Written as a negated comparison so that a value that is not a number also hides the
  // attachment.
  if (!(unique->modelStatus[index].visibilityValue > 0.0f)) return 0;
  uint8_t g = shared->modelObjs[index].geosetAnim;
  // 255 means that no geoset animation governs the attachment, so its own visibility is enough.
  if (g == 255) return 1;
  // An attachment governed by a geoset animation the model lacks is shown.
  return g >= unique->geosetAnimStatus.Count() || (unique->geosetAnimStatus[g].state.flags & SEQSTATE_VISIBLE);
}

int32_t AnimCameraIsVisible(HANIM h, uint32_t index) {
  CAnim* unique = Unique(h);
  return index < unique->cameraStatus.Count() && unique->cameraStatus[index].visibilityValue > 0.0f;
}

// Adds up a statistic over the shared data. Camera tracks, event times and the texture id tracks
// of layers are not in it. The obj slots are dereferenced unchecked, so the model must be
// completely built.
uint32_t AnimGetKeyCount(HANIM h) {
  CAnimData* s = Unique(h)->Shared();
  uint32_t n = 0;
  for (uint32_t i = 0; i < s->geosetAnims.Count(); ++i)
    n += Keys(s->geosetAnims[i].alpha) + Keys(s->geosetAnims[i].color);
  for (uint32_t i = 0; i < s->texAnims.Count(); ++i) n += Keys(s->texAnims[i]);
  for (uint32_t i = 0; i < s->obj.Count(); ++i) n += Keys(*s->obj[i]);
  for (uint32_t i = 0; i < s->lights.Count(); ++i) {
    const CAnimLight& l = s->lights[i];
    n += Keys(l.visibility) + Keys(l.attenStart) + Keys(l.attenEnd) + Keys(l.color) + Keys(l.intensity);
  }
  for (uint32_t i = 0; i < s->layerAnims.Count(); ++i) n += Keys(s->layerAnims[i].alpha);
  for (uint32_t i = 0; i < s->emitters2.Count(); ++i) {
    // The statistic counts an emitter's transform a second time.
    const CAnimEmitter2& e = s->emitters2[i];
    n += Keys(e) + Keys(e.visibility);
    for (int t = EMIT_SPEED; t <= EMIT_WIDTH; ++t) n += Keys(e.tracks[t]);
  }
  for (uint32_t i = 0; i < s->ribbons.Count(); ++i)
    n += Keys(s->ribbons[i].above) + Keys(s->ribbons[i].below) + Keys(s->ribbons[i].textureSlot);
  return n;
}

void AnimSetSequenceCallback(HANIM h, uint32_t animId, ANIMDONECALLBACK callback, void* param) {
  CAnim* unique = Unique(h);
  CAnimData* shared = unique->Shared();
  if (unique->seqMapIndex >= shared->seqOrder.Count()) return;
  CSeqOrdering& o = shared->seqOrder[unique->seqMapIndex];
  if (animId >= o.order.Count() || o.order[animId].seqIndex == 255) return;
  const CSeqOrderEntry& e = o.order[animId];
  // Step 0 is the base and step v is variant v - 1. The callback goes on all of them because a
  // random start may play any one. A null callback hands the report back to the instance's own
  // callback in ReportEnd.
  for (uint32_t v = 0; v <= e.variants.Count(); ++v) {
    uint8_t q = v ? e.variants[v - 1] : e.seqIndex;
    if (q >= unique->seqStatus.Count()) continue;
    unique->seqStatus[q].doneCallback = callback;
    unique->seqStatus[q].doneParam = param;
  }
}

int32_t AnimHasObjectSequences(HANIM h) { return (Unique(h)->flags & ANIM_BLENDING) != 0; }

void AnimEnableObjectSequences(HANIM h, int32_t enable) { AnimEnableBlending(Unique(h), enable != 0); }

// The flag and the array size have to change together, since StartSubtree indexes objectSeqStatus
// by object as soon as the flag is set. Enabling needs the status table at its final size, and
// enabling again resets the fades in progress.
void AnimEnableBlending(CAnim* unique, bool enable) {
  if (!enable) {
    unique->flags &= ~ANIM_BLENDING;
    unique->objectSeqStatus.SetCount(0);
    return;
  }
  unique->flags |= ANIM_BLENDING;
  unique->objectSeqStatus.SetCount(unique->status.Count());
  for (uint32_t i = 0; i < unique->objectSeqStatus.Count(); ++i) {
    unique->objectSeqStatus[i] = OBJECTBLEND();
    unique->objectSeqStatus[i].prevScaling = C3Vector(0.0f, 0.0f, 0.0f);
  }
}
