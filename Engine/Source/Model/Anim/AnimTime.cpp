// Sequence timing: one clock for every instance, the advance of each sequence (loops,
// replays, end callbacks) and the starting of a sequence on an instance.
#include <cmath>
#include <cstdlib>

#include "Base/Activity.h"
#include "Model/Anim/Anim.h"
#include "Os/OsTime.h"

namespace {

// Number of the frame for which the clock was last read; -1 makes the next AnimUpdate read it
// again.
int32_t s_animFrame = -1;
uint32_t s_animClock = 0;
uint32_t s_animElapsed = 0;
float s_animSpeed = 1.0f;
uint32_t s_animPauseFlags = 0;
// ChooseVariant compares the result with weights that fill the range up to 0x7FFFFFFF. A source
// with a smaller range would favour the base and the first variants.
int (*s_random)() = rand;

// Halves go away from zero in both directions, 2.5 to 3 and -2.5 to -3, so forward and backward
// steps are of equal size.
int32_t RoundHalfAway(float v) { return int32_t(std::lround(v)); }

CAnim* Unique(HANIM h) {
  BRASK_ASSERT(h);
  CAnim* unique = AnimFromHandle(h);
  BRASK_ASSERT(unique->shared);
  return unique;
}

// A callback set on the sequence takes precedence over the instance's one, and just one of them is
// called. Its result is passed up, where 0 ends the advance; without a callback the result is 1.
int32_t ReportEnd(CAnim* unique, uint32_t i) {
  CAnimData* shared = unique->Shared();
  uint32_t id = 255;
  if (unique->seqMapIndex < shared->seqOrder.Count()) {
    CSeqOrdering& o = shared->seqOrder[unique->seqMapIndex];
    if (i < o.animIds.Count()) id = o.animIds[i];
  }
  // A sequence no ordering names has no animation to report.
  if (id == 255) return 1;
  SEQSTATUS& s = unique->seqStatus[i];
  if (s.doneCallback) return s.doneCallback(id, s.doneParam);
  if (unique->seqDoneCallback) return unique->seqDoneCallback(id, unique->seqDoneParam);
  return 1;
}

// Moves sequence i to the relative time a; 0 when an end callback stops the advance.
int32_t AdvanceSequence(CAnim* unique, uint32_t i, int64_t a, bool quiet) {
  CAnimData* shared = unique->Shared();
  SEQSTATUS& s = unique->seqStatus[i];
  const CAnimSequence& q = shared->seq[i];
  // A sequence that no state is on stands still unless advanceAlways is set. That is no failure,
  // so the result is 1.
  if (!s.useCount && !s.advanceAlways) return 1;
  int64_t d = int64_t(q.end) - q.start;
  bool looping = !(q.flags & ANIMSEQ_NONLOOPING);
  float speed = s.speed * s_animSpeed;
  bool endEvent = false;
  if (s.useCount) {
    // Playing forward, reaching the length already counts as the end; playing backward, 0 is still
    // inside and only a negative time is past it.
    bool inside = speed >= 0.0f ? a < d : a >= 0;
    if (inside) {
      s.ended = 0;
    } else {
      if (looping) s.ended = 0;
      // A looping sequence has its mark cleared just above and so reports at each wrap. One that
      // does not loop stays marked and reports once. A quiet call sets the mark too, so a
      // non-looping sequence moved to its end by AnimSetTime does not report on the next advance.
      endEvent = !s.ended && !quiet;
      s.ended = 1;
    }
  }
  int64_t rel;
  // A sequence without length stays at its start, which also keeps the remainder below from
  // dividing by zero. With a length of 1000, a looping sequence maps 2300 to 300 and -200 to 800,
  // and a non-looping one clamps them to 1000 and 0.
  if (d <= 0)
    rel = 0;
  else if (looping)
    rel = a >= 0 ? a % d : d - ((-a) % d);
  else
    rel = a < 0 ? 0 : (a > d ? d : a);
  s.time = int32_t(int64_t(q.start) + rel);
  if (!endEvent) return 1;
  // Remaining replays are used up before anything is reported. A non-looping sequence is sent back
  // to the end it plays from; a looping one has already wrapped.
  if (s.repeatCount > 0) {
    s.repeatCount = s.repeatCount - 1;
    if (!looping) s.time = int32_t(speed >= 0.0f ? q.start : q.end);
    return 1;
  }
  ActivityPush(ACTIVITY_ANIMATION_DONE_HANDLERS);
  int32_t result = ReportEnd(unique, i);
  ActivityPop(ACTIVITY_ANIMATION_DONE_HANDLERS);
  return result;
}

int32_t AdvanceInstance(CAnim* unique) {
  CAnimData* shared = unique->Shared();
  float dt = 0.0f;
  // The flag lasts for a single advance: it is cleared here and the instance moves by 0 ms, so a
  // time just set is not advanced past before it is used.
  if (unique->flags & ANIM_SKIP_ADVANCE)
    unique->flags &= ~ANIM_SKIP_ADVANCE;
  else
    dt = s_animSpeed * float(s_animElapsed);
  // Recorded even when paused or skipped, because AnimAdvanceTime counts on from this value.
  unique->lastUpdateTime = s_animClock;
  if ((unique->flags & ANIM_PAUSED) || (s_animPauseFlags & ANIM_PAUSED)) {
    // The steps are zeroed as well, or the last one before the pause would remain in the status.
    for (uint32_t i = 0; i < unique->seqStatus.Count(); ++i) unique->seqStatus[i].step = 0;
    dt = 0.0f;
  } else {
    uint32_t n = uint32_t(RoundHalfAway(dt));
    for (uint32_t g = 0; g < unique->globalSeqTimes.Count(); ++g) {
      // Global sequences follow the global speed but no sequence's own speed. At 900 of 1000 a
      // step of 250 leads to 150, and a duration of 0 stays at 0 instead of dividing by it.
      uint32_t duration = shared->globalSeqs[g];
      unique->globalSeqTimes[g] = duration ? (unique->globalSeqTimes[g] + n) % duration : 0;
    }
    for (uint32_t i = 0; i < unique->seqStatus.Count(); ++i) {
      SEQSTATUS& s = unique->seqStatus[i];
      s.step = RoundHalfAway(dt * s.speed);
      // The time is made relative to the sequence start before it is passed on. When a callback
      // returns 0, the remaining sequences and the emitter and ribbon times below are left as they
      // were.
      if (!AdvanceSequence(unique, i, int64_t(s.time) - shared->seq[i].start + s.step, false)) return 0;
    }
  }
  // Milliseconds become seconds here; after a pause or a skipped advance the value is 0.
  for (uint32_t i = 0; i < unique->emitterStatus.Count(); ++i) unique->emitterStatus[i].time = dt * 0.001f;
  for (uint32_t i = 0; i < unique->ribbonStatus.Count(); ++i) unique->ribbonStatus[i].time = dt * 0.001f;
  return 1;
}

// Puts a state on sequence q, counting it in q's use count.
void SetState(CAnim* unique, SEQSTATE& state, uint8_t q, bool force) {
  if (force || q != state.seqIndex) state.flags |= SEQSTATE_CHANGED;
  // A registered state is already counted on its old sequence, so that count is taken back before
  // the new one is raised. Staying on the same sequence needs no recount. A wrong count would
  // freeze a sequence in use or keep an unused one running.
  if (state.flags & SEQSTATE_REGISTERED) {
    if (q == state.seqIndex) return;
    SEQSTATUS& old = unique->seqStatus[state.seqIndex];
    old.useCount = old.useCount - 1;
  }
  // 255 is the mark for no sequence and must not be counted as one.
  BRASK_ASSERT(q < 0xff);
  SEQSTATUS& s = unique->seqStatus[q];
  s.useCount = s.useCount + 1;
  state.seqIndex = q;
  state.flags |= SEQSTATE_REGISTERED;
}

// depth bounds the walk by the object count: a damaged file's objects may form a cycle,
// and a start on one object of it would not end otherwise.
void StartSubtree(CAnim* unique, CAnimObj* c, uint8_t q, uint32_t blend, bool force, bool wrapped, bool onlyFrom,
                  uint8_t p, uint32_t depth) {
  if (!depth) return;
  CTransformStatus* st = unique->status[c->objectId];
  // The return comes before the children are visited, so a kept object shields its whole subtree
  // from the start.
  if (st->state.flags & SEQSTATE_KEEP) return;
  // An object on another sequence than p is passed over, but its children are still visited and
  // may change.
  if (!onlyFrom || st->state.seqIndex == p) {
    SetState(unique, st->state, q, force);
    // The fade time is set only for a state marked as changed, and not when a looping sequence
    // simply runs on.
    if ((unique->flags & ANIM_BLENDING) && (st->state.flags & SEQSTATE_CHANGED) && !wrapped)
      unique->objectSeqStatus[c->objectId].blendRemaining = int32_t(blend);
  }
  for (uint32_t i = 0; i < c->children.Count(); ++i)
    StartSubtree(unique, c->children[i], q, blend, force, wrapped, onlyFrom, p, depth - 1);
}

// The lower bound is included and the upper one is not: 2 and 5 give 2, 3 or 4. Bounds that are
// equal or reversed give the lower one, which also avoids a remainder by zero.
uint32_t ReplayCount(const CAnimSequence& q) {
  if (q.replayMin >= q.replayMax) return q.replayMin & 0x7FFF;
  return (q.replayMin + (uint32_t(s_random()) >> 2) % (q.replayMax - q.replayMin)) & 0x7FFF;
}

// Gives the offset into q that matches the relative position in p: 250 into a length of 1000
// becomes 500 in a length of 2000. Unless both sequences carry the phase flag the result is 0, the
// start of q.
int32_t PhaseMatch(CAnim* unique, uint8_t p, uint8_t q) {
  CAnimData* shared = unique->Shared();
  const CAnimSequence& sp = shared->seq[p];
  const CAnimSequence& sq = shared->seq[q];
  if (!(sp.flags & ANIMSEQ_PHASE) || !(sq.flags & ANIMSEQ_PHASE)) return 0;
  int64_t dp = int64_t(sp.end) - sp.start, dq = int64_t(sq.end) - sq.start;
  if (dp <= 0) return 0;
  return RoundHalfAway(float(unique->seqStatus[p].time - int64_t(sp.start)) / float(dp) * float(dq));
}

template <class S>
void SetStatuses(CAnim* unique, TAnimArray<S>& arr, uint8_t q, bool force, bool onlyFrom, uint8_t p) {
  for (uint32_t i = 0; i < arr.Count(); ++i)
    if (!onlyFrom || arr[i].state.seqIndex == p) SetState(unique, arr[i].state, q, force);
}

// Starts sequence qi on the whole instance, or with root on that object's subtree only
// (the instance's current sequence and the other statuses then stay as they are).
void StartSequence(CAnim* unique, uint32_t qi, uint32_t f, CAnimObj* root = nullptr) {
  if (qi >= unique->seqStatus.Count()) return;
  CAnimData* shared = unique->Shared();
  uint8_t q = uint8_t(qi);
  SEQSTATUS& s = unique->seqStatus[q];
  // Without this flag the speed goes back to 1, which discards an earlier AnimSetSpeed on the
  // sequence.
  if (f & ANIMSTART_KEEP_SPEED)
    unique->flags |= ANIM_SKIP_ADVANCE;
  else
    s.speed = 1.0f;
  // True when a looping sequence in use has wrapped in its latest advance, as when its end
  // callback starts it again. Such a start does nothing unless forced, and a forced one lets the
  // time run on instead of jumping to the start.
  bool wrapped = s.useCount && !(shared->seq[q].flags & ANIMSEQ_NONLOOPING) && s.ended;
  if (wrapped && !(f & ANIMSTART_FORCE)) return;
  // The old sequence has to be read before seqIndex is overwritten below, since it selects the
  // states to move and the phase to match.
  uint8_t p = root ? unique->status[root->objectId]->state.seqIndex : unique->seqIndex;
  bool hadSequence = root || (unique->flags & ANIM_HAS_SEQUENCE);
  // The first start has no earlier pose to fade from, and without blending there is no per-object
  // slot to hold a fade.
  if (!hadSequence || !(unique->flags & ANIM_BLENDING)) f |= ANIMSTART_NO_BLEND;
  if (!root) {
    unique->seqIndex = q;
    unique->flags |= ANIM_HAS_SEQUENCE;
  }
  uint32_t blend = (f & ANIMSTART_NO_BLEND) ? 0 : shared->seq[q].blendTime;
  bool restart = !wrapped && !(f & ANIMSTART_KEEP_TIME);
  // Without the force flag, objects that were put on a sequence of their own keep it, because only
  // those still on p follow.
  bool onlyFrom = !(f & ANIMSTART_FORCE);
  if (root) {
    StartSubtree(unique, root, q, blend, restart, wrapped, onlyFrom, p, shared->obj.Count());
  } else {
    for (uint32_t i = 0; i < shared->rootObjs.Count(); ++i)
      StartSubtree(unique, shared->rootObjs[i], q, blend, restart, wrapped, onlyFrom, p, shared->obj.Count());
    SetStatuses(unique, unique->texAnimStatus, q, restart, onlyFrom, p);
    SetStatuses(unique, unique->cameraStatus, q, restart, onlyFrom, p);
    SetStatuses(unique, unique->geosetAnimStatus, q, restart, onlyFrom, p);
    SetStatuses(unique, unique->layerStatus, q, restart, onlyFrom, p);
  }
  if (restart) {
    // The phase is taken before the time is written. When p and q are the same sequence, both use
    // one status, and the old position would be lost.
    int32_t phase = hadSequence && p < shared->seq.Count() ? PhaseMatch(unique, p, q) : 0;
    s.time = int32_t(shared->seq[q].start + uint32_t(phase));
    s.repeatCount = ReplayCount(shared->seq[q]);
  }
  // Clears the end mark where nobody plays the sequence any more and on a restarted one. Others in
  // use keep it, so a finished non-looping sequence does not report again.
  for (uint32_t i = 0; i < unique->seqStatus.Count(); ++i)
    if (!unique->seqStatus[i].useCount || (i == q && restart)) unique->seqStatus[i].ended = 0;
  unique->flags &= ~(ANIM_CONSUMED | ANIM_EVENTS_CONSUMED);
}

CSeqOrdering* Ordering(CAnim* unique) {
  CAnimData* shared = unique->Shared();
  return unique->seqMapIndex < shared->seqOrder.Count() ? &shared->seqOrder[unique->seqMapIndex] : nullptr;
}

// Walks the weights like a number line. With base 573741823 and variants 1000000000 and 573741823,
// a draw of 1200000000 passes the base, leaves 626258177 and lands on the first variant. Rounding
// can leave the sum slightly short of the range, and the last variant takes that rest.
uint8_t ChooseVariant(CAnim* unique, const CSeqOrderEntry& e) {
  CAnimData* shared = unique->Shared();
  if (!e.variants.Count()) return e.seqIndex;
  uint32_t r = uint32_t(s_random());
  uint32_t w = shared->seq[e.seqIndex].frequency;
  if (r < w) return e.seqIndex;
  r -= w;
  for (uint32_t i = 0; i < e.variants.Count(); ++i) {
    w = shared->seq[e.variants[i]].frequency;
    if (r < w) return e.variants[i];
    r -= w;
  }
  return e.variants[e.variants.Count() - 1];
}

// Null covers an instance without ordering, an id past the list and a listed name that matched no
// sequence, so callers need a single test.
const CSeqOrderEntry* Entry(CAnim* unique, uint32_t animId) {
  CSeqOrdering* o = Ordering(unique);
  if (!o || animId >= o->order.Count() || o->order[animId].seqIndex == 255) return nullptr;
  return &o->order[animId];
}

// The object of an object id; null (error 2) when the model has none.
CAnimObj* ObjectOf(CAnim* unique, uint32_t objectId) {
  uint32_t i = AnimMapObject(unique->Shared(), objectId);
  if (i == 0xFFFFFFFF) {
    SErrSetLastError(2);
    return nullptr;
  }
  return unique->Shared()->obj[i];
}

// The sequence an id plays now: its base when in use, else the first variant in use,
// else 255.
uint32_t InUse(CAnim* unique, uint32_t animId) {
  const CSeqOrderEntry* e = Entry(unique, animId);
  if (!e) return 255;
  if (unique->seqStatus[e->seqIndex].useCount) return e->seqIndex;
  for (uint32_t i = 0; i < e->variants.Count(); ++i)
    if (unique->seqStatus[e->variants[i]].useCount) return e->variants[i];
  return 255;
}

// The sequence chosen for an id: a random variant (variant < 0), the base (0) or the
// given variant; 255 when there is none.
uint32_t Choose(CAnim* unique, uint32_t animId, int32_t variant) {
  const CSeqOrderEntry* e = Entry(unique, animId);
  if (!e) return 255;
  if (variant < 0) return ChooseVariant(unique, *e);
  // The base is number 0, so an entry with two variants accepts 0, 1 and 2.
  if (uint32_t(variant) > e->variants.Count()) return 255;
  return variant ? e->variants[uint32_t(variant) - 1] : e->seqIndex;
}

int32_t StartOnObject(HANIM h, uint32_t animId, int32_t variant, uint32_t objectId, uint32_t startFlags) {
  CAnim* unique = Unique(h);
  // The object is looked up first, so when object and animation are both unknown the error is 2
  // and not 1.
  CAnimObj* obj = ObjectOf(unique, objectId);
  if (!obj) return 0;
  uint32_t q = Choose(unique, animId, variant);
  if (q == 255) {
    SErrSetLastError(1);
    return 0;
  }
  StartSequence(unique, q, startFlags, obj);
  return 1;
}

}  // namespace

