// The model matrix stack: one process-wide stack of matrices shared by the animation
// and the model rendering, main thread only. Every operation acts on the top in its own
// frame (the new top is transform * old top). The bottom entry is never popped.
#pragma once

#include <cstdint>

#include "Quorrel/C44Matrix.h"
#include "Quorrel/C4Quaternion.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::C4Quaternion;

void MatrixStackPush();
void MatrixStackPop();
uint32_t MatrixStackCount();
void MatrixStackSet(const C44Matrix& m);
void MatrixStackLoadIdentity();
void MatrixStackMultiply(const C44Matrix& m);
void MatrixStackGet(C44Matrix& out);
const C44Matrix& MatrixStackTop();
void MatrixStackTranslate(const C3Vector& v);
void MatrixStackRotate(const C4Quaternion& q);
void MatrixStackRotateAxis(float angle, const C3Vector& axis);
void MatrixStackScale(const C3Vector& s);
void MatrixStackScaleUniform(float s);
void MatrixStackSetAxes(const C3Vector& a, const C3Vector& b, const C3Vector& c);
void MatrixStackAdjust(uint32_t flags);
void MatrixStackTransformPoint(C3Vector& v);
void MatrixStackGetRow(uint32_t index, C3Vector& out);
void MatrixStackSetRow(uint32_t index, const C3Vector& v);
