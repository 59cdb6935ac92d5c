/*
 * Keeps a stack of matrices that begins with one identity entry; callers push a copy of the top,
 * change it and pop back to the matrix below. The operations reach the entries through Stack() or
 * Top(), which build the stack on first use. Pushes and pops must be paired, since the destructor
 * asserts that a single entry is left. Transforms overwrite the top, so a caller that needs the
 * old matrix again has to push first.
 */
#include "Model/Anim/AnimMatrixStack.h"

#include "BTPLArray.h"
#include "SErr.h"

namespace {

struct CMatrixStack {
  CMatrixStack() {
    m_stack.Reserve(1);
    *m_stack.New() = C44Matrix();
  }
  // A push some user never matched with a pop is a fault of the program.
  ~CMatrixStack() { BRASK_ASSERT(m_stack.Count() == 1); }
  TSGrowableArray<C44Matrix> m_stack;
};

// Built on first use, so static users elsewhere find it ready; every operation then
// reaches it through the pointer, which is zero before any static initialisation runs.
TSGrowableArray<C44Matrix>* s_stack = nullptr;

__attribute__((noinline)) TSGrowableArray<C44Matrix>& Create() {
  static CMatrixStack s_matrixStack;
  s_stack = &s_matrixStack.m_stack;
  return *s_stack;
}

inline TSGrowableArray<C44Matrix>& Stack() { return s_stack ? *s_stack : Create(); }

// The stack is never empty.
inline C44Matrix& Top() {
  TSGrowableArray<C44Matrix>& s = Stack();
  return s.Ptr()[s.Count() - 1];
}

float* Row(C44Matrix& m, uint32_t i) { return &m.a0 + 4 * i; }

}  // namespace

void MatrixStackPush() {
  TSGrowableArray<C44Matrix>& s = Stack();
  uint32_t n = s.Count();
  s.SetCount(n + 1);
  // Both entries are addressed after the resize, because growing may move the storage and leave an
  // earlier reference to the top dangling.
  s.Ptr()[n] = s.Ptr()[n - 1];
}

void MatrixStackPop() {
  uint32_t stackCount = Stack().Count();
  BRASK_ASSERT(stackCount > 1);
  Stack().SetCount(stackCount - 1);
}

uint32_t MatrixStackCount() { return Stack().Count(); }
void MatrixStackSet(const C44Matrix& m) { Top() = m; }
void MatrixStackLoadIdentity() { Top() = C44Matrix(); }
void MatrixStackMultiply(const C44Matrix& m) { Top() = m * Top(); }
void MatrixStackGet(C44Matrix& out) { out = Top(); }
const C44Matrix& MatrixStackTop() { return Top(); }
void MatrixStackTranslate(const C3Vector& v) { Top().Translate(v); }
void MatrixStackRotate(const C4Quaternion& q) { Top().Rotate(q); }
void MatrixStackRotateAxis(float angle, const C3Vector& axis) { Top().Rotate(angle, axis, true); }
void MatrixStackScale(const C3Vector& s) { Top().Scale(s); }
void MatrixStackScaleUniform(float s) { Top().Scale(s); }

void MatrixStackSetAxes(const C3Vector& a, const C3Vector& b, const C3Vector& c) {
  C44Matrix& m = Top();
  // The old diagonal is read before the rows are overwritten, and its values become the lengths of
  // the new axes: with a0 = 2 and a = (0, 1, 0) the first row becomes (0, 2, 0).
  float da = m.a0, db = m.b1, dc = m.c2;
  m.a0 = da * a.x, m.a1 = da * a.y, m.a2 = da * a.z;
  m.b0 = db * b.x, m.b1 = db * b.y, m.b2 = db * b.z;
  m.c0 = dc * c.x, m.c1 = dc * c.y, m.c2 = dc * c.z;
}

void MatrixStackAdjust(uint32_t flags) { Top().Adjust(flags); }
void MatrixStackTransformPoint(C3Vector& v) { v = v * Top(); }

void MatrixStackGetRow(uint32_t index, C3Vector& out) {
  // An index past the fourth row leaves out unchanged.
  if (index > 3) return;
  float* r = Row(Top(), index);
  out = C3Vector(r[0], r[1], r[2]);
}

void MatrixStackSetRow(uint32_t index, const C3Vector& v) {
  if (index > 3) return;
  float* r = Row(Top(), index);
  r[0] = v.x, r[1] = v.y, r[2] = v.z;
}
