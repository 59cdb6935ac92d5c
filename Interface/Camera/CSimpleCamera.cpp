/*
 * Builds the camera's orientation from angles or from a direction and hands its rows back as
 * forward, left and up. Both direction setters find left first and take up as forward cross left:
 * forward (1, 0, 0) with left (0, 1, 0) gives up (0, 0, 1).
 */
#include "Camera/CSimpleCamera.h"

#include <cmath>

#include "SErr.h"

using NQuorrel::C33Matrix;
using NQuorrel::C3Vector;

namespace {

constexpr float kEpsilon = 2.3841858e-7f;

// A zero vector comes back unchanged, which avoids dividing by zero.
C3Vector Normalized(const C3Vector& v) {
  float length = v.Mag();
  return length > 0.0f ? v * (1.0f / length) : v;
}

C33Matrix FromRows(const C3Vector& forward, const C3Vector& left, const C3Vector& up) {
  return C33Matrix(forward.x, forward.y, forward.z, left.x, left.y, left.z, up.x, up.y, up.z);
}

}  // namespace

CSimpleCamera::CSimpleCamera() : CSimpleCamera(0.1111111f, 277.77777f, 1.5707964f) {}

CSimpleCamera::CSimpleCamera(float nearClip, float farClip, float fov)
    : m_nearClip(nearClip), m_farClip(farClip), m_fov(fov) {}

C3Vector CSimpleCamera::GetForward() const { return {m_orientation.a0, m_orientation.a1, m_orientation.a2}; }

C3Vector CSimpleCamera::GetLeft() const { return {m_orientation.b0, m_orientation.b1, m_orientation.b2}; }

C3Vector CSimpleCamera::GetUp() const { return {m_orientation.c0, m_orientation.c1, m_orientation.c2}; }

void CSimpleCamera::SetFacing(float yaw, float pitch, float roll) {
  m_orientation = C33Matrix::FromEulerZYX(yaw, pitch, roll);
}

void CSimpleCamera::SetDirection(const C3Vector& direction) {
  BRASK_VALIDATE(std::fabs(direction.SquaredMag()) >= kEpsilon, "CMath::fnotequal_(direction.SquaredMag(),0)");
  C3Vector left(1.0f, 0.0f, 0.0f);
  // A vertical direction has no horizontal part to turn into left, so the default stays.
  if (direction.x * direction.x + direction.y * direction.y >= kEpsilon)
    left = Normalized(C3Vector(-direction.y, direction.x, 0.0f));
  // The direction is stored at its own length, so callers pass a unit vector to get unit rows.
  m_orientation = FromRows(direction, left, NQuorrel::Cross(direction, left));
}

void CSimpleCamera::SetDirectionAndUp(const C3Vector& direction, const C3Vector& upHint) {
  BRASK_VALIDATE(std::fabs(direction.SquaredMag()) >= kEpsilon, "CMath::fnotequal_(direction.SquaredMag(),0)");
  C3Vector left(1.0f, 0.0f, 0.0f);
  // For unit vectors a dot product of 1 or -1 means parallel, where the cross product would
  // vanish.
  if (std::fabs(std::fabs(NQuorrel::Dot(direction, upHint)) - 1.0f) > kEpsilon)
    left = Normalized(NQuorrel::Cross(upHint, direction));
  m_orientation = FromRows(direction, left, NQuorrel::Cross(direction, left));
}
