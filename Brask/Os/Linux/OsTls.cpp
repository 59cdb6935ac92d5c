#include "Os/OsTls.h"

#include <pthread.h>

#include <atomic>
#include <new>

#include "BTPLArray.h"
#include "BTPLList.h"
#include "SLock.h"
#include "SMem.h"

namespace {

// One thread's values, indexed by slot. Never freed: the list of all blocks keeps
// them, and a block may be read by its thread until the very end of the process.
// With 8-byte pointers the array's growth step caps at 32 entries (256 bytes).
struct TLSData : TSLinkedNode<TLSData> {
  TSGrowableArray<void*> values;
};

// The slot layer's state is made on first use and never destroyed: a detached
// thread may touch a slot for the first time while the process runs its exit code,
// so the lock and the list must not be torn down under it.
struct SlotLayer {
  CDebugSCritSect lock;
  TSList<TLSData> blocks;
  uint32_t nextIndex = 0;
  pthread_key_t key;
  std::atomic<bool> keyCreated{false};
};

SlotLayer& Layer() {
  static SlotLayer* s_layer = new SlotLayer;
  return *s_layer;
}

TLSData* ThreadBlock() {
  SlotLayer& layer = Layer();
  // A slot index comes from OsTlsAlloc, which created the key before handing it out.
  if (!layer.keyCreated.load(std::memory_order_acquire)) return nullptr;
  TLSData* block = static_cast<TLSData*>(pthread_getspecific(layer.key));
  if (block) return block;

  void* memory = SMemAlloc(sizeof(TLSData), "TLSData", -2);
  block = new (memory) TLSData;
  layer.lock.Enter(__FILE__, __LINE__);
  layer.blocks.LinkNode(block, BTPL_LINK_BEFORE);
  layer.lock.Leave(__FILE__, __LINE__);
  pthread_setspecific(layer.key, block);
  return block;
}

}  // namespace

uint32_t OsTlsAlloc() {
  SlotLayer& layer = Layer();
  layer.lock.Enter(__FILE__, __LINE__);
  if (!layer.keyCreated.load(std::memory_order_relaxed)) {
    pthread_key_create(&layer.key, nullptr);
    layer.keyCreated.store(true, std::memory_order_release);
  }
  uint32_t index = layer.nextIndex++;
  layer.lock.Leave(__FILE__, __LINE__);
  return index;
}

void OsTlsFree(uint32_t index) {}

void* OsTlsGetValue(uint32_t index) {
  TLSData* block = ThreadBlock();
  if (!block || index >= block->values.Count()) return nullptr;
  return block->values[index];
}

bool OsTlsSetValue(uint32_t index, void* value) {
  TLSData* block = ThreadBlock();
  if (!block) return true;  // no slot was ever allocated: nothing can be stored
  // New entries from the growth are value-initialised, that is null.
  if (index >= block->values.Count()) block->values.SetCount(index + 1);
  block->values[index] = value;
  return true;
}
