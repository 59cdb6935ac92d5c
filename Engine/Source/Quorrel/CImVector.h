// Packed 32-bit colour: bytes b, g, r, a in memory, so a little-endian word reads
// 0xAARRGGBB. Conversions with the float colour C3Color and from hue, saturation and
// value. Colours come from files and scripts, so no conversion here is fatal.
#pragma once

#include "Quorrel/C3Color.h"

#include <cstdint>
#include <type_traits>

namespace NQuorrel {

class CImVector {
public:
  uint8_t b = 0;
  uint8_t g = 0;
  uint8_t r = 0;
  uint8_t a = 0;

  CImVector() = default;
  constexpr CImVector(uint8_t b_, uint8_t g_, uint8_t r_, uint8_t a_) : b(b_), g(g_), r(r_), a(a_) {}

  // Alpha 255; each channel the whole part of c * 255 (a fraction within 2^-15 of the next
  // integer rounds up), channels outside [0, 1] saturated and NaN read as 0.
  static CImVector FromC3Color(const C3Color& c);
};

// The colour of hue h (degrees), saturation s and value v (0 to 1). A saturation of 0 gives
// the grey (v, v, v) whatever the hue; hues outside [0, 360) wrap round, a NaN hue is 0.
C3Color HSVtoRGB(float h, float s, float v);

static_assert(sizeof(CImVector) == 4 && std::is_standard_layout_v<CImVector> &&
              std::is_trivially_copyable_v<CImVector>);

}  // namespace NQuorrel
