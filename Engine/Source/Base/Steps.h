// Named steps: the fixed sequences of the program (the game's start and teardown,
// world entry, leave and transfer, the game interface's life cycle) and the calls
// into modules this build does not have yet are reported by name, so their order can
// be checked without those modules. The program's report does nothing: a test that
// watches the steps links a double in its place (TestSupport/Steps), which never
// changes what a sequence does.
//
// Main thread only.
#pragma once

// Reports a step by name, before the step's own call (if any).
void StepReport(const char* name);
