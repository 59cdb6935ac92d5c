// The client objects the world scene sees each frame are drawn: each one's model is
// animated, placed at the object's world matrix and joins the frame's model scene.
// This is the drawing alone; the objects under the cursor are not recorded.
//
// Main thread only, inside the world's render.
#pragma once

#include <cstdint>

// The world's object-visibility report for one object (its GUID in the first two
// owner values): state 1 draws it, any other leaves it.
void ObjectRenderCallback(uint32_t state, const uint32_t ownerValues[3]);

// Installs the callback as the world's visibility report, and removes it.
void ClientObjectRenderInstall();
void ClientObjectRenderRemove();
