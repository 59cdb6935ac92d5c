/*
 * Routes the camera's segment, volume and liquid queries and its clock through a table that a test
 * can fill. Each wrapper picks between the table's function and the __real_ one afresh on every
 * call, so the two can be mixed entry by entry. The setter swaps the table as a whole, and nothing
 * else writes it.
 */
#include "CameraWorldDouble.h"

namespace {

CAMERAWORLDDOUBLE s_double = {};

}  // namespace

// An entry left null in the new table goes back to the real query even if the previous table had
// set it.
void CameraWorldDoubleSet(const CAMERAWORLDDOUBLE* world) { s_double = world ? *world : CAMERAWORLDDOUBLE{}; }

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

// These declarations need C linkage: otherwise the compiler would mangle the already mangled names
// again and the linker would not find them.
bool __real__Z27CameraWorldIntersectSegmentRKN8NQuorrel8C3VectorES2_Pfj(const NQuorrel::C3Vector& start,
                                                                        const NQuorrel::C3Vector& end, float* t,
                                                                        uint32_t flags);
bool __real__Z28CameraWorldQueryVolumeFacetsRK15CWorldQueryHullP17CWorldFacetResultj(const CWorldQueryHull& hull,
                                                                                     CWorldFacetResult* result,
                                                                                     uint32_t flags);
uint32_t __real__Z24CameraWorldLiquidAtPointRKN8NQuorrel8C3VectorE(const NQuorrel::C3Vector& point);
uint32_t __real__Z14CameraWorldNowv();

// S2_ in the name repeats the type of start for end, and Pfj stands for the float pointer and the
// unsigned flags. The table's function gets the same t pointer as the real one would, so writing
// the hit through it is its own task.
bool __wrap__Z27CameraWorldIntersectSegmentRKN8NQuorrel8C3VectorES2_Pfj(const NQuorrel::C3Vector& start,
                                                                        const NQuorrel::C3Vector& end, float* t,
                                                                        uint32_t flags) {
  return s_double.intersectSegment
             ? s_double.intersectSegment(start, end, t, flags)
             : __real__Z27CameraWorldIntersectSegmentRKN8NQuorrel8C3VectorES2_Pfj(start, end, t, flags);
}

bool __wrap__Z28CameraWorldQueryVolumeFacetsRK15CWorldQueryHullP17CWorldFacetResultj(const CWorldQueryHull& hull,
                                                                                     CWorldFacetResult* result,
                                                                                     uint32_t flags) {
  return s_double.queryVolumeFacets
             ? s_double.queryVolumeFacets(hull, result, flags)
             : __real__Z28CameraWorldQueryVolumeFacetsRK15CWorldQueryHullP17CWorldFacetResultj(hull, result, flags);
}

uint32_t __wrap__Z24CameraWorldLiquidAtPointRKN8NQuorrel8C3VectorE(const NQuorrel::C3Vector& point) {
  return s_double.liquidAtPoint ? s_double.liquidAtPoint(point)
                                : __real__Z24CameraWorldLiquidAtPointRKN8NQuorrel8C3VectorE(point);
}

// The entry is asked anew each time, so a test can move the clock by changing what its function
// returns, without setting the table again.
uint32_t __wrap__Z14CameraWorldNowv() { return s_double.now ? s_double.now() : __real__Z14CameraWorldNowv(); }

}  // extern "C"
