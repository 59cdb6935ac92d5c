// A link-time double of the loading screen's present (LoadingScreenPresent,
// LoadingScreen.h): a test linking LoadingScreenDouble has each painted frame
// presented by the function it sets (the linker wraps it). A null entry, and every
// entry while none are set, is the device's present.
#pragma once

struct LOADINGSCREENDOUBLE {
  void (*present)();
};
// Copies the table; null puts the device's present back.
void LoadingScreenDoubleSet(const LOADINGSCREENDOUBLE* screen);