void AnimResetClock() {
  s_animFrame = -1;
  s_animClock = OsGetMilliseconds();
  s_animElapsed = 0;
}

int32_t AnimUpdate(HANIM h, uint32_t frame) {
  CAnim* unique = Unique(h);
  // The first instance updated in a frame reads the clock, and the others with that frame number
  // reuse the same elapsed time, which keeps them in step. The unsigned difference stays right
  // when the millisecond counter wraps.
  if (int32_t(frame) != s_animFrame) {
    uint32_t now = OsGetMilliseconds();
    s_animElapsed = now - s_animClock;
    s_animClock = now;
    s_animFrame = int32_t(frame);
  }
  return AdvanceInstance(unique);
}

// Advances by a given time instead of the measured one. It writes the shared clock and elapsed
// time, so a following AnimUpdate with an unchanged frame number moves its instance by ms as well.
int32_t AnimAdvanceTime(HANIM h, uint32_t ms) {
  CAnim* unique = Unique(h);
  s_animElapsed = ms;
  s_animClock = unique->lastUpdateTime + ms;
  return AdvanceInstance(unique);
}

uint32_t AnimGetElapsed() { return s_animElapsed; }
uint32_t AnimGetClock() { return s_animClock; }
void AnimSetGlobalSpeed(float speed) { s_animSpeed = speed; }
float AnimGetGlobalSpeed() { return s_animSpeed; }
void AnimSetRandom(int (*random)()) { s_random = random ? random : rand; }

