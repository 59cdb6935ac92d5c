#include "IntervalList.h"

CIntervalList::CIntervalList(float low, float high) : m_count(1), m_ranges{} { m_ranges[0] = {low, high}; }

void CIntervalList::GetRange(int32_t index, float* low, float* high) const {
  const bool inUse = index >= 0 && index < m_count;
  *low = inUse ? m_ranges[index].low : 0.0f;
  *high = inUse ? m_ranges[index].high : 0.0f;
}

void CIntervalList::Remove(int32_t index) {
  for (int32_t i = index; i + 1 < m_count; ++i) m_ranges[i] = m_ranges[i + 1];
  --m_count;
}

void CIntervalList::Split(int32_t index, float low, float high) {
  const RANGE upper = {high, m_ranges[index].high};
  m_ranges[index].high = low;
  // A full list keeps its four lowest ranges: the old highest one, or the upper piece
  // of a split highest range, falls off the end.
  if (index + 1 >= MAX_RANGES) return;
  const int32_t last = m_count < MAX_RANGES ? m_count : MAX_RANGES - 1;
  for (int32_t i = last; i > index + 1; --i) m_ranges[i] = m_ranges[i - 1];
  m_ranges[index + 1] = upper;
  if (m_count < MAX_RANGES) ++m_count;
}

void CIntervalList::Cut(float low, float high) {
  for (;;) {
    int32_t i = 0;
    while (i < m_count && !(high <= m_ranges[i].low) && !(low < m_ranges[i].high)) ++i;
    if (i == m_count || high <= m_ranges[i].low) return;
    const float rangeLow = m_ranges[i].low;
    const float rangeHigh = m_ranges[i].high;
    if (low <= rangeLow) {
      if (high < rangeHigh) {
        m_ranges[i].low = high;
        return;
      }
      Remove(i);
    } else {
      if (high < rangeHigh) {
        Split(i, low, high);
        return;
      }
      m_ranges[i].high = low;
    }
    // The span went past this range's high end: the rest is cut from the start again.
    if (high == rangeHigh) return;
    low = rangeHigh;
  }
}
