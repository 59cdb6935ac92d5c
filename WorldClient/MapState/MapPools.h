// The map's object heaps (ids of ObjectAlloc.h), created by CMap::Initialize.
#pragma once

#include <cstdint>

struct SMapPools {
  bool created = false;
  uint32_t baseObjLink = 0;
  uint32_t area = 0;
  uint32_t chunk = 0;
  uint32_t chunkLiquid = 0;
  uint32_t soundEmitter = 0;
  // The placements' heaps (MapPlace.h).
  uint32_t doodadDef = 0;
  uint32_t mapObjDef = 0;
  uint32_t mapObjDefGroup = 0;
  uint32_t lightCache = 0;
  // The game objects' entities.
  uint32_t entity = 0;
};

extern SMapPools g_mapPools;
