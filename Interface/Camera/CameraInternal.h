// Shared pieces of the game camera's files. Main thread only.
#pragma once

#include <cstdint>

#include "Camera/Camera.h"

class CGObject_C;

namespace camera {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kEpsilon = 2.3841858e-7f;
constexpr float kFirstPersonDistance = 0.027777778f;
constexpr float kPitchLimit = 1.553343f;
constexpr float kDegrees = 0.017453292f;

// Into 0..2pi.
float WrapTwoPi(float angle);
// Into -pi..pi.
float WrapPi(float angle);
// The value at now; a finished easing (start 0) gives its target.
float EaseValue(const CameraEasing& easing, float current, uint32_t now);
// The followed object, or null when it is gone.
CGObject_C* FindObject(uint64_t guid);
// The object's model and its attachments have loaded.
bool ModelReady(const CGObject_C* object);
void SetCameraAlpha(uint8_t alpha);

}  // namespace camera
