// The objects' model table (MODELHOOKS) over the model renderer: an object's
// model is made with the animation names of its type and is animated, placed and
// added to the world's scene by the renderer.
//
// Main thread only.
#pragma once

void ClientModelHooksInstall();