// Independent of AnimSetAllPaused: an instance runs only while neither pause is set.
void AnimSetPaused(HANIM h, int32_t paused) {
  CAnim* unique = Unique(h);
  unique->flags = paused ? (unique->flags | ANIM_PAUSED) : (unique->flags & ~ANIM_PAUSED);
}

void AnimSetAllPaused(int32_t paused) { s_animPauseFlags = paused ? ANIM_PAUSED : 0; }

int32_t AnimSetAnimation(HANIM h, uint32_t animId, uint32_t startFlags) {
  CAnim* unique = Unique(h);
  const CSeqOrderEntry* e = Entry(unique, animId);
  if (!e) {
    SErrSetLastError(1);
    return 0;
  }
  StartSequence(unique, ChooseVariant(unique, *e), startFlags);
  return 1;
}

int32_t AnimSetAnimationBase(HANIM h, uint32_t animId, uint32_t startFlags) {
  CAnim* unique = Unique(h);
  CSeqOrdering* o = Ordering(unique);
  // A model without any ordering can still be started through id 0, which then means its first
  // sequence record.
  if (animId == 0 && (!o || !o->order.Count())) {
    StartSequence(unique, 0, startFlags);
    return 1;
  }
  const CSeqOrderEntry* e = Entry(unique, animId);
  if (!e) {
    SErrSetLastError(1);
    return 0;
  }
  StartSequence(unique, e->seqIndex, startFlags);
  return 1;
}

