// The units' overlay table, whole: the world's floating names, windows, weapon
// trails and bowstrings, the right-click use's attack, pet order, skinning spell and
// effect points, the kill's experience line, the world frame's answers to the plate
// questions (the camera's target; a world point on the screen and the layout to redo,
// which the world frame fills itself)
// and the name-plate library's frames. Main thread only.
#pragma once

#include "UnitOverlayHooks.h"

UNITOVERLAYHOOKS ClientUnitOverlayHooks();
