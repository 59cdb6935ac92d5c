/*
 * Connects the grid functions to the hook table and disconnects them again.
 */
#include "SmartRectsInstall.h"

#include "SmartRectGrids.h"
#include "SmartScreenRects.h"

void SmartScreenRectsInstall() {
  SMARTSCREENRECTSHOOKS hooks = {};
  hooks.placeRect = SmartScreenRectsPlaceInGrid;
  hooks.initialize = SmartScreenRectsInitialize;
  hooks.destroy = SmartScreenRectsDestroy;
  hooks.clearAll = SmartScreenRectsClearAll;
  hooks.clearGrid = SmartScreenRectsClearGrid;
  SmartScreenRectsSetHooks(&hooks);
}

void SmartScreenRectsRemove() {
  // The table is emptied before the grids go, so no hook leads to destroyed ones.
  SmartScreenRectsSetHooks(nullptr);
  SmartScreenRectsDestroy();
}
