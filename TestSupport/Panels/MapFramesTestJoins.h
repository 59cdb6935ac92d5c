// The map frames installed for a test, with their answers in the lower layers' tables as
// the program's whole tables name them (a test in the program's folder holds the two
// together): the minimap's pings, the taxi map, the world map following the zone.
#pragma once

#include "MapFramesInstall.h"
#include "MinimapFrame.h"
#include "PanelsTestInstall.h"
#include "TaxiMapFrame.h"
#include "WorldMap.h"

inline void MapFramesTestJoin(PANELTESTTABLES& t) {
  t.player.minimapAddPing = MinimapFrameAddPing;
  t.player.taxiMapOpen = TaxiMapOpen;
  t.player.taxiMapClose = TaxiMapClose;
  t.world.worldMapFollowZone = WorldMapSetToCurrentZone;
}

inline void MapFramesTestInstall() { PanelsTestInstall(MapFramesInstall, MapFramesTestJoin); }
