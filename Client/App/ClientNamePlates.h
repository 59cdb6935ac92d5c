// The units' overlay table, installed whole: the world's answers, the right-click
// use's pet order, skinning spell and effect points, the plate frames of the
// name-plate library floating in the world frame, and the world frame's answers to
// the unit code's plate questions (the camera's target, a world point on the screen,
// the layout to redo). Main thread only.
#pragma once

void ClientNamePlatesInstall();
