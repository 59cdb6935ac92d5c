// A rectangle of four floats in the order bottom, left, top, right (minY, minX,
// maxY, maxX); the user interface keeps its rectangles in this form.
#pragma once

namespace NQuorrel {

class CRect {
public:
  float minY = 0.0f;
  float minX = 0.0f;
  float maxY = 0.0f;
  float maxX = 0.0f;

  CRect() = default;
  constexpr CRect(float minY_, float minX_, float maxY_, float maxX_)
      : minY(minY_), minX(minX_), maxY(maxY_), maxX(maxX_) {}
  bool operator==(const CRect& r) const { return minY == r.minY && minX == r.minX && maxY == r.maxY && maxX == r.maxX; }
  bool operator!=(const CRect& r) const { return !(*this == r); }
};

static_assert(sizeof(CRect) == 16, "four floats");

}  // namespace NQuorrel
