// The name plates' start-up: the plate frames of the name-plate library float in
// the world frame, which answers the unit code's plate questions (the camera's
// target, a world point on the screen, the layout to redo). After the unit
// overlays are installed. Main thread only.
#pragma once

void ClientNamePlatesInstall();
