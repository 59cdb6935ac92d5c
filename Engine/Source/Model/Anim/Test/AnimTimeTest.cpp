/*
 * Plays small in-memory models with one moving bone and checks the sequence time, end reports and
 * variant choice that the animation calls leave behind. Playing builds a model and starts sequence
 * 0, SetAt places its time, and TimeOf reads the stored time back. End reports arrive through
 * CountEnd in g_ends, a counter the tests share, so Playing clears it for each new instance. Tests
 * that replace the clock or the random source pass null before they finish, so the replacement
 * does not reach the next test.
 */
#include <gtest/gtest.h>

#include "Model/Anim/Test/AnimTestModel.h"
#include "SClock.h"

namespace {

int g_ends = 0;
int32_t CountEnd(uint32_t, void*) {
  ++g_ends;
  return 1;
}

// One animated bone on the given sequences, started on sequence 0.
HANIM Playing(const std::vector<AnimTestSeq>& seqs) {
  MdlxTestWriter w;
  AnimTestHeader(w, 1, seqs);
  w.BeginSection("BONE");
  w.U32(1);
  AnimTestBone(w, "Root", 0, -1, 0, [&] { w.FloatTrack("KGTR", 1, -1, {0, 500}, {0, 0, 0, 1, 0, 0}, 3); });
  w.EndSection();
  HANIM anim = AnimCreateFromModelData(w.Bytes().data() + 4, uint32_t(w.Size() - 4), 0);
  EXPECT_NE(anim, nullptr);
  AnimUseDefaultOrdering(anim);
  AnimSetSequenceDoneCallback(anim, CountEnd, nullptr);
  EXPECT_EQ(AnimSetAnimationBase(anim, 0, 0), 1);
  g_ends = 0;
  return anim;
}

// The callers use sequences that start at 0, where model time and time since the start are the
// same number.
int32_t TimeOf(HANIM anim, uint32_t seq = 0) { return AnimFromHandle(anim)->seqStatus[seq].time; }

// Moves the current sequence to rel and lets the skipped advance pass.
void SetAt(HANIM anim, int32_t rel) {
  // Setting a time makes the next advance a no-op, so an advance of 0 uses that up and the
  // caller's next step really moves.
  AnimSetTime(anim, rel);
  AnimAdvanceTime(anim, 0);
}

}  // namespace

TEST(AnimTime, AdvanceCases) {
  struct {
    uint32_t flags, replay;
    float speed;
    int32_t from, step, time, ends;
  } cases[] = {
      {0, 0, 1.0f, 950, 100, 50, 1},    // a loop wraps and reports once
      {0, 2, 1.0f, 950, 100, 50, 0},    // the replay count absorbs the end
      {1, 0, 1.0f, 950, 100, 1000, 1},  // a non-looping sequence stops at its end
      {0, 0, -1.0f, 20, 50, 970, 1},    // backward from 20 by 50 gives D - 30
  };
  for (auto& c : cases) {
    HANIM anim = Playing({{0, 1000, c.flags, 1.0f, c.replay, c.replay, 150}});
    AnimSetSpeed(anim, c.speed);
    SetAt(anim, c.from);
    g_ends = 0;
    AnimAdvanceTime(anim, uint32_t(c.step));
    EXPECT_EQ(TimeOf(anim), c.time) << c.from << " + " << c.step;
    EXPECT_EQ(g_ends, c.ends) << c.from << " + " << c.step;
    // One pass over the end takes the count from 2 to 1; for a count of 0 the unsigned subtraction
    // would wrap.
    if (c.replay) {
      EXPECT_EQ(AnimFromHandle(anim)->seqStatus[0].repeatCount, c.replay - 1);
    }
    HandleRelease(anim);
  }
}

TEST(AnimTime, NonLoopingEndsOnce) {
  HANIM anim = Playing({{0, 1000, 1, 1.0f, 0, 0, 150}});
  // The steps add up to 2000, twice the duration, so the later ones must neither report again nor
  // move the time.
  for (int i = 0; i < 5; ++i) AnimAdvanceTime(anim, 400);
  EXPECT_EQ(g_ends, 1);
  EXPECT_EQ(TimeOf(anim), 1000);
  HandleRelease(anim);
}

TEST(AnimTime, MinusDurationGivesDuration) {
  HANIM anim = Playing({{0, 1000, 0, 1.0f, 0, 0, 150}});
  AnimSetTime(anim, -1000);
  EXPECT_EQ(TimeOf(anim), 1000);
  // A set time consumes one advance.
  AnimSetTime(anim, 300);
  AnimAdvanceTime(anim, 300);
  EXPECT_EQ(TimeOf(anim), 300);
  HandleRelease(anim);
}

TEST(AnimTime, RelativeTimeOfASequenceAcrossTwoToThe31) {
  // The sequence's model times pass the largest signed 32-bit value.
  HANIM anim = Playing({{2147483600u, 2147483700u, 0, 1.0f, 0, 0, 150}});
  EXPECT_EQ(AnimGetAnimationTime(anim, 0), 0);
  AnimSetTime(anim, 80);
  // Relative 80 is model time 2147483680, which is 33 past the signed maximum.
  EXPECT_EQ(AnimGetAnimationTime(anim, 0), 80);
  HandleRelease(anim);
}

TEST(AnimTime, InstancesOfOneFrameAdvanceAlike) {
  static uint64_t now = 5000000;
  SClockSetSource([]() { return now; });
  AnimResetClock();
  HANIM a = Playing({{0, 1000, 0, 1.0f, 0, 0, 150}});
  HANIM b = Playing({{0, 1000, 0, 1.0f, 0, 0, 150}});
  now += 40000;
  AnimUpdate(a, 1);
  now += 30000;
  AnimUpdate(b, 1);
  EXPECT_EQ(TimeOf(a), 40);
  // The clock stands 70000 units on when b updates, yet b takes the same step of 40 as a.
  EXPECT_EQ(TimeOf(b), 40);
  SClockSetSource(nullptr);
  HandleRelease(a);
  HandleRelease(b);
}

TEST(AnimTime, ZeroWeightsChooseTheLastVariant) {
  HANIM anim = Playing({{0, 100, 0, 0.0f, 0, 0, 150}, {200, 300, 0, 0.0f, 0, 0, 150}, {400, 500, 0, 0.0f, 0, 0, 150}});
  CSeqOrderEntry& e = AnimFromHandle(anim)->Shared()->seqOrder[0].order[0];
  *e.variants.New() = 1;
  *e.variants.New() = 2;
  AnimSetRandom([] { return 12345; });
  EXPECT_EQ(AnimSetAnimation(anim, 0, 0), 1);
  EXPECT_EQ(AnimFromHandle(anim)->seqIndex, 2);
  EXPECT_EQ(AnimGetVariantCount(anim, 0), 3u);
  EXPECT_EQ(AnimSetAnimation(anim, 7, 0), 0);  // no such animation
  AnimSetRandom(nullptr);
  HandleRelease(anim);
}

TEST(AnimTime, RestartingAWrappedLoopChangesNothing) {
  HANIM anim = Playing({{0, 1000, 0, 1.0f, 0, 0, 150}});
  SetAt(anim, 950);
  AnimAdvanceTime(anim, 100);  // wraps to 50
  // Asking for the sequence that is already playing must not rewind it to 0.
  AnimSetAnimationBase(anim, 0, 0);
  EXPECT_EQ(TimeOf(anim), 50);
  HandleRelease(anim);
}
