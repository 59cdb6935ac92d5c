// The process-wide string-pair dictionary of the string module.
//
// Pairs live as "key\0value\0" in a chain of zero-filled 8 KB blocks; an
// open-addressed index of 2^k slots points at the stored keys. A spin lock guards
// everything; a lookup returns with the lock held so that the caller can add the
// missing pair under the same lock.
#include "SStr.h"

#include <sched.h>

#include <cstring>

#include "SErr.h"
#include "SInterlocked.h"
#include "SMem.h"
#include "SThreadId.h"

namespace {

const uint32_t kBlockBytes = 8192;
const uint32_t kMaxTextChars = 254;

struct Block {
  Block* next;
  uint32_t used;  // bytes of data[] holding pairs; an empty key would hide the end otherwise
  char data[1];
};

const uint32_t kBlockData = kBlockBytes - 1 - offsetof(Block, data);  // one byte stays zero

volatile int32_t s_lockWord;
// The thread holding the lock (0 when free), so that an add or a null lookup
// releases only a lock its own thread took.
volatile uint32_t s_owner;

const char** s_slots;
uint32_t s_slotCount;  // N, a power of two
uint32_t s_shift;      // k, N = 2^k
uint32_t s_count;      // 2 per key in the index
Block* s_head;
Block* s_tail;
const char* s_lastKey;
const char* s_lastValue;

bool HeldByCaller() { return __atomic_load_n(&s_owner, __ATOMIC_SEQ_CST) == SGetCurrentThreadId(); }

void Lock() {
  while (SInterlockedIncrement(&s_lockWord) != 1) {
    SInterlockedDecrement(&s_lockWord);
    sched_yield();
  }
  __atomic_store_n(&s_owner, SGetCurrentThreadId(), __ATOMIC_SEQ_CST);
}

void Unlock() {
  __atomic_store_n(&s_owner, 0u, __ATOMIC_SEQ_CST);
  SInterlockedDecrement(&s_lockWord);
}

// Keys are stored cut to kMaxTextChars, so they are looked up cut the same way.
void CutText(const char* text, char* out) { SStrCopy(out, text, kMaxTextChars + 1); }

int32_t ProbeSlot(const char* key) {
  uint32_t h = SStrHashKey(key);
  uint32_t mask = s_slotCount - 1;
  uint32_t i = h & mask;
  if (!s_slots[i] || !SStrCmp(s_slots[i], key)) return static_cast<int32_t>(i);
  i = (h >> s_shift) & mask;
  for (int probe = 0; probe < 9; ++probe, i = (i + 1) & mask)
    if (!s_slots[i] || !SStrCmp(s_slots[i], key)) return static_cast<int32_t>(i);
  return -1;
}

// Enters a stored key; false when none of its probe slots is free.
bool Enter(const char* storedKey) {
  int32_t slot = ProbeSlot(storedKey);
  if (slot < 0) return false;
  if (!s_slots[slot]) s_count += 2;
  s_slots[slot] = storedKey;
  return true;
}

// Doubles the index (1,024 slots the first time) and enters every stored pair
// again. A pair whose probes all collide would silently drop out of the index,
// so such a rebuild is retried with a larger index a few times.
void Grow() {
  for (int attempt = 0; attempt < 4; ++attempt) {
    s_shift = s_shift ? s_shift + 1 : 10;
    s_slotCount = 1u << s_shift;
    s_slots = static_cast<const char**>(SMEM_REALLOC(s_slots, s_slotCount * sizeof(*s_slots)));
    memset(s_slots, 0, s_slotCount * sizeof(*s_slots));
    s_count = 0;
    bool complete = true;
    // Walking the blocks in storage order lets a later copy of a key replace an
    // earlier one, as it did when it was added.
    for (Block* block = s_head; block; block = block->next) {
      for (uint32_t at = 0; at < block->used;) {
        const char* key = block->data + at;
        uint32_t keyBytes = SStrLen(key) + 1;
        complete = Enter(key) && complete;
        at += keyBytes + SStrLen(key + keyBytes) + 1;
      }
    }
    if (complete) return;
  }
}

int32_t FindSlot(const char* key) {
  if (s_count >= s_slotCount) Grow();
  return ProbeSlot(key);
}

}  // namespace

const char* SStrPairLookup(const char* key) {
  if (!key) {
    const char* value = s_lastValue;
    if (HeldByCaller()) Unlock();
    return value;
  }
  char cut[kMaxTextChars + 1];
  CutText(key, cut);
  // A second lookup without an add in between keeps the lock it already has.
  if (!HeldByCaller()) Lock();
  int32_t slot = FindSlot(cut);
  const char* stored = slot >= 0 ? s_slots[slot] : nullptr;
  s_lastKey = stored;
  s_lastValue = stored ? stored + SStrLen(stored) + 1 : nullptr;
  return s_lastValue;
}

const char* SStrPairAdd(const char* key, const char* value) {
  BRASK_VALIDATE(key, "key");
  BRASK_VALIDATE(value, "value");
  if (!HeldByCaller()) Lock();
  char cutKey[kMaxTextChars + 1];
  char cutValue[kMaxTextChars + 1];
  uint32_t keyChars = SStrCopy(cutKey, key, sizeof(cutKey));
  uint32_t valueChars = SStrCopy(cutValue, value, sizeof(cutValue));
  int32_t slot = FindSlot(cutKey);
  // A key whose probe slots are all taken gets a larger index rather than being
  // dropped while the add reports success.
  for (int attempt = 0; slot < 0 && attempt < 2; ++attempt) {
    Grow();
    slot = ProbeSlot(cutKey);
  }
  if (slot >= 0) {
    uint32_t bytes = keyChars + valueChars + 2;
    if (!s_tail || s_tail->used + bytes > kBlockData) {
      Block* block = static_cast<Block*>(SMEM_ALLOC_ZERO(kBlockBytes));
      if (s_tail)
        s_tail->next = block;
      else
        s_head = block;
      s_tail = block;
    }
    char* stored = s_tail->data + s_tail->used;
    memcpy(stored, cutKey, keyChars + 1);
    memcpy(stored + keyChars + 1, cutValue, valueChars + 1);
    s_tail->used += bytes;
    if (!s_slots[slot]) s_count += 2;
    s_slots[slot] = stored;
  }
  Unlock();
  return slot >= 0 ? value : nullptr;
}

void SStrPairDestroy() {
  if (!HeldByCaller()) Lock();
  for (Block* block = s_head; block;) {
    Block* next = block->next;
    SMEM_FREE(block);
    block = next;
  }
  if (s_slots) SMEM_FREE(s_slots);
  s_slots = nullptr;
  s_slotCount = 0;
  s_shift = 0;
  s_count = 0;
  s_head = s_tail = nullptr;
  s_lastKey = s_lastValue = nullptr;
  Unlock();
}
