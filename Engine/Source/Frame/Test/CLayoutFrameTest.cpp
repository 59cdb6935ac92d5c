/*
 * Checks how CLayoutFrame turns anchors, size and scale into a rectangle, and how changes travel
 * to the frames anchored to it. Most tests anchor a frame to a Fixed rectangle, run the pending
 * layouts and compare the result. The queue behind ResizePending is static and so shared by the
 * tests, which is why several settle it again before they end. CRect lists its values as bottom,
 * left, top, right.
 */
#include "CLayoutFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A rectangle with a fixed place, the anchor target of the tests.
class Fixed : public CLayoutFrame {
public:
  explicit Fixed(const CRect& r) { SetRect(r); }
};

// The work happens in the loop condition. The loop ends at the first pass that lays nothing out,
// which can leave an unresolvable frame queued; ten passes are the upper bound.
void Settle() {
  for (int i = 0; i < 10 && CLayoutFrame::ResizePending(); ++i) {
  }
}

CRect RectOf(const CLayoutFrame& f) {
  // Starts from values no test expects, so a failed GetRect also shows in the comparisons. EXPECT
  // is used because ASSERT cannot stand in a function that returns a value.
  CRect r{-1, -1, -1, -1};
  EXPECT_TRUE(f.GetRect(&r));
  return r;
}

TEST(CLayoutFrame, CornersComeFromTheAnchorsTimesScale) {
  Fixed base(CRect{0.1f, 0.2f, 0.5f, 0.6f});
  CLayoutFrame f;
  f.SetLayoutScale(2.0f, false);
  f.SetWidth(0.3f);  // ignored: both corners are anchored
  f.SetPoint(FRAMEPOINT_TOPLEFT, &base, FRAMEPOINT_TOPLEFT, 0.01f, -0.02f, false);
  f.SetPoint(FRAMEPOINT_BOTTOMRIGHT, &base, FRAMEPOINT_BOTTOMRIGHT, -0.03f, 0.04f, true);
  Settle();
  CRect r = RectOf(f);
  // Offsets are multiplied by the scale, the base is not: left is 0.2 + 2 * 0.01 = 0.22 and top is
  // 0.5 - 2 * 0.02 = 0.46.
  EXPECT_FLOAT_EQ(r.minx, 0.22f);
  EXPECT_FLOAT_EQ(r.maxy, 0.46f);
  EXPECT_FLOAT_EQ(r.maxx, 0.54f);
  EXPECT_FLOAT_EQ(r.miny, 0.18f);
}

TEST(CLayoutFrame, CentreAnchorWithSize) {
  Fixed base(CRect{0.0f, 0.0f, 0.6f, 0.8f});
  CLayoutFrame f;
  f.SetLayoutScale(0.5f, false);
  f.SetWidth(0.2f);
  f.SetHeight(0.1f);
  f.SetPoint(FRAMEPOINT_CENTER, &base, FRAMEPOINT_CENTER, 0.0f, 0.0f, true);
  Settle();
  CRect r = RectOf(f);
  // The base has its centre at 0.4, 0.3. Scale 0.5 makes the size 0.1 by 0.05, so the edges lie
  // 0.05 and 0.025 away from it.
  EXPECT_FLOAT_EQ(r.minx, 0.4f - 0.05f);
  EXPECT_FLOAT_EQ(r.maxx, 0.4f + 0.05f);
  EXPECT_FLOAT_EQ(r.miny, 0.3f - 0.025f);
  EXPECT_FLOAT_EQ(r.maxy, 0.3f + 0.025f);
  EXPECT_TRUE(f.IsPointInRect(0.35f, 0.3f));
  EXPECT_FALSE(f.IsPointInRect(0.34f, 0.3f));
}

