// Objects of the map's pools (MapPools.h): constructed in a heap slot that
// remembers its handle, destroyed and given back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "ObjectAlloc.h"
#include "SErr.h"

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
