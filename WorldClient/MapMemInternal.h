// The map's memory: its object heaps' creation and release (the heaps are MapPools.h's).
#pragma once

#include <cstdint>

#include "MapPools.h"

// Creates the heaps, in the order their reports list them. The map objects' and
// groups' heaps are made once and outlive the map (MapMem.cpp).
void MapMemCreatePools();
// Frees the recycled layers and forgets the heaps (which live on in the heap
// registry until the process ends).
void MapMemDestroyPools();

// Releases the terrain shaders and the shared index buffer and pool.
void MapReleaseSharedResources();