// With one corner anchored and no width, the right edge cannot be derived. A pass that resolves
// nothing returns 0 and keeps the frame queued, until the sixth drops it.
TEST(CLayoutFrame, ZeroSizeStaysUnresolvedAndLeavesAfterSixPasses) {
  Fixed base(CRect{0.0f, 0.0f, 0.6f, 0.8f});
  CLayoutFrame f;
  f.SetHeight(0.1f);
  f.SetPoint(FRAMEPOINT_TOPLEFT, &base, FRAMEPOINT_TOPLEFT, 0, 0, true);
  for (int pass = 1; pass <= 6; ++pass) {
    EXPECT_TRUE(f.IsQueued()) << pass;
    EXPECT_EQ(CLayoutFrame::ResizePending(), 0u);
  }
  EXPECT_FALSE(f.IsQueued());
  CRect r;
  EXPECT_FALSE(f.GetRect(&r));
}

TEST(CLayoutFrame, SidesFromDifferentFramesIgnoreTheWidth) {
  Fixed a(CRect{0.0f, 0.1f, 0.2f, 0.2f}), b(CRect{0.0f, 0.5f, 0.2f, 0.7f});
  CLayoutFrame f;
  f.SetWidth(0.05f);
  f.SetHeight(0.1f);
  f.SetPoint(FRAMEPOINT_LEFT, &a, FRAMEPOINT_RIGHT, 0, 0, false);
  f.SetPoint(FRAMEPOINT_RIGHT, &b, FRAMEPOINT_LEFT, 0, 0, true);
  Settle();
  CRect r = RectOf(f);
  // The left side sits on a's right edge (0.2) and the right side on b's left edge (0.5), giving a
  // width of 0.3 instead of 0.05. Vertically the frame is centred on 0.1 with height 0.1, hence
  // the bottom at 0.05.
  EXPECT_FLOAT_EQ(r.minx, 0.2f);
  EXPECT_FLOAT_EQ(r.maxx, 0.5f);
  EXPECT_FLOAT_EQ(r.miny, 0.05f);
}

TEST(CLayoutFrame, CyclesAreRefusedAndChainsAreCheap) {
  CLayoutFrame a, b;
  b.SetPoint(FRAMEPOINT_TOPLEFT, &a, FRAMEPOINT_TOPLEFT, 0, 0, false);
  // b already depends on a, so anchoring a to b would close a circle, as would anchoring a to
  // itself.
  EXPECT_FALSE(a.CanAnchorTo(&b));
  EXPECT_FALSE(a.CanAnchorTo(&a));
  EXPECT_TRUE(b.CanAnchorTo(&a));
  // A chain of 200 frames each anchored twice to the one before: the walk visits each once.
  std::vector<CLayoutFrame*> chain{&a};
  for (int i = 0; i < 200; ++i) {
    auto* f = new CLayoutFrame;
    f->SetAllPoints(chain.back(), false);
    chain.push_back(f);
  }
  EXPECT_TRUE(chain.back()->IsResizeDependency(&a));
  EXPECT_FALSE(a.CanAnchorTo(chain.back()));
  // Deletes from the end so that each frame goes before the one it is anchored to, and stops above
  // index 0, which is the local a.
  for (size_t i = chain.size() - 1; i > 0; --i) delete chain[i];
}

TEST(CLayoutFrame, ReplacedPointKeepsTheEntryWhileAnotherPointUsesIt) {
  Fixed a(CRect{0.0f, 0.0f, 0.2f, 0.2f}), b(CRect{0.3f, 0.3f, 0.5f, 0.5f});
  CLayoutFrame f;
  f.SetPoint(FRAMEPOINT_TOPLEFT, &a, FRAMEPOINT_TOPLEFT, 0, 0, false);
  f.SetPoint(FRAMEPOINT_BOTTOMRIGHT, &a, FRAMEPOINT_BOTTOMRIGHT, 0, 0, true);
  Settle();
  f.SetPoint(FRAMEPOINT_TOPLEFT, &b, FRAMEPOINT_TOPLEFT, 0, 0, true);
  Settle();
  ASSERT_TRUE(a.m_dependents);  // BOTTOMRIGHT still refers to a
  EXPECT_EQ(a.m_dependents->m_frame, &f);
  // Raising the top of a must still reach f through the remaining BOTTOMRIGHT anchor.
  a.SetRect(CRect{0.0f, 0.0f, 0.2f, 0.25f});
  EXPECT_TRUE(f.IsQueued());
  Settle();
  f.SetPoint(FRAMEPOINT_BOTTOMRIGHT, &b, FRAMEPOINT_BOTTOMRIGHT, 0, 0, true);
  Settle();
  // The last point that used a has moved to b, so the entry is gone and the next change of a no
  // longer queues f.
  EXPECT_EQ(a.m_dependents, nullptr);
  a.SetRect(CRect{0.0f, 0.0f, 0.2f, 0.3f});
  EXPECT_FALSE(f.IsQueued());
}