int32_t AnimSetAnimationVariant(HANIM h, uint32_t animId, uint32_t variant, uint32_t startFlags) {
  CAnim* unique = Unique(h);
  const CSeqOrderEntry* e = Entry(unique, animId);
  if (!e || variant > e->variants.Count()) {
    SErrSetLastError(1);
    return 0;
  }
  StartSequence(unique, variant ? e->variants[variant - 1] : e->seqIndex, startFlags);
  return 1;
}

// The time counts from the start of the sequence. The move is quiet, so no end callback runs, and
// the next advance is skipped so that the set time is the one used. Without a current sequence the
// result is still 1.
int32_t AnimSetTime(HANIM h, int32_t time) {
  CAnim* unique = Unique(h);
  unique->flags |= ANIM_SKIP_ADVANCE;
  if (unique->seqIndex >= unique->seqStatus.Count()) return 1;
  return AdvanceSequence(unique, unique->seqIndex, time, true);
}

// The speed belongs to the sequence within this instance, so objects sharing the sequence change
// together.
void AnimSetSpeed(HANIM h, float speed) {
  CAnim* unique = Unique(h);
  if (unique->seqIndex < unique->seqStatus.Count()) unique->seqStatus[unique->seqIndex].speed = speed;
}

float AnimGetSpeed(HANIM h) {
  CAnim* unique = Unique(h);
  return unique->seqIndex < unique->seqStatus.Count() ? unique->seqStatus[unique->seqIndex].speed : 1.0f;
}

