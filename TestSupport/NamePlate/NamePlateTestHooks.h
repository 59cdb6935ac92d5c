// The unit code's overlay table with its plate entries on the real name plates, as
// the program's start-up joins them; a test adds the camera and screen entries.
#pragma once

#include "NamePlates.h"
#include "UnitOverlayHooks.h"

inline UNITOVERLAYHOOKS NamePlateTestOverlayHooks() {
  UNITOVERLAYHOOKS hooks = UnitOverlayHooks();
  hooks.namePlateCreate = NamePlateCreate;
  hooks.namePlateFill = NamePlateFill;
  hooks.namePlateShow = NamePlateShow;
  hooks.namePlateRefreshLevel = NamePlateRefreshLevel;
  hooks.namePlateFlash = NamePlateFlash;
  hooks.namePlatePlace = NamePlatePlace;
  hooks.namePlateSetMouseEnabled = NamePlateSetMouseEnabled;
  return hooks;
}
