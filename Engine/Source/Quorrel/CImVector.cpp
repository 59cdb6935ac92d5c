#include "Quorrel/CImVector.h"

#include "Quorrel/C3Vector.h"
#include "Quorrel/CMath.h"

#include <cmath>

namespace NQuorrel {

namespace {

// The byte of one channel. Out-of-range channels saturate before the checked conversion,
// whose range checks would otherwise end the program on a colour from a file or a script.
uint8_t Channel(float c) {
  if (!(c >= 0.0f)) return 0;  // NaN too
  float x = c * 255.0f;
  return x > 255.9999f ? 255 : CMath::fuint8(x);
}

}  // namespace

CImVector CImVector::FromC3Color(const C3Color& c) {
  CImVector v;
  v.a = 255;
  v.r = Channel(c.r);
  v.g = Channel(c.g);
  v.b = Channel(c.b);
  return v;
}

C3Color HSVtoRGB(float h, float s, float v) {
  if (s == 0.0f) return C3Color(v, v, v);
  // Hues come from the colour picker and from scripts: wrap any hue into [0, 360) so the
  // sector conversion below is always in range.
  if (!(h >= 0.0f && h < 360.0f)) {
    h = std::isfinite(h) ? std::fmod(h, 360.0f) : 0.0f;
    if (h < 0.0f) h += 360.0f;
    if (!(h < 360.0f)) h = 0.0f;  // -tiny + 360 may round up to 360
  }
  float x = h * 0.016666668f;
  uint32_t k = CMath::fuint8(x);
  if (k > 5) k = 5;
  float f = x - static_cast<float>(k);
  float p = v * (1.0f - s);
  float q = v * (1.0f - s * f);
  float t = v * (1.0f - s * (1.0f - f));
  switch (k) {
    case 0: return C3Color(v, t, p);
    case 1: return C3Color(q, v, p);
    case 2: return C3Color(p, v, t);
    case 3: return C3Color(p, q, v);
    case 4: return C3Color(t, p, v);
    default: return C3Color(v, p, q);
  }
}

}  // namespace NQuorrel

C3Color C3Color::FromCImVector(const NQuorrel::CImVector& v) {
  const float k = 0.003921569f;
  return C3Color(v.r * k, v.g * k, v.b * k);
}

C3Color C3Color::ToHSV() const {
  NQuorrel::C3Vector c(r, g, b);
  uint32_t i = c.MajorAxis(), j = c.MinorAxis();
  float value = c[i];
  float sat = c[i] == 0.0f ? 0.0f : (c[i] - c[j]) / c[i];
  if (sat == 0.0f) return C3Color(-1.0f, 0.0f, value);
  float d = c[i] - c[j];
  float h;
  if (i == 0)
    h = (g - b) / d;
  else if (i == 1)
    h = (b - r) / d + 2.0f;
  else
    h = (r - g) / d + 4.0f;
  h *= 60.0f;
  if (h < 0.0f) h += 360.0f;
  return C3Color(h, sat, value);
}
