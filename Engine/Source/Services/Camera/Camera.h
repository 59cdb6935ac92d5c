// Engine cameras: a managed-data object (CDataMgr) whose nine fields hold position,
// target, distance, clip planes, pitch, field of view, roll and yaw; read and written
// with the DataMgr functions. The camera sets the device's projection and view for a
// screen rectangle. Also: the 2-D projection of the frame system and the segment
// through the scene under a screen point. Main thread only; misuse is fatal.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CRect.h"

enum : uint32_t {
  CAMERA_FIELD_PITCH = 0,
  CAMERA_FIELD_DISTANCE = 1,
  CAMERA_FIELD_FARCLIP = 2,
  CAMERA_FIELD_NEARCLIP = 3,
  CAMERA_FIELD_FOV = 4,
  CAMERA_FIELD_ROLL = 5,
  CAMERA_FIELD_YAW = 6,
  CAMERA_FIELD_POSITION = 7,
  CAMERA_FIELD_TARGET = 8,
  NUM_CAMERA_FIELDS = 9,
};

class CDataMgr;

// Looks from (100, 0, 0) at the origin; field of view pi/2, near 8, far 5000. The
// caller releases the handle.
HCAMERA CameraCreate();
// A camera with the same nine values and no callbacks.
HCAMERA CameraDuplicate(HCAMERA source);
// The camera as a managed-data object, for the DataMgr functions.
CDataMgr* CameraGetDataMgr(HCAMERA camera);
// Projection for the rectangle's aspect; a view turned by roll about yaw, with the eye
// at the origin (callers draw relative to the camera position).
void CameraSetupWorldProjection(HCAMERA camera, const NQuorrel::CRect& rect);
// Orthographic projection of the rectangle about its centre, shifted by offset.
void CameraSetupScreenProjection(const NQuorrel::CRect& rect, const NQuorrel::C2Vector& offset);
// The near and far points under (x, y) in window fractions (0 to 1) of the current
// view and projection.
void CameraScreenPointToSegment(float x, float y, NQuorrel::C3Vector* a, NQuorrel::C3Vector* b);
void CameraComputePosition(HCAMERA camera, NQuorrel::C3Vector* position);
void CameraComputeTarget(HCAMERA camera, NQuorrel::C3Vector* target);
void CameraUpdate(HCAMERA camera, uint32_t arg);