uint32_t AnimGetVariantCount(HANIM h, uint32_t animId) {
  const CSeqOrderEntry* e = Entry(Unique(h), animId);
  return e ? e->variants.Count() + 1 : 0;
}

void AnimResetGlobalSequences(HANIM h) {
  CAnim* unique = Unique(h);
  for (uint32_t g = 0; g < unique->globalSeqTimes.Count(); ++g) unique->globalSeqTimes[g] = 0;
}

void AnimSetSequenceDoneCallback(HANIM h, ANIMDONECALLBACK callback, void* param) {
  CAnim* unique = Unique(h);
  unique->seqDoneCallback = callback;
  unique->seqDoneParam = param;
}

void AnimUseDefaultOrdering(HANIM h) {
  CAnim* unique = Unique(h);
  CAnimData* shared = unique->Shared();
  // The index is kept in 8 bits, with 255 lying outside the orderings, so their number is limited.
  BRASK_ASSERT(shared->seqOrder.Count() < 0xFE);
  // The default ordering is the one without a name list. It is made once per model and then
  // shared; in it, animation id i is simply sequence i.
  for (uint32_t i = 0; i < shared->seqOrder.Count(); ++i)
    if (!shared->seqOrder[i].names) {
      unique->seqMapIndex = uint8_t(i);
      return;
    }
  unique->seqMapIndex = uint8_t(shared->seqOrder.Count());
  CSeqOrdering* o = shared->seqOrder.New();
  uint32_t n = shared->seq.Count();
  o->order.SetCount(n);
  o->animIds.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) {
    o->order[i].seqIndex = uint8_t(i);
    o->animIds[i] = uint8_t(i);
  }
}

