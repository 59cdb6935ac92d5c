#include "LoadingScreenDouble.h"

namespace {

LOADINGSCREENDOUBLE s_double = {};

}  // namespace

void LoadingScreenDoubleSet(const LOADINGSCREENDOUBLE* screen) { s_double = screen ? *screen : LOADINGSCREENDOUBLE{}; }

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

void __real__Z20LoadingScreenPresentv();

void __wrap__Z20LoadingScreenPresentv() {
  if (s_double.present)
    s_double.present();
  else
    __real__Z20LoadingScreenPresentv();
}

}  // extern "C"
