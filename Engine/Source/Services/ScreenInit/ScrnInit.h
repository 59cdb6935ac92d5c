// Start and stop of the screen services: the compositor's event handlers, the
// performance display, the font module and the stock fonts. Main thread only.
#pragma once

// Called by the application's initialise handler; the argument is not used.
void ScrnInitialize(void* unused);
// Called by the application's destroy handler, after the console window is gone.
void ScrnDestroy();
