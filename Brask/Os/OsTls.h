// Thread-local slots in the Windows manner: numbered slots handed out in sequence,
// each thread with its own pointer value per slot (null until the thread stores
// one). Values need no lock once a thread has its block; only slot allocation and
// a thread's first touch take the slot layer's lock. Slots are never given back.
#pragma once

#include <cstdint>

// The next slot index (0, 1, 2 ...). Any thread.
uint32_t OsTlsAlloc();
// Does nothing: slots live for the process.
void OsTlsFree(uint32_t index);
// The calling thread's value of the slot; null when this thread never stored that far.
void* OsTlsGetValue(uint32_t index);
// Stores value for the calling thread, growing its table to index + 1 entries when
// needed. Always true.
bool OsTlsSetValue(uint32_t index, void* value);
