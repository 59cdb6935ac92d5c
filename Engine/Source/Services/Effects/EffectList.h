// The list operations the effect registries share on their owned and detached
// emitter lists.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "SErr.h"

// Swap-with-last removal; walking from the last entry keeps the unvisited ones ahead.
template <class T>
void EffectListRemoveAt(TSGrowableArray<T*>& list, uint32_t i) {
  uint32_t last = list.Count() - 1;
  list[i] = list[last];
  list.SetCount(last);
}

// Releasing may reach back into the registry, so the list is emptied before the walk.
template <class T>
void EffectListReleaseAll(TSGrowableArray<T*>& list) {
  TSGrowableArray<T*> taken = list;
  list.SetCount(0);
  for (uint32_t i = taken.Count(); i-- > 0;) taken[i]->Release();
}

// Drops the caller's reference and moves the emitter from the owned list to the
// detached one, where the registry steps it until it is empty.
template <class T>
void EffectListDetach(TSGrowableArray<T*>& owned, TSGrowableArray<T*>& detached, T* emitter) {
  BRASK_ASSERT(emitter != nullptr);
  emitter->Release();
  for (uint32_t i = owned.Count(); i-- > 0;) {
    if (owned[i] != emitter) continue;
    *detached.New() = emitter;
    EffectListRemoveAt(owned, i);
    return;
  }
}
