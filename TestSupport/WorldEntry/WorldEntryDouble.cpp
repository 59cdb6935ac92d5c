/*
 * Lets a test stand in for game queries at link time: callers of a wrapped function land in its
 * __wrap_ version, which reads one shared table and calls the test's entry or passes the arguments
 * on to __real_. The table stays in force until the next WorldEntryDoubleSet.
 */
#include "WorldEntryDouble.h"

#include "Quorrel/C3Vector.h"

namespace {
WORLDENTRYDOUBLE s_double = {};
}  // namespace

void WorldEntryDoubleSet(const WORLDENTRYDOUBLE* answers) { s_double = answers ? *answers : WORLDENTRYDOUBLE{}; }

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

uint64_t __real__Z34ClntObjMgrGetActivePlayerIfPresentv();
uint64_t __real__Z15GameUIGetTargetv();
uint64_t __real__Z18GameUIGetMouseOverv();
bool __real__Z22ClientWorldObjectPlacemPfS_(uint64_t guid, float* position, float* facing);
bool __real__ZN6CWorld7LoadMapEPKcPKN8NQuorrel8C3VectorEi(const char* name, const NQuorrel::C3Vector* position,
                                                          int32_t mapId);
void __real__ZN6CWorld9UnloadMapEv();

uint64_t __wrap__Z34ClntObjMgrGetActivePlayerIfPresentv() {
  return s_double.activePlayer ? s_double.activePlayer() : __real__Z34ClntObjMgrGetActivePlayerIfPresentv();
}

uint64_t __wrap__Z15GameUIGetTargetv() { return s_double.target ? s_double.target() : __real__Z15GameUIGetTargetv(); }

uint64_t __wrap__Z18GameUIGetMouseOverv() {
  return s_double.mouseOver ? s_double.mouseOver() : __real__Z18GameUIGetMouseOverv();
}

bool __wrap__Z22ClientWorldObjectPlacemPfS_(uint64_t guid, float* position, float* facing) {
  // A zero guid is answered false before the test's function is asked, leaving position and facing
  // unwritten.
  if (s_double.objectPlace) return guid && s_double.objectPlace(guid, position, facing);
  return __real__Z22ClientWorldObjectPlacemPfS_(guid, position, facing);
}

bool __wrap__ZN6CWorld7LoadMapEPKcPKN8NQuorrel8C3VectorEi(const char* name, const NQuorrel::C3Vector* position,
                                                          int32_t mapId) {
  // The fake gets the id alone, made unsigned: -1 arrives as 4294967295.
  if (s_double.loadMap) return s_double.loadMap(uint32_t(mapId));
  return __real__ZN6CWorld7LoadMapEPKcPKN8NQuorrel8C3VectorEi(name, position, mapId);
}

void __wrap__ZN6CWorld9UnloadMapEv() {
  // A faked load never reached the real world, so the real unload is skipped with it.
  if (!s_double.loadMap) __real__ZN6CWorld9UnloadMapEv();
}

}  // extern "C"
