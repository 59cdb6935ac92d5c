// The plain camera the game camera is built on: a position, an orientation whose
// rows are the forward, left and up unit vectors, the clip planes, the vertical
// field of view and the frame's aspect ratio. Main thread only.
#pragma once

#include "Quorrel/C33Matrix.h"
#include "Quorrel/C3Vector.h"

class CSimpleCamera {
public:
  // Near 0.1111111, far 277.77777, field of view pi/2.
  CSimpleCamera();
  CSimpleCamera(float nearClip, float farClip, float fov);
  virtual ~CSimpleCamera() = default;

  virtual NQuorrel::C3Vector GetForward() const;
  virtual NQuorrel::C3Vector GetLeft() const;
  virtual NQuorrel::C3Vector GetUp() const;

  // Orientation from yaw about z, then pitch, then roll.
  void SetFacing(float yaw, float pitch, float roll);
  // Forward along direction (not zero: fatal), left level; a vertical direction
  // takes left (1, 0, 0).
  void SetDirection(const NQuorrel::C3Vector& direction);
  // Forward along direction (not zero: fatal), left from the up hint; a direction
  // along the hint takes left (1, 0, 0).
  void SetDirectionAndUp(const NQuorrel::C3Vector& direction, const NQuorrel::C3Vector& upHint);

  NQuorrel::C3Vector m_position;
  NQuorrel::C33Matrix m_orientation;
  float m_nearClip;
  float m_farClip;
  float m_fov;
  float m_aspect = 1.0f;
};
