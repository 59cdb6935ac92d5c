#include "OsClipboardDouble.h"

namespace {

OSCLIPBOARDDOUBLE s_double = {};

}  // namespace

void OsClipboardDoubleSet(const OSCLIPBOARDDOUBLE* clipboard) {
  s_double = clipboard ? *clipboard : OSCLIPBOARDDOUBLE{};
}

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

bool __real__Z20OsClipboardSetStringPKc(const char* text);
char* __real__Z20OsClipboardGetStringv();
void __real__Z21OsClipboardFreeStringPc(char* text);

bool __wrap__Z20OsClipboardSetStringPKc(const char* text) {
  return s_double.set ? s_double.set(text) : __real__Z20OsClipboardSetStringPKc(text);
}

char* __wrap__Z20OsClipboardGetStringv() { return s_double.get ? s_double.get() : __real__Z20OsClipboardGetStringv(); }

void __wrap__Z21OsClipboardFreeStringPc(char* text) {
  if (s_double.free)
    s_double.free(text);
  else
    __real__Z21OsClipboardFreeStringPc(text);
}

}  // extern "C"
