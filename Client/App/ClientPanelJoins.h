// The player module's calls up into the panels and the interface's frame types of
// the character window, one whole table each, every entry a panel's function.
//
// Main thread only.
#pragma once

#include "GameUICharacterHooks.h"
#include "PlayerPanelHooks.h"

PLAYERPANELHOOKS ClientPlayerPanelHooks();
GAMEUICHARACTERHOOKS ClientGameUICharacterHooks();
