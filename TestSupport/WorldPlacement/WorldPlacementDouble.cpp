#include "WorldPlacementDouble.h"

#include <cstdint>

namespace {
WORLDPLACEMENTDOUBLE s_double = {};
}  // namespace

void WorldPlacementDoubleSet(const WORLDPLACEMENTDOUBLE* placements) {
  s_double = placements ? *placements : WORLDPLACEMENTDOUBLE{};
}

// The linker's names of CWorld::AddObject and CWorld::ReleaseObject (see CMakeLists.txt).
// The world's own are not reached: a symbol an archive defines and only a wrapper
// calls is never taken from the archive.
extern "C" {

CMapBaseObj* __wrap__ZN6CWorld9AddObjectEPKcPKN8NQuorrel8C3VectorEfiiiijj(const char* name,
                                                                          const NQuorrel::C3Vector* position,
                                                                          float facing, int32_t, int32_t, int32_t,
                                                                          int32_t, uint32_t, uint32_t) {
  return s_double.add ? s_double.add(name, *position, facing) : nullptr;
}

bool __wrap__ZN6CWorld13ReleaseObjectEP11CMapBaseObj(CMapBaseObj* placement) {
  if (s_double.release) s_double.release(placement);
  return false;
}

}  // extern "C"
