/*
 * Lets a test take over single calls that the glue manager makes to the shell, leaving the rest
 * real. Each __wrap_ function tests its own entry in one static table and falls back to __real_
 * when the entry is null. A table stays in force until the next GlueShellDoubleSet.
 */
#include "GlueShellDouble.h"

namespace {

// No separate flag is needed: all entries start null, which already means the real functions. With
// only readsPending set, for example, GlueShellEnterWorld still runs the shell's own code.
GLUESHELLDOUBLE s_double = {};

}  // namespace

// Replaces the whole table, so entries set by an earlier call are not merged with the new ones.
void GlueShellDoubleSet(const GLUESHELLDOUBLE* shell) { s_double = shell ? *shell : GLUESHELLDOUBLE{}; }

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

void __real__Z28GlueShellLoadingScreenEnablei(int32_t mapId);
bool __real__Z29GlueShellLoadingScreenIsShownv();
void __real__Z29GlueShellLoadingScreenDisablev();
bool __real__Z19GlueShellEnterWorldjPKf(uint32_t mapId, const float* position);
bool __real__Z21GlueShellReadsPendingv();
void __real__Z20GlueShellFlushCachesv();

void __wrap__Z28GlueShellLoadingScreenEnablei(int32_t mapId) {
  if (s_double.loadingScreenEnable)
    s_double.loadingScreenEnable(mapId);
  else
    __real__Z28GlueShellLoadingScreenEnablei(mapId);
}

bool __wrap__Z29GlueShellLoadingScreenIsShownv() {
  return s_double.loadingScreenIsShown ? s_double.loadingScreenIsShown() : __real__Z29GlueShellLoadingScreenIsShownv();
}

void __wrap__Z29GlueShellLoadingScreenDisablev() {
  if (s_double.loadingScreenDisable)
    s_double.loadingScreenDisable();
  else
    __real__Z29GlueShellLoadingScreenDisablev();
}

bool __wrap__Z19GlueShellEnterWorldjPKf(uint32_t mapId, const float* position) {
  return s_double.enterWorld ? s_double.enterWorld(mapId, position)
                             : __real__Z19GlueShellEnterWorldjPKf(mapId, position);
}

bool __wrap__Z21GlueShellReadsPendingv() {
  return s_double.readsPending ? s_double.readsPending() : __real__Z21GlueShellReadsPendingv();
}

void __wrap__Z20GlueShellFlushCachesv() {
  if (s_double.flushCaches)
    s_double.flushCaches();
  else
    __real__Z20GlueShellFlushCachesv();
}

}  // extern "C"
