// Screen units: the screen's aspect ratio and the conversion between normalised
// screen coordinates (0 to 1 across the width and the height) and diagonal units
// (lengths divided by the screen's diagonal, so that sizes keep their proportions
// on screens of any shape).
//
// Main thread only. Until the first ScreenSetAspect the values are those of a 4:3
// screen: aspect 1.3333334, horizontal factor 0.8, vertical factor 0.6,
// compensation 1.
#pragma once

// Sets the aspect ratio (width / height). The horizontal factor becomes width /
// diagonal, the vertical factor height / diagonal, the compensation aspect * 0.75.
// An aspect that is not a positive normal number, or one so extreme that a factor
// would not be one, is ignored and the values stay as they were.
void ScreenSetAspect(float aspect);
float ScreenGetAspect();
// 1 for a 4:3 screen.
float ScreenGetAspectCompensation();

// x times the horizontal factor, y times the vertical one; either output may be null.
void ScreenNormToDiagonal(float x, float y, float* xOut, float* yOut);
// The inverse: x and y divided by the factors; either output may be null.
void ScreenDiagonalToNorm(float x, float y, float* xOut, float* yOut);
float ScreenNormToDiagonalX(float x);
float ScreenNormToDiagonalY(float y);
float ScreenDiagonalToNormX(float x);
float ScreenDiagonalToNormY(float y);

// Rectangles of four floats {left, top, right, bottom}: left and right go with the
// horizontal factor, top and bottom with the vertical one. rect and outRect may be
// the same array.
void ScreenNormToDiagonalRect(const float* rect, float* outRect);
void ScreenDiagonalToNormRect(const float* rect, float* outRect);
