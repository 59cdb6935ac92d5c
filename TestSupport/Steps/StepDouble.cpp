#include "StepDouble.h"

#include "Base/Steps.h"

namespace {

STEPDOUBLE s_double = {};

}  // namespace

void StepDoubleSet(const STEPDOUBLE* calls) { s_double = calls ? *calls : STEPDOUBLE{}; }

// The linker's names of the wrapped function (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

void __real__Z10StepReportPKc(const char* name);

void __wrap__Z10StepReportPKc(const char* name) {
  if (s_double.step) s_double.step(name);
  __real__Z10StepReportPKc(name);
}

}  // extern "C"
