// What the device does when the X server reports trouble. Xlib's own handlers end
// the process at once (status 1, settings unwritten); here a lost connection or a
// window destroyed from outside becomes a close request with status 1 instead, so
// the program ends the normal way, and an X protocol error on anything else is
// logged and survived. One line on standard error says which.
#pragma once

// Watches SDL's current window and its display connections. Call after each video
// mode change: SDL may have made a new window. Main thread; nothing fails.
void GxX11WatchWindow();

// True once the connection to the X server was lost. Nothing that talks to the server
// (the GL driver's teardown, SDL's) may run then: the driver's state is no longer
// sound, and the process ends without it.
bool GxX11DisplayLost();
