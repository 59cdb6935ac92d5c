// The thirty video options that tune how the world is drawn: level of detail, clip
// distances, culling thresholds, shaders, filtering and a few world features. Each is
// a saved graphics variable whose change callback checks the value, says what it did
// on the console and applies it to the world, the map, the device, the texture
// manager, the model renderer or the particles; a refused value keeps the old one.
// Registered once the device exists (its capabilities decide the shader options);
// the registration runs each initial value, from Config.ktf or the default, through
// its callback. Main thread only.
#pragma once

#include <cstdint>

void WorldRegisterVideoOptions();
// Values the world reads when it starts (the defaults before the registration).
float WorldVideoFarClip();
int32_t WorldVideoShadowLevel();
int32_t WorldVideoAlphaLevel();
