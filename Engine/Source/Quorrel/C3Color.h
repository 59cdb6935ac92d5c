// Float colour (r, g, b, nominally 0 to 1) and its conversions to the packed colour and
// to hue, saturation and value. Outside the math namespace by tradition of its callers.
#pragma once

#include <type_traits>

namespace NQuorrel {
class CImVector;
}

class C3Color {
public:
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;

  C3Color() = default;
  constexpr C3Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}

  // Channels of v times 1/255; alpha is dropped.
  static C3Color FromCImVector(const NQuorrel::CImVector& v);
  // Hue in degrees (r), saturation 0-1 (g) and value 0-1 (b). A grey (saturation 0)
  // has the undefined hue -1.
  C3Color ToHSV() const;
};

static_assert(sizeof(C3Color) == 12 && std::is_standard_layout_v<C3Color> && std::is_trivially_copyable_v<C3Color>);
