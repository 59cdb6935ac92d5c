// The zone texts last announced to the interface (zone, subzone, area name, the
// minimap's) and the player's area id, with the ZONE_CHANGED family of events.
//
// Main thread only.
#pragma once

#include <cstdint>

// Texts may be null (none).
void GameUISetZoneText(int32_t zoneId, const char* zoneText, const char* subzoneText, const char* areaName,
                       int32_t indoors);
void GameUISetMinimapZoneText(const char* text);
// Every interface load: zone id 0 and no release timer.
void GameUIResetZoneAndReleaseTimer();
// Shutdown: the texts are freed.
void GameUIFreeZoneText();
int32_t GameUIGetZoneId();
const char* GameUIGetZoneText();
// The zone's own name (not a building's), null while unknown.
const char* GameUIGetZoneAreaName();
const char* GameUIGetSubzoneText();
const char* GameUIGetMinimapZoneText();

// The world's zone texts to the hub (AreaListHooks.h's table), whole: the two setters
// above. The program installs it at start-up.
struct WORLDGAMEUIHOOKS;
const WORLDGAMEUIHOOKS* GameUIZoneWorldHooks();
