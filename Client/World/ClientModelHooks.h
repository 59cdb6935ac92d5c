// The objects' model table (MODELHOOKS) over the model renderer: an object's
// model is made with the animation names of its type and is animated, placed and
// added to the world's scene by the renderer.
//
// Main thread only.
#pragma once

#include <cstdint>

struct MODELCREATEOPTIONS;

void ClientModelHooksInstall();

// What an object's model is created with: its type's flags with the objects' own
// and the world's texture filtering, and its type's animation, key-bone and camera
// names.
void ObjectModelCreateOptions(uint32_t typeMask, uint32_t typeFlags, MODELCREATEOPTIONS* options);
