// Named steps: the fixed sequences of the program (the game's start and teardown,
// world entry, leave and transfer, the game interface's life cycle) and the calls
// into modules this build does not have yet are reported by name to one observer,
// so their order can be checked without those modules. The observer only watches:
// whether one is installed never changes what a sequence does.
//
// Main thread only.
#pragma once

struct STEPHOOKS {
  // Sees every step by name, before the step's own call (if any); null: nobody watches.
  void (*step)(const char* name);
};
// Installs the table (copied); null restores the empty one.
void StepSetHooks(const STEPHOOKS* hooks);

// Reports a step to the observer (nothing without one).
void StepReport(const char* name);
