/*
 * Stands between the world's queries and the map object tests, using the linker's symbol wrapping.
 * A call to one of the four wrapped functions arrives at its __wrap_ version, which looks at a
 * single table shared by the whole process: a set entry answers the call, and a null one passes
 * the same arguments on to the __real_ function. Tests change the table through the setter,
 * usually starting from the table that misses everything and replacing the entries they care
 * about.
 */
#include "MapObjQueryDouble.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;

namespace {

// Zeroed, so the real functions answer until a test sets a table.
MAPOBJQUERYDOUBLE s_double = {};

}  // namespace

// The table is held by value, so the caller's may be a local variable. It stays in force until the
// next call, so a test that sets it should pass null when done, or later tests in the same process
// inherit its answers.
void MapObjQueryDoubleSet(const MAPOBJQUERYDOUBLE* calls) { s_double = calls ? *calls : MAPOBJQUERYDOUBLE{}; }

// Each lambda captures nothing, which is what lets it convert to a plain function pointer; state
// that a replacement entry needs has to live outside it.
MAPOBJQUERYDOUBLE MapObjQueryDoubleMissAll() {
  MAPOBJQUERYDOUBLE calls;
  calls.intersectSegment = [](CMapObj*, const C44Matrix*, CMapBaseObj*, const C3Vector&, const C3Vector&, uint32_t,
                              uint32_t, float*, CMapObjSegmentHit*, bool) { return false; };
  calls.intersectGroup = [](CMapObjGroup*, const C3Vector&, const C3Vector&, float*, uint32_t) { return false; };
  calls.queryBatches = [](CMapObj*, const C44Matrix*, CMapBaseObj*, const CAaBox&, uint32_t, uint8_t*) {
    return false;
  };
  calls.queryHullBatches = [](CMapObj*, const C44Matrix*, CMapBaseObj*, const CWorldQueryHull&, uint32_t) {
    return false;
  };
  return calls;
}

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// map objects' own.
extern "C" {

// The symbol spells out the parameter types: 22 is the length of the function's name, and the
// ending b is the final bool. A change to the real signature therefore changes the symbol, and the
// name here, in the wrapper and in the linker's options must follow, or calls are no longer
// diverted.
bool __real__Z22MapObjIntersectSegmentP7CMapObjPKN8NQuorrel9C44MatrixEP11CMapBaseObjRKNS1_8C3VectorES9_jjPfP17CMapObjSegmentHitb(
    CMapObj* mapObj, const C44Matrix* xform, CMapBaseObj* owner, const C3Vector& p0, const C3Vector& p1, uint32_t flags,
    uint32_t groupFilter, float* t, CMapObjSegmentHit* hit, bool recordTriangle);
bool __wrap__Z22MapObjIntersectSegmentP7CMapObjPKN8NQuorrel9C44MatrixEP11CMapBaseObjRKNS1_8C3VectorES9_jjPfP17CMapObjSegmentHitb(
    CMapObj* mapObj, const C44Matrix* xform, CMapBaseObj* owner, const C3Vector& p0, const C3Vector& p1, uint32_t flags,
    uint32_t groupFilter, float* t, CMapObjSegmentHit* hit, bool recordTriangle) {
  // The entry takes over the whole call, including what is written to t and hit; the real test
  // does not run as well.
  if (s_double.intersectSegment)
    return s_double.intersectSegment(mapObj, xform, owner, p0, p1, flags, groupFilter, t, hit, recordTriangle);
  return __real__Z22MapObjIntersectSegmentP7CMapObjPKN8NQuorrel9C44MatrixEP11CMapBaseObjRKNS1_8C3VectorES9_jjPfP17CMapObjSegmentHitb(
      mapObj, xform, owner, p0, p1, flags, groupFilter, t, hit, recordTriangle);
}

bool __real__Z27MapObjGroupIntersectSegmentP12CMapObjGroupRKN8NQuorrel8C3VectorES4_Pfj(CMapObjGroup* group,
                                                                                       const C3Vector& p0,
                                                                                       const C3Vector& p1, float* t,
                                                                                       uint32_t polyClass);
bool __wrap__Z27MapObjGroupIntersectSegmentP12CMapObjGroupRKN8NQuorrel8C3VectorES4_Pfj(CMapObjGroup* group,
                                                                                       const C3Vector& p0,
                                                                                       const C3Vector& p1, float* t,
                                                                                       uint32_t polyClass) {
  // Group tests have an entry of their own, so a test can replace them and still let the
  // whole-object segment test run for real.
  if (s_double.intersectGroup) return s_double.intersectGroup(group, p0, p1, t, polyClass);
  return __real__Z27MapObjGroupIntersectSegmentP12CMapObjGroupRKN8NQuorrel8C3VectorES4_Pfj(group, p0, p1, t, polyClass);
}

bool __real__Z18MapObjQueryBatchesP7CMapObjPKN8NQuorrel9C44MatrixEP11CMapBaseObjRKNS1_6CAaBoxEjPh(
    CMapObj* mapObj, const C44Matrix* xform, CMapBaseObj* owner, const CAaBox& localBox, uint32_t flags,
    uint8_t* overflow);
bool __wrap__Z18MapObjQueryBatchesP7CMapObjPKN8NQuorrel9C44MatrixEP11CMapBaseObjRKNS1_6CAaBoxEjPh(
    CMapObj* mapObj, const C44Matrix* xform, CMapBaseObj* owner, const CAaBox& localBox, uint32_t flags,
    uint8_t* overflow) {
  // With an entry set, overflow is passed along untouched, and only the entry can write to it.
  if (s_double.queryBatches) return s_double.queryBatches(mapObj, xform, owner, localBox, flags, overflow);
  return __real__Z18MapObjQueryBatchesP7CMapObjPKN8NQuorrel9C44MatrixEP11CMapBaseObjRKNS1_6CAaBoxEjPh(
      mapObj, xform, owner, localBox, flags, overflow);
}

bool __real__Z22MapObjQueryHullBatchesP7CMapObjPKN8NQuorrel9C44MatrixEP11CMapBaseObjRK15CWorldQueryHullj(
    CMapObj* mapObj, const C44Matrix* xform, CMapBaseObj* owner, const CWorldQueryHull& localHull, uint32_t flags);
bool __wrap__Z22MapObjQueryHullBatchesP7CMapObjPKN8NQuorrel9C44MatrixEP11CMapBaseObjRK15CWorldQueryHullj(
    CMapObj* mapObj, const C44Matrix* xform, CMapBaseObj* owner, const CWorldQueryHull& localHull, uint32_t flags) {
  if (s_double.queryHullBatches) return s_double.queryHullBatches(mapObj, xform, owner, localHull, flags);
  return __real__Z22MapObjQueryHullBatchesP7CMapObjPKN8NQuorrel9C44MatrixEP11CMapBaseObjRK15CWorldQueryHullj(
      mapObj, xform, owner, localHull, flags);
}

}  // extern "C"