TEST(CLayoutFrame, DestroyedRelativeLeavesNoDanglingPoint) {
  auto* a = new Fixed(CRect{0.0f, 0.0f, 0.2f, 0.2f});
  CLayoutFrame f;
  f.SetAllPoints(a, true);
  Settle();
  delete a;
  // Deleting the target clears the points that refer to it, so the layout pass below has no freed
  // frame to read.
  for (CFramePoint* p : f.m_points) EXPECT_EQ(p, nullptr);
  Settle();
}

TEST(CLayoutFrame, SmallChangesQueueNoDependant) {
  Fixed a(CRect{0.0f, 0.0f, 0.2f, 0.2f});
  CLayoutFrame f;
  f.SetAllPoints(&a, true);
  Settle();
  // In single precision this sum is the next value after 0.2, so the rectangles do differ, but by
  // too little to queue f. The change to 0.21 below is large enough.
  a.SetRect(CRect{0.0f, 0.0f, 0.2f, 0.2f + 1e-8f});
  EXPECT_FALSE(f.IsQueued());
  a.SetRect(CRect{0.0f, 0.0f, 0.2f, 0.21f});
  EXPECT_TRUE(f.IsQueued());
  Settle();
  // A rectangle that had no width queues every dependant.
  Fixed z(CRect{0.0f, 0.0f, 0.2f, 0.0f});
  CLayoutFrame g;
  g.SetPoint(FRAMEPOINT_TOPLEFT, &z, FRAMEPOINT_TOPLEFT, 0, 0, false);
  // The same rectangle is set again, so it is the zero width, not a change, that queues g.
  z.SetRect(CRect{0.0f, 0.0f, 0.2f, 0.0f});
  EXPECT_TRUE(g.IsQueued());
  Settle();
}

// A frame that records the order of its layouts.
class Recorder : public CLayoutFrame {
public:
  Recorder(std::vector<int>* order, int id) : m_order(order), m_id(id) {}
  // Notes the id before the base class runs, so an attempt that fails to resolve is recorded too.
  bool UpdateLayout() override {
    m_order->push_back(m_id);
    return CLayoutFrame::UpdateLayout();
  }
  std::vector<int>* m_order;
  int m_id;
};

TEST(CLayoutFrame, QueueKeepsFramesAheadOfTheirDependants) {
  std::vector<int> order;
  Fixed a(CRect{0.0f, 0.0f, 0.2f, 0.2f});
  Recorder b(&order, 2), c(&order, 3);
  b.SetAllPoints(&a, false);
  c.SetAllPoints(&b, false);
  // c is queued first although it depends on b; the expected order 2, 3 shows that the queue puts
  // b ahead. ResizePending returns the number of frames laid out.
  c.Resize(false);
  b.Resize(false);
  EXPECT_EQ(CLayoutFrame::ResizePending(), 2u);
  EXPECT_EQ(order, (std::vector<int>{2, 3}));
}

