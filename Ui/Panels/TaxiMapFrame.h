// The taxi map's least module: the open flight master with the node the player
// stands at and the server's node masks, and the events the scripts wait for.
// Main thread only.
#pragma once

#include <cstdint>

// Opens the map (TAXIMAP_OPENED) on a flight master's nodes; GUID 0 is refused. An
// open map of the same flight master stays as it is; another one closes first.
void TaxiMapOpen(uint64_t flightMaster, uint32_t currentNode, uint64_t firstMask, uint64_t secondMask);
// Closes an open map (TAXIMAP_CLOSED) and ends the interaction with its flight master.
void TaxiMapClose();
// The open map's flight master, 0 while closed.
uint64_t TaxiMapFrameGetFlightMaster();
