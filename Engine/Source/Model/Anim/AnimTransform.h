// Camera-facing billboards and look-at rotations of the object transforms.
#pragma once

#include <cstdint>

#include "Model/Anim/AnimEvalData.h"
#include "Quorrel/C4Quaternion.h"

// An orthonormal basis with forward = direction, side in the ground plane where it can be,
// up = forward x side. A direction too short to turn gives the identity axes and 0.
int32_t AnimBasisFromDirection(const C3Vector& direction, C3Vector& forward, C3Vector& side, C3Vector& up);
// The rotation turning the object at from towards to, relative to the stack top's own
// rotation. A target at from gives the identity, so the object keeps its orientation.
C4Quaternion AnimLookAtRotation(const ANIMINFO& info, const C3Vector& from, const C3Vector& to);
// Turns the stack top to face the camera by the billboard bits 0x38 of flags (0x08, 0x10,
// 0x20 lock one axis, 0x38 faces fully), keeping its row lengths. Where the camera
// vector or a locked axis gives no direction, the top keeps its orientation.
void AnimBillboard(const ANIMINFO& info, uint8_t flags);
