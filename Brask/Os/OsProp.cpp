/*
 * Finds each thread's property table through one thread-local slot, whose number all threads
 * share. PropInitialize must come first: until then the number is 0, an index the slot layer can
 * hand to other code. Creating a table does not install it; PropSetThreadTable does.
 */
#include "Os/OsProp.h"

#include <atomic>

#include "Os/OsTls.h"
#include "SErr.h"
#include "SMem.h"

namespace {

// Written once at start-up before other threads use properties; atomic so that a
// thread started earlier still reads it cleanly.
std::atomic<uint32_t> s_propSlot{0};

}  // namespace

void PropInitialize() {
  // Each call takes a new slot, so tables installed under an earlier one are no longer found.
  uint32_t slot = OsTlsAlloc();
  s_propSlot.store(slot, std::memory_order_release);
  OsTlsSetValue(slot, nullptr);
}

void PropDestroy() { OsTlsFree(s_propSlot.load(std::memory_order_acquire)); }

void** PropCreateTable() {
  return static_cast<void**>(SMemAlloc(PROP_TABLE_SLOTS * sizeof(void*), __FILE__, __LINE__, SMEM_FLAG_ZERO));
}

void PropDestroyTable(void** table) {
  if (table) SMemFree(table, __FILE__, __LINE__);
}

void PropSetThreadTable(void** table) { OsTlsSetValue(s_propSlot.load(std::memory_order_acquire), table); }

void** PropGetThreadTable() { return static_cast<void**>(OsTlsGetValue(s_propSlot.load(std::memory_order_acquire))); }

void* PropGet(uint32_t n) {
  BRASK_ASSERT(n < PROP_TABLE_SLOTS);
  void** table = PropGetThreadTable();
  return table ? table[n] : nullptr;
}

void PropSet(uint32_t n, void* value) {
  BRASK_ASSERT(n < PROP_TABLE_SLOTS);
  if (void** table = PropGetThreadTable()) table[n] = value;
}
