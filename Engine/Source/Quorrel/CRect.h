// A rectangle of four floats stored y bounds first: minimum y, minimum x, maximum y,
// maximum x (the UI frame system's and the cameras' order; base-library RECTF differs).
#pragma once

namespace NQuorrel {

struct CRect {
  float miny = 0.0f;
  float minx = 0.0f;
  float maxy = 0.0f;
  float maxx = 0.0f;
};
static_assert(sizeof(CRect) == 16);

}  // namespace NQuorrel
