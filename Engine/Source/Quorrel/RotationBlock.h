// Rotation blocks shared by the matrix types (internal to the math library).
// Row-vector form: row a is the image of the x axis.
#pragma once

#include "Quorrel/C3Vector.h"
#include "Quorrel/C4Quaternion.h"

#include <cmath>

namespace NQuorrel {
namespace RotationBlock {

struct Block {
  float m[3][3];
};

// Rotation by angle about the unit axis a (right-handed).
inline Block AxisAngle(float angle, const C3Vector& a) {
  float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  Block b;
  b.m[0][0] = t * a.x * a.x + c;
  b.m[0][1] = t * a.x * a.y + s * a.z;
  b.m[0][2] = t * a.x * a.z - s * a.y;
  b.m[1][0] = t * a.x * a.y - s * a.z;
  b.m[1][1] = t * a.y * a.y + c;
  b.m[1][2] = t * a.y * a.z + s * a.x;
  b.m[2][0] = t * a.x * a.z + s * a.y;
  b.m[2][1] = t * a.y * a.z - s * a.x;
  b.m[2][2] = t * a.z * a.z + c;
  return b;
}

// The block of q taken as it is (neither normalised nor checked).
inline Block FromQuaternion(const C4Quaternion& q) {
  Block b;
  b.m[0][0] = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  b.m[0][1] = 2.0f * (q.x * q.y + q.z * q.w);
  b.m[0][2] = 2.0f * (q.x * q.z - q.y * q.w);
  b.m[1][0] = 2.0f * (q.x * q.y - q.z * q.w);
  b.m[1][1] = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  b.m[1][2] = 2.0f * (q.y * q.z + q.x * q.w);
  b.m[2][0] = 2.0f * (q.x * q.z + q.y * q.w);
  b.m[2][1] = 2.0f * (q.y * q.z - q.x * q.w);
  b.m[2][2] = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  return b;
}

}  // namespace RotationBlock
}  // namespace NQuorrel