uint8_t AnimGetSharedFlags(HANIM h) { return Unique(h)->Shared()->flags; }

int32_t AnimSetObjectAnimation(HANIM h, uint32_t animId, uint32_t objectId, uint32_t startFlags) {
  return StartOnObject(h, animId, -1, objectId, startFlags);
}

int32_t AnimSetObjectAnimationBase(HANIM h, uint32_t animId, uint32_t objectId, uint32_t startFlags) {
  return StartOnObject(h, animId, 0, objectId, startFlags);
}

int32_t AnimSetObjectAnimationVariant(HANIM h, uint32_t animId, uint32_t variant, uint32_t objectId,
                                      uint32_t startFlags) {
  // The limit keeps a huge number from turning negative, which Choose would take as a request for
  // a random variant. Limited, it is refused like other variants that do not exist.
  return StartOnObject(h, animId, variant > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(variant), objectId, startFlags);
}

int32_t AnimResetObjectAnimation(HANIM h, uint32_t objectId, uint32_t startFlags) {
  CAnim* unique = Unique(h);
  CAnimObj* obj = ObjectOf(unique, objectId);
  if (!obj) return 0;
  // Puts the object back on the instance's sequence. Its descendants follow if they were on the
  // same sequence as the object, or in any case when forced, except below a kept one.
  StartSequence(unique, unique->seqIndex, startFlags, obj);
  return 1;
}

