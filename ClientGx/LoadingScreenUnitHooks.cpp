/*
 * Points the units' table at the loading screen's shown and hide functions.
 */
#include "LoadingScreenUnitHooks.h"

#include "LoadingScreen.h"
#include "UnitClientHooks.h"

void LoadingScreenFillUnitHooks(UNITCLIENTHOOKS* hooks) {
  hooks->loadingScreenShown = LoadingScreenIsShown;
  hooks->loadingScreenHide = LoadingScreenDisable;
}
