// The event pass (event keys crossed in the last time step, reported with their
// positions) and the camera pass (animated cameras written into engine cameras).
#include "Base/Activity.h"
#include "Model/Anim/Anim.h"
#include "Model/Anim/AnimMatrixStack.h"
#include "Model/Anim/AnimTrackEval.h"
#include "Services/Camera/Camera.h"
#include "Services/DataMgr/DataMgr.h"

namespace {

// Whether the last time step passed an event key; previous is the cursor before it moved.
bool IsEventCrossed(const CIntTrack& track, const ANIMINFO& info, const SEQSTATE& state, const KEYSTAT& previous,
                    const KEYSTAT& ks) {
  const CAnimData* shared = info.shared;
  if (state.seqIndex >= shared->seq.Count()) return false;
  const SEQSTATUS& s = info.unique->seqStatus[state.seqIndex];
  const CAnimSequence& q = shared->seq[state.seqIndex];
  // The values are widened to 64 bits so that the sums and differences below cannot overflow,
  // whatever 32-bit times the model holds.
  int64_t k = track.Time(ks.curKey), e = previous.elapsed, step = s.step;
  bool changed = (state.flags & SEQSTATE_CHANGED) != 0;
  if (AnimGetGlobalSpeed() * s.speed >= 0.0f) {
    int64_t d = int64_t(q.end) - q.start;
    // After a sequence change the previous cursor belongs to other timing, so only the current
    // time is compared with the key.
    if (changed) return s.time >= k;
    if (step >= d || previous.curKey != ks.curKey) return true;
    // The cursor stayed on the same key, so either play went round to it again or it was still
    // ahead (negative elapsed). With a length of 1000, 950 + 60 passes 1000 and counts, and so
    // does -20 + 30, which passes 0.
    return e >= 0 ? step + e >= d : step + e >= 0;
  }
  // Backward play mirrors the tests above: the length and the step are negative, so from -980 a
  // step of -30 gives -1010, past -1000, and counts.
  int64_t d = int64_t(q.start) - q.end;
  if (changed) return k >= s.time;
  if (step <= d || previous.curKey != ks.curKey) return true;
  return e > 0 ? step + e <= 0 : step + e <= d;
}

}  // namespace

void AnimSetEventCallback(HANIM h, ANIMEVENTCALLBACK callback, void* param) {
  BRASK_ASSERT(h);
  CAnim* unique = AnimFromHandle(h);
  unique->eventCallback = callback;
  unique->eventParam = param;
}

void AnimFireEvents(HANIM h, const TSFixedArray<C3Vector>* pivots) {
  BRASK_ASSERT(h);
  CAnim* unique = AnimFromHandle(h);
  CAnimData* shared = unique->Shared();
  BRASK_ASSERT(shared && (shared->flags & ANIMDATA_BUILT) && !(shared->flags & ANIMDATA_STATIC));
  ANIMINFO info;
  info.unique = unique;
  info.shared = shared;
  info.pivots = pivots;
  for (uint32_t i = 0; i < shared->events.Count(); ++i) {
    CAnimEvent& ev = shared->events[i];
    CEventStatus& st = unique->eventStatus[ev.splitIndex];
    if (!unique->eventCallback || (unique->flags & ANIM_PAUSED) || !ev.times.TotalKeys()) continue;
    // Event times follow the model's sequences here; a global event track has no
    // sequence to cross.
    if (ev.times.m_globalSeqId != -1 || !shared->seq.Count()) continue;
    // This copy must be taken before UpdateKeyStat moves the cursor, because IsEventCrossed
    // compares the two positions.
    KEYSTAT previous = st.times;
    if (!UpdateKeyStat(ev.times, st.state, st.times, info)) continue;
    if (!IsEventCrossed(ev.times, info, st.state, previous, st.times)) continue;
    C3Vector pos = st.position;
    MatrixStackTransformPoint(pos);
    int32_t t = st.times.elapsed;
    const CAnimSequence& q = shared->seq[st.state.seqIndex];
    // A negative elapsed means the key was last met in the previous round: -20 in a sequence of
    // 1000 is reported as 980.
    if (t < 0) t = int32_t(uint32_t(t) + (q.end - q.start));  // the 32-bit clock, as the cursor
    ActivityPush(ACTIVITY_ANIMATION_EVENT_HANDLERS);
    // The loop goes on using unique and shared after the handler returns, so a handler must not
    // destroy the animation. The callback pointer is tested again for each event, so a handler may
    // clear it to stop the rest.
    unique->eventCallback(ev.name, pos, unique->eventParam, t);
    ActivityPop(ACTIVITY_ANIMATION_EVENT_HANDLERS);
  }
  // The change flags are cleared only after the loop, since IsEventCrossed reads them, and not
  // again while ANIM_EVENTS_CONSUMED stays set.
  if (!(unique->flags & ANIM_EVENTS_CONSUMED)) {
    for (uint32_t i = 0; i < unique->eventStatus.Count(); ++i) unique->eventStatus[i].state.flags &= ~SEQSTATE_CHANGED;
    unique->flags |= ANIM_EVENTS_CONSUMED;
  }
}

void AnimEvaluateCameras(HANIM h, const TSFixedArray<HCAMERA>& cameras) {
  BRASK_ASSERT(h);
  CAnim* unique = AnimFromHandle(h);
  CAnimData* shared = unique->Shared();
  BRASK_ASSERT(shared && (shared->flags & ANIMDATA_BUILT) && !(shared->flags & ANIMDATA_STATIC));
  ANIMINFO info;
  info.unique = unique;
  info.shared = shared;
  s_evalOverride = false;
  const C3Vector zero(0, 0, 0);
  for (uint32_t i = 0; i < cameras.Count() && i < shared->cameras.Count(); ++i) {
    CAnimCamera& cam = shared->cameras[i];
    CCameraStatus& st = unique->cameraStatus[i];
    AnimEvaluateIfChanged(cam.visibility, info, st.state, st.visibility, 1.0f, st.visibilityValue);
    // The visibility value is kept in the status between calls. At zero the engine camera is not
    // written and keeps its last position, target and roll.
    if (st.visibilityValue == 0.0f) continue;
    CDataMgr* mgr = CameraGetDataMgr(cameras[i]);
    C3Vector v;
    AnimEvaluate(cam.translation, info, st.state, st.translation, zero, v);
    // The track is an offset from the camera's fixed position, and zero is its default. The sum is
    // formed before the matrix is applied because both parts are in model space.
    v = v + cam.position;
    MatrixStackTransformPoint(v);
    DataMgrSetVectorMasked(mgr, CAMERA_FIELD_POSITION, &v, 0);
    AnimEvaluate(cam.targetTranslation, info, st.state, st.targetTranslation, zero, v);
    v = v + cam.target;
    MatrixStackTransformPoint(v);
    DataMgrSetVectorMasked(mgr, CAMERA_FIELD_TARGET, &v, 0);
    float roll;
    AnimEvaluate(cam.roll, info, st.state, st.roll, 0.0f, roll);
    DataMgrSetFloat(mgr, CAMERA_FIELD_ROLL, roll);
  }
}