int32_t AnimSetSequenceSameAs(HANIM h, uint32_t sameAsObjectId, uint32_t startFlags) {
  CAnim* unique = Unique(h);
  CAnimObj* from = ObjectOf(unique, sameAsObjectId);
  if (!from) return 0;
  StartSequence(unique, unique->status[from->objectId]->state.seqIndex, startFlags);
  return 1;
}

int32_t AnimCopyObjectAnimation(HANIM h, uint32_t objectId, uint32_t sameAsObjectId, uint32_t startFlags) {
  CAnim* unique = Unique(h);
  CAnimObj* obj = ObjectOf(unique, objectId);
  // The second lookup runs only when the first succeeded, so one test covers both objects.
  CAnimObj* from = obj ? ObjectOf(unique, sameAsObjectId) : nullptr;
  if (!from) return 0;
  StartSequence(unique, unique->status[from->objectId]->state.seqIndex, startFlags, obj);
  return 1;
}

// The result is relative to the sequence start. An id that is not playing gives 0 too, the same as
// one standing at its start.
int32_t AnimGetAnimationTime(HANIM h, uint32_t animId) {
  CAnim* unique = Unique(h);
  uint32_t q = InUse(unique, animId);
  if (q == 255) return 0;
  return int32_t(uint32_t(unique->seqStatus[q].time) - unique->Shared()->seq[q].start);
}

int32_t AnimSetAnimationTime(HANIM h, uint32_t animId, int32_t time) {
  CAnim* unique = Unique(h);
  uint32_t q = InUse(unique, animId);
  if (q == 255) return 0;
  unique->flags |= ANIM_SKIP_ADVANCE;
  return AdvanceSequence(unique, q, time, true);
}

// Acts on the sequence the object is playing, so other objects on that sequence change speed with
// it.
int32_t AnimSetObjectSpeed(HANIM h, uint32_t objectId, float speed) {
  CAnim* unique = Unique(h);
  CAnimObj* obj = ObjectOf(unique, objectId);
  if (!obj) return 0;
  uint8_t q = unique->status[obj->objectId]->state.seqIndex;
  if (q < unique->seqStatus.Count()) unique->seqStatus[q].speed = speed;
  return 1;
}

float AnimGetObjectSpeed(HANIM h, uint32_t objectId) {
  CAnim* unique = Unique(h);
  CAnimObj* obj = ObjectOf(unique, objectId);
  // An unknown object gives the normal speed of 1, with the last error set to 2 to tell the cases
  // apart.
  if (!obj) return 1.0f;
  uint8_t q = unique->status[obj->objectId]->state.seqIndex;
  return q < unique->seqStatus.Count() ? unique->seqStatus[q].speed : 1.0f;
}
