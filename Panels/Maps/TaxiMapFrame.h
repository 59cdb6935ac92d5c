// The flight master's window: the nodes of the server's list that lie on the current
// node's continent, fitted into a square part of the continent's taxi picture, each
// with a map position (x from the left, y from the bottom), a type and a cost, and
// the flight request. The picture and route lines come from the world's taxi-route
// service. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "TaxiMap.h"

#define TAXIMAP_MAX_NODES 64u

// The game UI's life-cycle hooks: no map open at start, leaving the world closes it.
void TaxiMapFrameInitialize();
void TaxiMapFrameLeaveWorld();
void TaxiMapFrameRegisterScriptFunctions();
void TaxiMapFrameUnregisterScriptFunctions();

// Opens the map (TAXIMAP_OPENED) on a flight master's nodes; GUID 0 is refused. An
// open map of the same flight master stays as it is; another one closes first. A
// current node the tables lack closes it again; no nodes or no picture leave it
// empty, without the event.
void TaxiMapOpen(uint64_t flightMaster, uint32_t currentNode, uint64_t firstMask, uint64_t secondMask);
// Closes an open map (TAXIMAP_CLOSED) and ends the interaction with its flight master.
void TaxiMapClose();
// The open map's flight master, 0 while closed.
uint64_t TaxiMapFrameGetFlightMaster();
