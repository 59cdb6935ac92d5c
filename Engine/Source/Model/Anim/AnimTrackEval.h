// Evaluating a track for an instance: moving its key cursor to the sequence's (or the
// global sequence's) time and interpolating between the two keys around it.
#pragma once

#include "Model/Anim/AnimData.h"
#include "Model/Anim/AnimEvalData.h"

// While set, tracks follow the pass's own override state with a fresh cursor.
extern bool s_evalOverride;

template <class V>
struct TAnimResult {
  typedef V Type;
};
template <>
struct TAnimResult<CAnimPackedQuat> {
  typedef C4Quaternion Type;
};

namespace AnimTrackDetail {

// Evaluated in Horner form: a row {2, -3, 0, 1} at t = 0.5 gives ((1 - 3) * 0.5 + 0) * 0.5 + 1 =
// 0.5.
inline float Weight(const float row[4], float t) { return ((row[0] * t + row[1]) * t + row[2]) * t + row[3]; }

// Finds the last key at or before time by scanning forward from startKey. The range must hold at
// least one key, with key times in ascending order. For keys at 0, 100 and 200, startKey 0 and
// time 150, the scan stops at index 2 and returns 1. A time before the first key also returns the
// first key; SequenceChanges tells that case apart.
template <class V>
uint32_t FindKey(const CKeyFrameTrack<V>& track, const KEYRANGE& range, uint32_t startKey, int64_t time) {
  uint32_t first = range.firstKey, last = range.firstKey + range.numKeys - 1;
  if (range.numKeys == 1) return first;
  // A cursor left in another sequence's range, or ahead of a clock that has gone back, is no start
  // for a forward scan, so the search begins again at the first key.
  if (startKey < first || startKey > last || time < track.Time(startKey))
    startKey = first;
  else if (startKey >= last)
    return last;
  for (uint32_t i = startKey + 1;; ++i) {
    if (time < track.Time(i)) return i - 1;
    if (i == last) return last;
  }
}

// The time minus a key's time on the 32-bit clock the sequence timers keep: taken
// modulo 2^32 (as the builders rebase global keys), so no pair of times overflows and
// every difference that fits 32 bits is exact.
inline int32_t Elapsed(int32_t time, int32_t keyTime) { return int32_t(uint32_t(time) - uint32_t(keyTime)); }

template <class V>
void SequenceChanges(const CKeyFrameTrack<V>& track, const KEYRANGE& range, bool reset, int32_t time, int32_t seqEnd,
                     KEYSTAT& ks) {
  uint32_t first = range.firstKey;
  if (reset) {
    ks.curKey = first;
    ks.nextKey = range.numKeys > 1 ? first + 1 : first;
  }
  ks.curKey = FindKey(track, range, ks.curKey, time);
  if (range.numKeys == 1) {
    ks.elapsed = Elapsed(time, track.Time(ks.curKey));
    ks.nextKey = ks.curKey;
    return;
  }
  // Before its first key a looping track is still on the way from its last key. The cursor goes to
  // the last key up to seqEnd, and elapsed turns negative, counted back from the first key;
  // AnimInterpolate relies on that sign.
  if (ks.curKey == first && time < track.Time(first)) {
    ks.curKey = FindKey(track, range, first, seqEnd);
    ks.elapsed = Elapsed(time, track.Time(first));
  } else {
    ks.elapsed = Elapsed(time, track.Time(ks.curKey));
  }
  // The last key is followed by the first, so the track loops; AnimInterpolate adds the loop
  // length to the negative span this gives.
  ks.nextKey = ks.curKey == first + range.numKeys - 1 ? first : ks.curKey + 1;
}

// A global track keeps no ranges, so all its keys form one range and the duration serves as the
// sequence end. No reset is needed, because FindKey restarts the cursor when the time falls behind
// it.
template <class V>
void GlobalChanges(const CKeyFrameTrack<V>& track, int32_t time, int32_t duration, KEYSTAT& ks) {
  KEYRANGE all{0, track.TotalKeys()};
  SequenceChanges(track, all, false, time, duration, ks);
}

inline C4Quaternion Lerp(float t, const C4Quaternion& a, const C4Quaternion& b) { return C4Quaternion::Slerp(t, a, b); }

template <class V>
V LinearOf(float t, const V& a, const V& b) {
  return a * (1.0f - t) + b * t;
}

}  // namespace AnimTrackDetail

// The keys in play after moving the cursor (0, 1 or more).
template <class V>
uint32_t UpdateKeyStat(const CKeyFrameTrack<V>& track, const SEQSTATE& state, KEYSTAT& ks, const ANIMINFO& info) {
  const CAnimData* shared = info.shared;
  CAnim* unique = info.unique;
  if (track.m_globalSeqId == -1) {
    uint32_t numSeqs = shared->seq.Count();
    // Without sequences the cursor stays where it is. A default cursor has both keys at 0, so
    // AnimInterpolate sees a zero span and returns the first key's value.
    if (!numSeqs) return track.m_numIndices ? track.m_indices[0].numKeys : 0;
    BRASK_ASSERT(state.seqIndex < track.m_numIndices);
    const KEYRANGE& range = track.m_indices[state.seqIndex];
    // FindKey takes firstKey + numKeys - 1 as the last key, so an empty range must stop here.
    if (!range.numKeys) return 0;
    const CAnimSequence& s = shared->seq[state.seqIndex];
    AnimTrackDetail::SequenceChanges(track, range, (state.flags & SEQSTATE_CHANGED) != 0,
                                     unique->seqStatus[state.seqIndex].time, int32_t(s.end), ks);
    return range.numKeys;
  }
  if (!track.TotalKeys()) return 0;
  uint32_t g = uint32_t(track.m_globalSeqId);
  AnimTrackDetail::GlobalChanges(track, int32_t(unique->globalSeqTimes[g]), int32_t(shared->globalSeqs[g]), ks);
  return track.TotalKeys();
}