TEST(CLayoutFrame, ResizeFromPointClampsToTheLimits) {
  Fixed root(CRect{0.0f, 0.0f, 0.6f, 0.8f});
  CLayoutFrame f;
  f.SetLayoutScale(2.0f, false);
  f.SetWidth(0.2f);
  f.SetHeight(0.1f);
  f.m_maxResizeWidth = 0.22f;
  f.SetPoint(FRAMEPOINT_TOPLEFT, &root, FRAMEPOINT_TOPLEFT, 0.05f, -0.05f, true);
  Settle();
  CRect before = RectOf(f), out;
  // The drag would exceed the limit even when divided by the scale (0.2 + 0.1 / 2 = 0.25), so the
  // width stops at 0.22. The opposite corner, TOPLEFT, must stay in place.
  EXPECT_TRUE(f.ResizeFromPoint(&root, 0.1f, 0.0f, FRAMEPOINT_BOTTOMRIGHT, &out));
  EXPECT_FLOAT_EQ(f.GetWidth(), 0.22f);
  CRect after = RectOf(f);
  EXPECT_FLOAT_EQ(after.minx, before.minx);
  EXPECT_FLOAT_EQ(after.maxy, before.maxy);
  // CENTER moves without sizing.
  EXPECT_TRUE(f.ResizeFromPoint(&root, 0.1f, 0.05f, FRAMEPOINT_CENTER, &out));
  CRect moved = RectOf(f);
  EXPECT_FLOAT_EQ(moved.minx, before.minx + 0.1f);
  EXPECT_FLOAT_EQ(moved.maxy, before.maxy + 0.05f);
  EXPECT_FLOAT_EQ(f.GetWidth(), 0.22f);
}

// The layout pass reads each anchor side once; its rectangle must be the edges the
// getters derive from one another, for every mix of missing, defined and undefined
// anchors with and without a size.
TEST(CLayoutFrame, LayoutGivesTheGettersEdgesForEveryAnchorMix) {
  // Has neither anchors nor a rectangle, so a point tied to it is set but undefined.
  CLayoutFrame unresolved;
  uint32_t resolved = 0;
  // 19683 is 3 to the power 9: one base-3 digit for each of the nine points, where 0 is no anchor,
  // 1 a defined one and 2 an undefined one.
  for (uint32_t mix = 0; mix < 19683; ++mix) {
    for (uint32_t sizes = 0; sizes < 4; ++sizes) {
      CLayoutFrame f;
      f.SetLayoutScale(2.0f, false);
      f.SetWidth(sizes & 1 ? 0.3f : 0.0f);
      f.SetHeight(sizes & 2 ? 0.2f : 0.0f);
      // Dividing by 3 brings up the next digit: mix 5 gives point 0 the digit 2 and point 1 the
      // digit 1, and the other points none.
      for (uint32_t p = 0, m = mix; p < FRAMEPOINT_NUMPOINTS; ++p, m /= 3) {
        if (m % 3 == 1) f.SetPointAbsolute(p, 0.1f + 0.07f * float(p), 0.6f - 0.05f * float(p), false);
        if (m % 3 == 2) f.SetPoint(p, &unresolved, FRAMEPOINT_CENTER, 0.0f, 0.0f, false);
      }
      // Listed in the member order of CRect, because memcmp below compares the two as raw memory,
      // exact to the bit and without tolerance.
      const float edges[4] = {f.GetBottom(), f.GetLeft(), f.GetTop(), f.GetRight()};
      bool defined = true;
      for (float e : edges) defined = defined && !LayoutIsUndefined(e);
      ASSERT_EQ(f.UpdateLayout(), defined) << mix << " " << sizes;
      if (!defined) continue;
      ++resolved;
      const CRect r = RectOf(f);
      ASSERT_EQ(memcmp(&r, edges, sizeof(edges)), 0) << mix << " " << sizes;
    }
  }
  // Guards against a test that passes because nearly all mixes were skipped as undefined.
  EXPECT_GT(resolved, 10000u);
}

TEST(CLayoutFrame, ScaleZeroIsFatal) {
  CLayoutFrame f;
  // The statement runs in a child process, so its end does not stop the tests; the text it prints
  // must contain "scale".
  EXPECT_DEATH(f.SetLayoutScale(0.0f, false), "scale");
}

}  // namespace
