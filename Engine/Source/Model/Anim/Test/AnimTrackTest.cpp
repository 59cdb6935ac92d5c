/*
 * Checks keyframe tracks directly, without loading a model: which keys the cursor picks, what
 * value comes out, and what happens with no keys, one key or no sequences. Fixture provides an
 * instance over shared data with chosen sequence ranges, Fill turns plain times and values into a
 * track, and EvalAt sets the instance's time and evaluates with a new cursor. The fixture has to
 * exist before Fill runs, because the track's indices are built from its ranges. The last two
 * tests cover rotation unpacking and cross-fade weights, which need no track.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MdlxTestWriter.h"
#include "Model/Anim/AnimTrackEval.h"

namespace {

// One instance over shared data with the given sequence intervals.
struct Fixture {
  CAnimData* shared = new CAnimData;
  CAnim unique;
  ANIMINFO info;
  explicit Fixture(std::vector<ANIMSEQRANGE> seqs) {
    shared->seq.SetCount(uint32_t(seqs.size()));
    shared->seqRanges.SetCount(uint32_t(seqs.size()));
    for (uint32_t i = 0; i < seqs.size(); ++i) {
      // Each interval is stored twice, in the sequence record and in the range list Fill hands to
      // BuildIndices; the two must agree.
      shared->seq[i].start = seqs[i].start, shared->seq[i].end = seqs[i].end;
      shared->seqRanges[i] = seqs[i];
    }
    unique.seqStatus.SetCount(uint32_t(seqs.size()));
    unique.shared = HandleFromObject<HANIMDATA>(shared);
    // This points at a member, so a copied fixture would still evaluate against the original's
    // instance.
    info.unique = &unique;
    info.shared = shared;
  }
};

template <class V>
void Fill(CKeyFrameTrack<V>& track, int32_t kind, const std::vector<int32_t>& times, const std::vector<V>& values,
          const Fixture& f) {
  bool spline = kind >= 2;
  track.m_interpType = kind;
  track.Init(uint32_t(times.size()), spline ? sizeof(CSplineKeyFrame<V>) : sizeof(CLinearKeyFrame<V>));
  for (size_t i = 0; i < times.size(); ++i) {
    uint8_t* key = track.AddKey(times[i]);
    // A key is a 4-byte time followed by one value, or by a value and two tangents for spline
    // kinds. Repeating the value makes the tangents equal to it, which the expected spline results
    // depend on.
    for (int k = 0; k < (spline ? 3 : 1); ++k) memcpy(key + 4 + k * sizeof(V), &values[i], sizeof(V));
  }
  // The indices describe the key times, so they are built after the last key is added.
  track.BuildIndices(f.shared->seqRanges.Ptr(), f.shared->seqRanges.Count());
}

float EvalAt(Fixture& f, const CFloatTrack& track, int32_t time, uint8_t seq = 0) {
  f.unique.seqStatus[seq].time = time;
  SEQSTATE state{seq, SEQSTATE_CHANGED};
  KEYSTAT ks;
  // The marker differs from the default of 7, so an output that was never written shows up as -1.
  float out = -1.0f;
  AnimEvaluate(track, f.info, state, ks, 7.0f, out);
  return out;
}

}  // namespace

TEST(AnimTrack, InterpolationCases) {
  // Keys at 100 and 900 in a loop of 1000 are 200 apart across the end. At time 0, half of that
  // span has passed, so 8 falls to 4; at 950 a quarter has passed, giving 6.
  struct {
    int32_t kind;
    std::vector<int32_t> times;
    std::vector<float> values;
    int32_t time;
    float expected;
  } cases[] = {
      {1, {100, 900}, {0, 8}, 500, 4.0f},  // between the keys
      {1, {100, 900}, {0, 8}, 0, 4.0f},    // before the first key: from the last across the loop
      {0, {100, 900}, {0, 8}, 0, 8.0f},    // DontInterp shows the last key there
      {1, {100, 900}, {0, 8}, 950, 6.0f},  // after the last key: toward the first
      {1, {500, 500}, {3, 9}, 500, 9.0f},  // equal times: span 0, the cursor's key
      {2, {0, 1000}, {0, 8}, 500, 3.0f},   // Hermite rows, tangents equal to the values
      {3, {0, 1000}, {0, 8}, 250, 1.25f},  // Bezier over the same points
      {1, {300}, {5}, 900, 5.0f},          // one key
  };
  for (auto& c : cases) {
    Fixture f({{0, 1000}});
    CFloatTrack track;
    Fill(track, c.kind, c.times, c.values, f);
    // Hermite at the midpoint takes 4 from the values and loses 8 / 8 = 1 to the end tangent,
    // giving 3. Bezier at a quarter gives 8 * (9/64 + 1/64) = 1.25.
    EXPECT_NEAR(EvalAt(f, track, c.time), c.expected, 1e-5) << "kind " << c.kind << " time " << c.time;
  }
}

// The cursor at key times up to the 32-bit edges: the elapsed time is the difference on
// the 32-bit clock the sequence timers keep, exact whenever it fits.
TEST(AnimTrack, CursorAtExtremeKeyTimes) {
  const int32_t kMin = INT32_MIN, kMax = INT32_MAX;
  struct {
    ANIMSEQRANGE seq;  // {0, 0} with a global duration: a global-sequence track
    uint32_t globalDuration;
    std::vector<int32_t> times;
    uint32_t time;
    // The order is current key, next key, elapsed. At 500 the elapsed time is 500 - 100 = 400; at
    // 0 the current key is the last one, but the -100 is the distance to the first key's 100.
    KEYSTAT expected;
  } cases[] = {
      {{0, 1000}, 0, {100, 900}, 500, {0, 1, 400}},
      {{0, 1000}, 0, {100, 900}, 0, {1, 0, -100}},  // before the first key: negative
      {{0, 1000}, 0, {100, 900}, 950, {1, 0, 50}},
      {{0, 1000}, 0, {0, 100, kMin + 63, 500}, 333, {2, 3, int32_t(333u - uint32_t(kMin + 63))}},  // unsorted
      {{0, 0}, 1000, {kMax}, 0, {0, 0, -kMax}},
      {{0, 0}, 1000, {kMin}, 999, {0, 0, int32_t(999u - uint32_t(kMin))}},
      {{0, 0}, 1000, {kMin, kMax}, 333, {0, 1, int32_t(333u - uint32_t(kMin))}},
      {{0, 0}, 1000, {0, kMax}, 999, {0, 1, 999}},
      // A sequence across 2^31: its times run on past the largest key time.
      {{2147483640u, 2147483660u}, 0, {2147483645}, 2147483650u, {0, 0, 5}},
  };
  for (auto& c : cases) {
    bool global = c.globalDuration != 0;
    // Global rows still need one ordinary sequence, because seqStatus[0] is written below for
    // every row.
    Fixture f(global ? std::vector<ANIMSEQRANGE>{{0, 1000}} : std::vector<ANIMSEQRANGE>{c.seq});
    CFloatTrack track;
    if (global) {
      f.shared->globalSeqs.SetCount(1);
      f.shared->globalSeqs[0] = c.globalDuration;
      f.unique.globalSeqTimes.SetCount(1);
      f.unique.globalSeqTimes[0] = c.time;
      track.m_globalSeqId = 0;
    }
    Fill(track, 1, c.times, std::vector<float>(c.times.size(), 1.0f), f);
    f.unique.seqStatus[0].time = int32_t(c.time);
    KEYSTAT ks;
    // The count covers the whole track, even in the unsorted row whose third key lies far outside
    // the sequence.
    EXPECT_EQ(UpdateKeyStat(track, SEQSTATE{0, SEQSTATE_CHANGED}, ks, f.info), c.times.size());
    EXPECT_EQ(ks.curKey, c.expected.curKey) << c.times[0] << " at " << c.time;
    EXPECT_EQ(ks.nextKey, c.expected.nextKey) << c.times[0] << " at " << c.time;
    EXPECT_EQ(ks.elapsed, c.expected.elapsed) << c.times[0] << " at " << c.time;
  }
}

TEST(AnimTrack, KeylessAndSingleKeyTracks) {
  Fixture f({{0, 1000}});
  CFloatTrack none, one;
  Fill(one, 1, {10}, {2.0f}, f);
  SEQSTATE changed{0, SEQSTATE_CHANGED}, steady{0, 0};
  KEYSTAT ks;
  float out = -1;
  // Without keys this call returns 0 but still writes the default, whereas AnimEvaluateIfChanged
  // leaves the output alone.
  EXPECT_EQ(AnimEvaluate(none, f.info, changed, ks, 7.0f, out), 0);
  EXPECT_EQ(out, 7.0f);
  out = -1;
  EXPECT_EQ(AnimEvaluateIfChanged(none, f.info, changed, ks, 7.0f, out), 0);
  EXPECT_EQ(out, -1);
  // The steady state runs first, while out still holds -1, to show that an unchanged sequence
  // writes nothing even when a key exists.
  EXPECT_EQ(AnimEvaluateIfChanged(one, f.info, steady, ks, 7.0f, out), 0);
  EXPECT_EQ(out, -1);
  EXPECT_EQ(AnimEvaluateIfChanged(one, f.info, changed, ks, 7.0f, out), 1);
  EXPECT_EQ(out, 2.0f);
}

TEST(AnimTrack, RotationAndIntegerKindsNeverStop) {
  Fixture f({{0, 1000}});
  // Kind 3 rotations play as Hermite; integer tracks of kinds 1 to 3 give the key.
  CRotationTrack rot;
  uint64_t a = MdlxTestWriter::PackQuat(0, 0, 0, 1), b = MdlxTestWriter::PackQuat(0, 0, 0.70710678f, 0.70710678f);
  Fill<CAnimPackedQuat>(rot, 3, {0, 1000}, {{uint32_t(a), uint32_t(a >> 32)}, {uint32_t(b), uint32_t(b >> 32)}}, f);
  f.unique.seqStatus[0].time = 500;
  SEQSTATE st{0, SEQSTATE_CHANGED};
  KEYSTAT ks;
  C4Quaternion q;
  EXPECT_EQ(AnimEvaluate(rot, f.info, st, ks, C4Quaternion(), q), 1);
  // Halfway to a quarter turn is 45 degrees, and z holds the sine of half that angle, about
  // 0.3827.
  EXPECT_NEAR(q.z, std::sin(M_PI / 8), 1e-4);
  for (int32_t kind = 1; kind <= 3; ++kind) {
    CIntTrack ints;
    Fill<int32_t>(ints, kind, {0, 400}, {4, 9}, f);
    int32_t v = -1;
    KEYSTAT cursor;
    f.unique.seqStatus[0].time = 200;
    EXPECT_EQ(AnimEvaluate(ints, f.info, st, cursor, 0, v), 1);
    // Time 200 is midway between the keys, where a linear blend would give 6.5; the earlier key's
    // 4 shows that integers are held.
    EXPECT_EQ(v, 4) << kind;
  }
}

TEST(AnimTrack, ModelWithoutSequencesPlaysFirstKey) {
  Fixture f({});
  CFloatTrack track;
  Fill(track, 1, {0, 100, 200}, {1, 2, 3}, f);
  // EvalAt cannot be used here: it writes seqStatus[seq], and this fixture has no entries.
  SEQSTATE st{0, SEQSTATE_CHANGED};
  KEYSTAT ks;
  float out = 0;
  EXPECT_EQ(AnimEvaluate(track, f.info, st, ks, 7.0f, out), 1);
  EXPECT_EQ(out, 1.0f);
}

TEST(AnimTrack, IndicesOfSequencesOutOfOrder) {
  Fixture f({{1000, 1900}, {0, 900}});
  CFloatTrack track;
  Fill(track, 1, {0, 500, 1000, 1500}, {0, 1, 2, 3}, f);
  // Stops the test on a wrong count, since the lines below read both entries. Keys 2 and 3 fall in
  // the first range, keys 0 and 1 in the second.
  ASSERT_EQ(track.m_numIndices, 2u);
  EXPECT_EQ(track.m_indices[0].firstKey, 2u);
  EXPECT_EQ(track.m_indices[0].numKeys, 2u);
  EXPECT_EQ(track.m_indices[1].firstKey, 0u);
  EXPECT_EQ(track.m_indices[1].numKeys, 2u);
  EXPECT_NEAR(EvalAt(f, track, 250, 1), 0.5f, 1e-6);
}

TEST(AnimTrack, UnpackWithoutRoomForW) {
  struct {
    float x, y, z;
  } cases[] = {{1.0f, 0, 0}, {0, 0.5f, 0.8660254f}, {0.99f, 0.99f, 0.99f}};  // unit, unit, damaged
  for (auto& c : cases) {
    uint64_t p = MdlxTestWriter::PackQuat(c.x, c.y, c.z, 0);
    C4Quaternion q = AnimUnpack({uint32_t(p), uint32_t(p >> 32)});
    // The damaged row has a squared length of 3 * 0.9801 = 2.9403. The root of 1 minus that would
    // be NaN, which fails this comparison, so w has to come out as 0.
    EXPECT_EQ(q.w, 0.0f) << c.x;
  }
}

TEST(AnimTrack, BlendWeights) {
  // A cross-fade of 150 ms in steps of 50 weighs the new value 1/3, 2/3, 1.
  int32_t remaining[] = {100, 50, 0};
  float expected[] = {1.0f / 3, 2.0f / 3, 1.0f};
  for (int i = 0; i < 3; ++i) {
    C3Vector cur(1, 0, 0);
    // Fading from 0 to 1 leaves the weight itself in cur.x: with 100 of 150 remaining it is 50 /
    // 150 = 1/3.
    AnimBlendVector(C3Vector(0, 0, 0), cur, remaining[i], 150);
    EXPECT_NEAR(cur.x, expected[i], 1e-6);
  }
}
