#include "WorldPlacementDouble.h"

#include <cstdint>

namespace {
WORLDPLACEMENTDOUBLE s_double = {};
bool s_set = false;
}  // namespace

void WorldPlacementDoubleSet(const WORLDPLACEMENTDOUBLE* placements) {
  s_double = placements ? *placements : WORLDPLACEMENTDOUBLE{};
  s_set = placements != nullptr;
}

// The linker's names of CWorld::AddObject and CWorld::ReleaseObject (see CMakeLists.txt).
extern "C" {

CMapBaseObj* __real__ZN6CWorld9AddObjectEPKcPKN7NQuorrel8C3VectorEfiiiijj(const char*, const NQuorrel::C3Vector*, float,
                                                                          int32_t, int32_t, int32_t, int32_t, uint32_t,
                                                                          uint32_t);
bool __real__ZN6CWorld13ReleaseObjectEP11CMapBaseObj(CMapBaseObj*);

CMapBaseObj* __wrap__ZN6CWorld9AddObjectEPKcPKN7NQuorrel8C3VectorEfiiiijj(const char* name,
                                                                          const NQuorrel::C3Vector* position,
                                                                          float facing, int32_t userA, int32_t userB,
                                                                          int32_t createArg, int32_t placeNow,
                                                                          uint32_t ownerLow, uint32_t ownerHigh) {
  if (s_set) return s_double.add ? s_double.add(name, *position, facing) : nullptr;
  return __real__ZN6CWorld9AddObjectEPKcPKN7NQuorrel8C3VectorEfiiiijj(name, position, facing, userA, userB, createArg,
                                                                      placeNow, ownerLow, ownerHigh);
}

bool __wrap__ZN6CWorld13ReleaseObjectEP11CMapBaseObj(CMapBaseObj* placement) {
  if (!s_set) return __real__ZN6CWorld13ReleaseObjectEP11CMapBaseObj(placement);
  if (s_double.release) s_double.release(placement);
  return false;
}

}  // extern "C"
