// Up to four disjoint ranges of floats in ascending order, from which spans are cut
// (the camera's collision cuts the span each nearby facet covers out of 0 to 1). A
// plain record without heap memory, kept by value.
//
// With the list made with low < high and every cut low < high: ranges stay sorted and
// disjoint (each high end strictly below the next low end), each has low < high, and
// every stored end is exactly a value that was passed in. A split that would make a
// fifth range drops the highest one.
#pragma once

#include <cstdint>

class CIntervalList {
public:
  struct RANGE {
    float low;
    float high;
  };
  static constexpr int32_t MAX_RANGES = 4;

  CIntervalList(float low, float high);

  // Removes the span low to high (low < high) from the ranges.
  void Cut(float low, float high);
  // The ends of range index (0-based, ascending); 0 and 0 outside 0 to m_count - 1.
  void GetRange(int32_t index, float* low, float* high) const;

  int32_t m_count;
  RANGE m_ranges[MAX_RANGES];

private:
  void Remove(int32_t index);
  // Range index becomes [L, low] and [high, H] follows it.
  void Split(int32_t index, float low, float high);
};