// The value between the cursor's two keys.
template <class V>
typename TAnimResult<V>::Type AnimInterpolate(const CKeyFrameTrack<V>& track, const SEQSTATE& state, const KEYSTAT& ks,
                                              const ANIMINFO& info) {
  using namespace AnimTrackDetail;
  uint32_t a = ks.curKey, b = ks.nextKey;
  int64_t span = int64_t(track.Time(b)) - track.Time(a);
  int32_t kind = track.m_interpType;
  // A negative span crosses the loop point. In a sequence from 1000 to 2000 with keys at 1200 and
  // 1800, the span is 1200 - 1800 + 1000 = 400. At time 1900 elapsed is 100 and t is 0.25; at time
  // 1100 elapsed is -100 and t is (400 - 100) / 400 = 0.75.
  if (span < 0) {
    int64_t loop = track.m_globalSeqId == -1
                       ? int64_t(info.shared->seq[state.seqIndex].end) - info.shared->seq[state.seqIndex].start
                       : int64_t(info.shared->globalSeqs[uint32_t(track.m_globalSeqId)]);
    span += loop;
  }
  float t = 0.0f;
  // Two keys at the same point of the loop leave nothing to divide by, so the value of the first
  // is held.
  if (span == 0)
    kind = ANIMINTERP_NONE;
  else
    t = ks.elapsed < 0 ? float(span + ks.elapsed) / float(span) : float(ks.elapsed) / float(span);
  if constexpr (std::is_same_v<V, CAnimPackedQuat>) {
    C4Quaternion qa = AnimUnpack(track.Value(a));
    if (kind == ANIMINTERP_NONE) return qa;
    C4Quaternion qb = AnimUnpack(track.Value(b));
    if (kind == ANIMINTERP_LINEAR) return C4Quaternion::Slerp(t, qa, qb);
    // Bezier rotations are lowered to Hermite when built; Squad over the tangents.
    BRASK_ASSERT(track.IsSpline());
    return C4Quaternion::Squad(t, qa, AnimUnpack(track.OutTan(a)), AnimUnpack(track.InTan(b)), qb);
  } else if constexpr (std::is_same_v<V, int32_t>) {
    return track.Value(a);  // integer tracks never interpolate
  } else {
    if (kind == ANIMINTERP_NONE) return track.Value(a);
    if (kind == ANIMINTERP_LINEAR) return LinearOf(t, track.Value(a), track.Value(b));
    BRASK_ASSERT(track.IsSpline());
    const float(*rows)[4] = kind == ANIMINTERP_HERMITE ? g_animHermite : g_animBezier;
    return track.Value(a) * Weight(rows[0], t) + track.OutTan(a) * Weight(rows[1], t) +
           track.InTan(b) * Weight(rows[2], t) + track.Value(b) * Weight(rows[3], t);
  }
}

template <class V>
typename TAnimResult<V>::Type AnimKeyValue(const CKeyFrameTrack<V>& track, uint32_t key) {
  if constexpr (std::is_same_v<V, CAnimPackedQuat>)
    return AnimUnpack(track.Value(key));
  else
    return track.Value(key);
}

// Always writes out; 1 when a key gave the value.
template <class V>
int32_t AnimEvaluate(const CKeyFrameTrack<V>& track, const ANIMINFO& info, const SEQSTATE& state, KEYSTAT& ks,
                     const typename TAnimResult<V>::Type& def, typename TAnimResult<V>::Type& out) {
  out = def;
  if (!track.TotalKeys()) return 0;
  KEYSTAT fresh;
  const SEQSTATE* st = &state;
  KEYSTAT* cursor = &ks;
  // The override pass works on a local cursor, so the instance's own cursor is still right when
  // normal evaluation resumes.
  if (s_evalOverride) st = &info.overrideState, cursor = &fresh;
  uint32_t n = UpdateKeyStat(track, *st, *cursor, info);
  if (!n) return 0;
  out = n == 1 ? AnimKeyValue(track, cursor->curKey) : AnimInterpolate(track, *st, *cursor, info);
  return 1;
}

// Writes out only when the value may have changed since the last pass; 1 exactly then.
template <class V>
int32_t AnimEvaluateIfChanged(const CKeyFrameTrack<V>& track, const ANIMINFO& info, const SEQSTATE& state, KEYSTAT& ks,
                              const typename TAnimResult<V>::Type& def, typename TAnimResult<V>::Type& out) {
  if (!track.TotalKeys()) return 0;
  KEYSTAT fresh;
  const SEQSTATE* st = &state;
  KEYSTAT* cursor = &ks;
  if (s_evalOverride) st = &info.overrideState, cursor = &fresh;
  uint32_t n = UpdateKeyStat(track, *st, *cursor, info);
  if (n > 1) {
    out = AnimInterpolate(track, *st, *cursor, info);
    return 1;
  }
  // With one key or none the value is constant within a sequence, so it is written only when the
  // sequence has changed. A sequence without keys then puts the default back in place of the
  // previous sequence's value.
  if (!(st->flags & SEQSTATE_CHANGED)) return 0;
  out = n == 1 ? AnimKeyValue(track, cursor->curKey) : def;
  return 1;
}

void AnimBlendVector(const C3Vector& previous, C3Vector& current, int32_t remaining, uint32_t blendTime);
void AnimBlendQuaternion(const C4Quaternion& previous, C4Quaternion& current, int32_t remaining, uint32_t blendTime);
