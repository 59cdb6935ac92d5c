// The drawing step of the world's client objects.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

// The drawing step of one client object the world scene sees in a pass: its model
// is brought up to date (loaded checks, animation, position, the frame's update),
// placed at the object's world matrix relative to the camera and added to the
// scene, with the object's own steps between (OnAnimate, OnTransformApplied,
// OnRendered). A missing, disabled or not yet drawable object, or one without a
// model, is left.
void ObjectRenderCallback(uint32_t pass, uint64_t guid);
