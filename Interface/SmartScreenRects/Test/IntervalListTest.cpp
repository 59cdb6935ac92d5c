/*
 * Checks how an interval list shrinks under cuts and what it answers for an index it does not
 * hold. A table drives most of it: Make writes a starting state straight into the list, the row's
 * cuts run in order on that one list, and Read fetches the remaining ranges through GetRange for
 * comparison.
 */
#include "IntervalList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ranges = std::vector<CIntervalList::RANGE>;

// The constructor can only give one range, so the count and ranges are overwritten afterwards.
// With no ranges the count becomes 0 and the constructor's 0 to 1 is no longer counted. Nothing is
// bounds-checked: the input must fit m_ranges, and the largest used here is four.
CIntervalList Make(const Ranges& ranges) {
  CIntervalList list(ranges.empty() ? 0.0f : ranges[0].low, ranges.empty() ? 1.0f : ranges[0].high);
  list.m_count = int32_t(ranges.size());
  for (size_t i = 0; i < ranges.size(); ++i) list.m_ranges[i] = ranges[i];
  return list;
}

Ranges Read(const CIntervalList& list) {
  Ranges out;
  for (int32_t i = 0; i < list.m_count; ++i) {
    CIntervalList::RANGE r = {};
    list.GetRange(i, &r.low, &r.high);
    out.push_back(r);
  }
  return out;
}

struct CutCase {
  const char* what;
  Ranges before;
  std::vector<CIntervalList::RANGE> cuts;
  Ranges after;
};

TEST(IntervalListTest, CutsShortenRemoveAndSplitRanges) {
  const Ranges three = {{0.0f, 0.2f}, {0.4f, 0.6f}, {0.8f, 1.0f}};
  // Four ranges fill the list, so a split that would make a fifth loses the highest piece. Cutting
  // 0.02 to 0.05 drops 0.6 to 0.7; cutting 0.62 to 0.65 drops the remainder 0.65 to 0.7.
  const Ranges full = {{0.0f, 0.1f}, {0.2f, 0.3f}, {0.4f, 0.5f}, {0.6f, 0.7f}};
  const CutCase cases[] = {
      {"empty stays empty", {}, {{0.0f, 1.0f}, {0.2f, 0.3f}}, {}},
      {"below the first", three, {{-1.0f, -0.5f}}, three},
      {"above the last", three, {{1.5f, 2.0f}}, three},
      {"in a gap", three, {{0.25f, 0.35f}}, three},
      {"touching a low end", three, {{0.3f, 0.4f}}, three},
      {"touching a high end", three, {{0.6f, 0.7f}}, three},
      {"exact range", three, {{0.4f, 0.6f}}, {{0.0f, 0.2f}, {0.8f, 1.0f}}},
      {"same low end", three, {{0.4f, 0.5f}}, {{0.0f, 0.2f}, {0.5f, 0.6f}, {0.8f, 1.0f}}},
      {"same high end", three, {{0.5f, 0.6f}}, {{0.0f, 0.2f}, {0.4f, 0.5f}, {0.8f, 1.0f}}},
      {"inner part", {{0.0f, 1.0f}}, {{0.25f, 0.5f}}, {{0.0f, 0.25f}, {0.5f, 1.0f}}},
      {"across three", three, {{0.1f, 0.9f}}, {{0.0f, 0.1f}, {0.9f, 1.0f}}},
      {"everything", three, {{-1.0f, 2.0f}}, {}},
      {"ending on a high end", three, {{0.1f, 0.6f}}, {{0.0f, 0.1f}, {0.8f, 1.0f}}},
      {"full, split lowest", full, {{0.02f, 0.05f}}, {{0.0f, 0.02f}, {0.05f, 0.1f}, {0.2f, 0.3f}, {0.4f, 0.5f}}},
      {"full, split highest", full, {{0.62f, 0.65f}}, {{0.0f, 0.1f}, {0.2f, 0.3f}, {0.4f, 0.5f}, {0.6f, 0.62f}}},
      {"full, split third", full, {{0.42f, 0.45f}}, {{0.0f, 0.1f}, {0.2f, 0.3f}, {0.4f, 0.42f}, {0.45f, 0.5f}}},
      {"split to four",
       {{0.0f, 1.0f}},
       {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}},
       {{0.0f, 0.1f}, {0.2f, 0.3f}, {0.4f, 0.5f}, {0.6f, 1.0f}}},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    CIntervalList list = Make(c.before);
    for (const CIntervalList::RANGE& cut : c.cuts) list.Cut(cut.low, cut.high);
    const Ranges got = Read(list);
    // Must stop the test on a mismatch, since the loop indexes both vectors by got's size.
    ASSERT_EQ(got.size(), c.after.size());
    for (size_t i = 0; i < got.size(); ++i) {
      // Ends are stored values, never computed: compared exactly.
      EXPECT_EQ(got[i].low, c.after[i].low) << i;
      EXPECT_EQ(got[i].high, c.after[i].high) << i;
    }
  }
}

TEST(IntervalListTest, RangesOutsideTheListReadAsZero) {
  CIntervalList list(0.0f, 1.0f);
  list.Cut(0.25f, 0.5f);
  // The cut leaves 0 to 0.25 and 0.5 to 1, so 2 is the first index past the end. Starting from 9
  // proves that both outputs are written.
  for (int32_t index : {-1, 2, 4, 1000}) {
    float low = 9.0f;
    float high = 9.0f;
    list.GetRange(index, &low, &high);
    EXPECT_EQ(low, 0.0f) << index;
    EXPECT_EQ(high, 0.0f) << index;
  }
  float low = 0.0f;
  float high = 0.0f;
  list.GetRange(1, &low, &high);
  EXPECT_EQ(low, 0.5f);
  EXPECT_EQ(high, 1.0f);
}

}  // namespace
