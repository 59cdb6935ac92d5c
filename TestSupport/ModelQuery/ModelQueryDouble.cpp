/*
 * Sends ModelIntersectCollision to a test's function when one is set and to the model library
 * otherwise, using the linker's wrap option.
 */
#include "ModelQueryDouble.h"

namespace {
MODELQUERYDOUBLE s_double = {};
}  // namespace

void ModelQueryDoubleSet(const MODELQUERYDOUBLE* queries) { s_double = queries ? *queries : MODELQUERYDOUBLE{}; }

// The linker's name of ModelIntersectCollision (see CMakeLists.txt); __real_ is the
// model library's own.
extern "C" {

bool __real__Z23ModelIntersectCollisionP8HMODEL__RKN8NQuorrel9C44MatrixERKNS1_8C3VectorES7_Pf(
    HMODEL model, const NQuorrel::C44Matrix& world, const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1,
    float* t);

bool __wrap__Z23ModelIntersectCollisionP8HMODEL__RKN8NQuorrel9C44MatrixERKNS1_8C3VectorES7_Pf(
    HMODEL model, const NQuorrel::C44Matrix& world, const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1,
    float* t) {
  // The entry is read at each call, so a test can switch it between queries. The test's function
  // gets the same t pointer and must fill it itself on a hit.
  if (s_double.intersectCollision) return s_double.intersectCollision(model, world, p0, p1, t);
  return __real__Z23ModelIntersectCollisionP8HMODEL__RKN8NQuorrel9C44MatrixERKNS1_8C3VectorES7_Pf(model, world, p0, p1,
                                                                                                  t);
}

}  // extern "C"
