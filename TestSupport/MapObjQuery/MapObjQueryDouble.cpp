#include "MapObjQueryDouble.h"

using NQuorrel::C3Vector;
using NQuorrel::CAaBox;

namespace {

MAPOBJQUERYDOUBLE s_double = {};

}  // namespace

void MapObjQueryDoubleSet(const MAPOBJQUERYDOUBLE* calls) { s_double = calls ? *calls : MAPOBJQUERYDOUBLE{}; }

MAPOBJQUERYDOUBLE MapObjQueryDoubleMissAll() {
  MAPOBJQUERYDOUBLE calls;
  calls.intersectSegment = [](CMapObj*, CMapObjDef*, const C3Vector&, const C3Vector&, uint32_t, uint32_t, float*,
                              CMapObjSegmentHit*, bool) { return false; };
  calls.intersectGroup = [](CMapObjGroup*, const C3Vector&, const C3Vector&, float*, uint32_t) { return false; };
  calls.queryBatches = [](CMapObj*, CMapObjDef*, const CAaBox&, uint32_t, uint8_t*) { return false; };
  calls.queryHullBatches = [](CMapObj*, CMapObjDef*, const CWorldQueryHull&, uint32_t) { return false; };
  return calls;
}

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// world's own.
extern "C" {

bool __real__Z22MapObjIntersectSegmentP7CMapObjP10CMapObjDefRKN8NQuorrel8C3VectorES6_jjPfP17CMapObjSegmentHitb(
    CMapObj* mapObj, CMapObjDef* def, const C3Vector& p0, const C3Vector& p1, uint32_t flags, uint32_t groupFilter,
    float* t, CMapObjSegmentHit* hit, bool recordTriangle);
bool __wrap__Z22MapObjIntersectSegmentP7CMapObjP10CMapObjDefRKN8NQuorrel8C3VectorES6_jjPfP17CMapObjSegmentHitb(
    CMapObj* mapObj, CMapObjDef* def, const C3Vector& p0, const C3Vector& p1, uint32_t flags, uint32_t groupFilter,
    float* t, CMapObjSegmentHit* hit, bool recordTriangle) {
  if (s_double.intersectSegment)
    return s_double.intersectSegment(mapObj, def, p0, p1, flags, groupFilter, t, hit, recordTriangle);
  return __real__Z22MapObjIntersectSegmentP7CMapObjP10CMapObjDefRKN8NQuorrel8C3VectorES6_jjPfP17CMapObjSegmentHitb(
      mapObj, def, p0, p1, flags, groupFilter, t, hit, recordTriangle);
}

bool __real__Z27MapObjGroupIntersectSegmentP12CMapObjGroupRKN8NQuorrel8C3VectorES4_Pfj(CMapObjGroup* group,
                                                                                       const C3Vector& p0,
                                                                                       const C3Vector& p1, float* t,
                                                                                       uint32_t polyClass);
bool __wrap__Z27MapObjGroupIntersectSegmentP12CMapObjGroupRKN8NQuorrel8C3VectorES4_Pfj(CMapObjGroup* group,
                                                                                       const C3Vector& p0,
                                                                                       const C3Vector& p1, float* t,
                                                                                       uint32_t polyClass) {
  if (s_double.intersectGroup) return s_double.intersectGroup(group, p0, p1, t, polyClass);
  return __real__Z27MapObjGroupIntersectSegmentP12CMapObjGroupRKN8NQuorrel8C3VectorES4_Pfj(group, p0, p1, t, polyClass);
}

bool __real__Z18MapObjQueryBatchesP7CMapObjP10CMapObjDefRKN8NQuorrel6CAaBoxEjPh(CMapObj* mapObj, CMapObjDef* def,
                                                                                const CAaBox& localBox, uint32_t flags,
                                                                                uint8_t* overflow);
bool __wrap__Z18MapObjQueryBatchesP7CMapObjP10CMapObjDefRKN8NQuorrel6CAaBoxEjPh(CMapObj* mapObj, CMapObjDef* def,
                                                                                const CAaBox& localBox, uint32_t flags,
                                                                                uint8_t* overflow) {
  if (s_double.queryBatches) return s_double.queryBatches(mapObj, def, localBox, flags, overflow);
  return __real__Z18MapObjQueryBatchesP7CMapObjP10CMapObjDefRKN8NQuorrel6CAaBoxEjPh(mapObj, def, localBox, flags,
                                                                                    overflow);
}

bool __real__Z22MapObjQueryHullBatchesP7CMapObjP10CMapObjDefRK15CWorldQueryHullj(CMapObj* mapObj, CMapObjDef* def,
                                                                                 const CWorldQueryHull& localHull,
                                                                                 uint32_t flags);
bool __wrap__Z22MapObjQueryHullBatchesP7CMapObjP10CMapObjDefRK15CWorldQueryHullj(CMapObj* mapObj, CMapObjDef* def,
                                                                                 const CWorldQueryHull& localHull,
                                                                                 uint32_t flags) {
  if (s_double.queryHullBatches) return s_double.queryHullBatches(mapObj, def, localHull, flags);
  return __real__Z22MapObjQueryHullBatchesP7CMapObjP10CMapObjDefRK15CWorldQueryHullj(mapObj, def, localHull, flags);
}

}  // extern "C"
