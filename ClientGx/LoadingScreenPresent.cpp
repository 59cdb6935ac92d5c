// The loading screen's present. Its own object, so a test's double can take its
// place at link time.
#include "Gx/GxApi/GxApi.h"
#include "LoadingScreen.h"

void LoadingScreenPresent() { GxScenePresent(); }
