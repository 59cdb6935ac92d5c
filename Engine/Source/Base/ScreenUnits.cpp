#include "Base/ScreenUnits.h"

#include <cmath>

#include "SErr.h"

namespace {

// A 4:3 screen: its diagonal is 5 for a width of 4 and a height of 3.
float s_aspect = 4.0f / 3.0f;
float s_horizontal = 0.8f;
float s_vertical = 0.6f;
float s_compensation = 1.0f;

// Normal excludes zero, infinities, NaN and the subnormal values whose reciprocals overflow.
bool IsUsable(float value) { return std::isnormal(value) && value > 0.0f; }

}  // namespace

void ScreenSetAspect(float aspect) {
  // The aspect comes from the configured resolution; a zero width or height must
  // not turn every later conversion into a division by zero.
  if (!IsUsable(aspect)) return;
  float diagonal = static_cast<float>(std::sqrt(static_cast<double>(aspect * aspect + 1.0f)));
  float vertical = 1.0f / diagonal;
  float horizontal = aspect * vertical;
  if (!IsUsable(vertical) || !IsUsable(horizontal)) return;
  s_aspect = aspect;
  s_compensation = aspect * 0.75f;
  s_vertical = vertical;
  s_horizontal = horizontal;
}

float ScreenGetAspect() { return s_aspect; }

float ScreenGetAspectCompensation() { return s_compensation; }

void ScreenNormToDiagonal(float x, float y, float* xOut, float* yOut) {
  if (xOut) *xOut = x * s_horizontal;
  if (yOut) *yOut = y * s_vertical;
}

void ScreenDiagonalToNorm(float x, float y, float* xOut, float* yOut) {
  if (xOut) *xOut = x / s_horizontal;
  if (yOut) *yOut = y / s_vertical;
}

float ScreenNormToDiagonalX(float x) { return x * s_horizontal; }

float ScreenNormToDiagonalY(float y) { return y * s_vertical; }

float ScreenDiagonalToNormX(float x) { return x / s_horizontal; }

float ScreenDiagonalToNormY(float y) { return y / s_vertical; }

void ScreenNormToDiagonalRect(const float* rect, float* outRect) {
  BRASK_VALIDATE(rect, "rect");
  BRASK_VALIDATE(outRect, "outRect");
  float left = rect[0] * s_horizontal;
  float top = rect[1] * s_vertical;
  float right = rect[2] * s_horizontal;
  float bottom = rect[3] * s_vertical;
  outRect[0] = left;
  outRect[1] = top;
  outRect[2] = right;
  outRect[3] = bottom;
}

void ScreenDiagonalToNormRect(const float* rect, float* outRect) {
  BRASK_VALIDATE(rect, "rect");
  BRASK_VALIDATE(outRect, "outRect");
  float horizontal = 1.0f / s_horizontal;
  float vertical = 1.0f / s_vertical;
  float left = rect[0] * horizontal;
  float top = rect[1] * vertical;
  float right = rect[2] * horizontal;
  float bottom = rect[3] * vertical;
  outRect[0] = left;
  outRect[1] = top;
  outRect[2] = right;
  outRect[3] = bottom;
}
