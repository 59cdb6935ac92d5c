// Per-thread properties: a table of PROP_TABLE_SLOTS pointer-sized values that a
// thread sees as its own. The event scheduler gives each event context one table
// (slot 0 holds the context's id) and installs it on the thread that runs the
// context; threads acting for a context install that context's table on
// themselves. A table installed on several threads is shared without a lock.
#pragma once

#include <cstdint>

#define PROP_TABLE_SLOTS 19

// Engine start-up, on the main thread: takes the property slot and clears it for
// the calling thread. PropDestroy (engine shutdown) gives the slot back.
void PropInitialize();
void PropDestroy();

// A new zero-filled table, owned by the caller and freed with PropDestroyTable.
void** PropCreateTable();
// Frees a table from PropCreateTable; null is allowed. No thread may still use it.
void PropDestroyTable(void** table);

// The calling thread's table (null allowed), or null when it has none.
void PropSetThreadTable(void** table);
void** PropGetThreadTable();

// Slot n (below PROP_TABLE_SLOTS) of the calling thread's table; 0 without a table.
void* PropGet(uint32_t n);
// Stores into slot n of the calling thread's table; nothing when it has none.
void PropSet(uint32_t n, void* value);
