/*
 * Turns directions into orientations for the matrix on top of the matrix stack. A look-at takes
 * the direction between two points and returns a rotation, leaving the stack alone, while a
 * billboard takes the camera vector and rewrites the top's axes. Both read the stack top, so the
 * object's transform must be there before the call. Directions too short to use are rejected
 * before anything is written to the stack.
 */
#include "Model/Anim/AnimTransform.h"

#include <cmath>

#include "Model/Anim/AnimMatrixStack.h"
#include "Quorrel/C33Matrix.h"

using NQuorrel::C33Matrix;

namespace {

const float kMinSquared = 2.3841858e-7f;  // 2^-22: shorter vectors give no direction
const float kMinLength = 1.1920929e-7f;   // 2^-23

// Normalises v in place; false (v unchanged) when it is too short or not finite.
bool Normalise(C3Vector& v) {
  float s = v.Mag();
  // The test is written as a negated comparison so that a NaN length fails it too.
  if (!(s > kMinLength) || !std::isfinite(s)) return false;
  v = v * (1.0f / s);
  return true;
}

C3Vector Row(const C44Matrix& m, int i) {
  const float* r = &m.a0 + 4 * i;
  return C3Vector(r[0], r[1], r[2]);
}

void SetOrientation(const C3Vector& a, const C3Vector& b, const C3Vector& c) {
  MatrixStackAdjust(4);
  MatrixStackSetAxes(a, b, c);
}

}  // namespace

int32_t AnimBasisFromDirection(const C3Vector& d, C3Vector& forward, C3Vector& side, C3Vector& up) {
  if (!(d.SquaredMag() >= kMinSquared) || !std::isfinite(d.SquaredMag())) {
    forward = C3Vector(1, 0, 0), side = C3Vector(0, 1, 0), up = C3Vector(0, 0, 1);
    return 0;
  }
  // Forward keeps the length of d, and up takes the same length from the cross product, so the
  // basis is orthonormal only for a unit d. For d = (0, 1, 0), side is (-1, 0, 0) and up is (0, 0,
  // 1).
  forward = d;
  float planar = d.x * d.x + d.y * d.y;
  if (planar >= kMinSquared) {
    float inv = 1.0f / std::sqrt(planar);
    side = C3Vector(-d.y * inv, d.x * inv, 0.0f);
  } else {
    side = C3Vector(1, 0, 0);
  }
  up = NQuorrel::Cross(forward, side);
  return 1;
}

C4Quaternion AnimLookAtRotation(const ANIMINFO& info, const C3Vector& from, const C3Vector& to) {
  C3Vector d = to - from, f, s, u;
  if (!Normalise(d) || !AnimBasisFromDirection(d, f, s, u)) return C4Quaternion();
  C4Quaternion l = C4Quaternion::FromTransposedMatrix(C33Matrix(f.x, f.y, f.z, s.x, s.y, s.z, u.x, u.y, u.z));
  // The top's own rotation: its rows without the root's scale (a zero scale left alone).
  const C44Matrix& m = MatrixStackTop();
  const float scale[3] = {info.rootScale.x, info.rootScale.y, info.rootScale.z};
  C3Vector r[3];
  for (int i = 0; i < 3; ++i) r[i] = scale[i] != 0.0f ? Row(m, i) * (1.0f / scale[i]) : Row(m, i);
  C4Quaternion p =
      C4Quaternion::FromMatrix(C33Matrix(r[0].x, r[0].y, r[0].z, r[1].x, r[1].y, r[1].z, r[2].x, r[2].y, r[2].z));
  // The two quaternions turn in opposite senses, one being built from the transposed axes, so the
  // product is the identity when the top already faces the target.
  return p * l;
}

void AnimBillboard(const ANIMINFO& info, uint8_t flags) {
  const C3Vector& c = info.cameraVector;
  if (!(c.SquaredMag() >= kMinSquared)) return;
  const C44Matrix& m = MatrixStackTop();
  C3Vector a, s;
  // Other bit combinations, such as 0x18, match no case and leave the top as it is.
  switch (flags & 0x38) {
    case 0x08:
      a = Row(m, 0);
      if (Normalise(a) && Normalise(s = NQuorrel::Cross(a, c))) SetOrientation(a, NQuorrel::Cross(a, s), s);
      break;
    case 0x10:
      a = Row(m, 1);
      if (Normalise(a) && Normalise(s = NQuorrel::Cross(a, c))) SetOrientation(NQuorrel::Cross(a, s), a, s);
      break;
    case 0x20:
      a = Row(m, 2);
      if (Normalise(a) && Normalise(s = NQuorrel::Cross(c, a))) SetOrientation(NQuorrel::Cross(s, a), s, a);
      break;
    case 0x38: {
      C3Vector f, side, up;
      if (AnimBasisFromDirection(c * -1.0f, f, side, up)) SetOrientation(f, side, up);
      break;
    }
  }
}
