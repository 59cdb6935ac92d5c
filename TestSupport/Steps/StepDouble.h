// A link-time double that watches the program's named steps (Base/Steps.h): a test
// linking StepDouble has every step its callers report handed to the function it
// sets, before the step's own call (the linker wraps StepReport). While none is set
// the steps go unwatched.
#pragma once

struct STEPDOUBLE {
  void (*step)(const char* name);
};
// Copies the table; null watches nothing.
void StepDoubleSet(const STEPDOUBLE* calls);
