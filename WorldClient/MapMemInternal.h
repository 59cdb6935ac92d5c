// The map's object heaps (ids of ObjectAlloc.h), created by CMap::Initialize.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "ObjectAlloc.h"
#include "SErr.h"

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
};

extern SMapPools g_mapPools;

// Creates the heaps, in the order their reports list them.
void MapMemCreatePools();
// Frees the recycled layers and forgets the heaps (which live on in the heap
// registry until the process ends).
void MapMemDestroyPools();

// Releases the terrain shaders and the shared index buffer and pool.
void MapReleaseSharedResources();

// Objects lie their size apart in a heap block: a multiple of the strictest
// alignment keeps every one of them aligned.
inline uint32_t PoolObjectSize(size_t size) {
  const size_t align = alignof(std::max_align_t);
  return static_cast<uint32_t>((size + align - 1) / align * align);
}

template <class T>
T* PoolAlloc(uint32_t heap) {
  uint32_t handle = 0;
  ObjectHeapAlloc(heap, &handle);
  void* memory = ObjectHeapGetPtr(heap, handle);
  if (!memory) SErrDisplayError(BRASK_ERR_ASSERT, "ObjectAllocTemplate", 24, "obj", 0, 1);
  T* object = new (memory) T;
  object->m_memHandle = handle;
  return object;
}

template <class T>
void PoolFree(uint32_t heap, T* object) {
  uint32_t handle = object->m_memHandle;
  object->~T();
  ObjectHeapFree(heap, handle);
}
