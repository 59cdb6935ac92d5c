/*
 * Routes the world pick's questions to a test's table through the linker's symbol wrapping. Every
 * wrapper first looks at s_set: while it is false the call goes on to the __real_ function with
 * its arguments unchanged. Once a table is set the real code is out of play for all of them, and
 * an entry left null gives a fixed negative answer instead of falling back. Both statics outlive a
 * test, so one that sets a table has to pass null before another counts on the real answers.
 */
#include "WorldPickDouble.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

WORLDPICKDOUBLE s_double = {};
// Kept apart from the table because an all-null table is a valid setting: with it nothing is
// visible and nothing is hit, whereas no table at all means the real answers.
bool s_set = false;

}  // namespace

void WorldPickDoubleSet(const WORLDPICKDOUBLE* answers) {
  // The whole table is replaced, so entries from an earlier call do not linger, and the caller's
  // struct may be a local that goes away afterwards.
  s_double = answers ? *answers : WORLDPICKDOUBLE{};
  s_set = answers != nullptr;
}

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

// These names carry the parameter types: 23 is the length of WorldPickRefreshFrustum and the final
// v an empty parameter list. Changing a parameter type of the wrapped function changes its symbol,
// and both names here must follow.
void __real__Z23WorldPickRefreshFrustumv();
bool __real__Z23WorldPickModelIsVisibleP8HMODEL__RKN8NQuorrel9C44MatrixEf(HMODEL model, const C44Matrix& world,
                                                                          float scale);
// S4_ in the name repeats the type of p0, so the two points share one type, const C3Vector&.
bool __real__Z29WorldPickModelIntersectBoundsP8HMODEL__fRKN8NQuorrel8C3VectorES4_Pf(HMODEL model, float scale,
                                                                                    const C3Vector& p0,
                                                                                    const C3Vector& p1,
                                                                                    float* distance);
bool __real__Z26WorldPickModelHasCollisionP8HMODEL__(HMODEL model);
bool __real__Z32WorldPickModelIntersectCollisionP8HMODEL__RKN8NQuorrel9C44MatrixERKNS1_8C3VectorES7_Pf(
    HMODEL model, const C44Matrix& world, const C3Vector& p0, const C3Vector& p1, float* distance);
bool __real__Z30WorldPickModelIntersectSegmentP8HMODEL__fRKN8NQuorrel8C3VectorES4_Pf(HMODEL model, float scale,
                                                                                     const C3Vector& p0,
                                                                                     const C3Vector& p1,
                                                                                     float* distance);
bool __real__Z30WorldPickWorldIntersectSegmentRKN8NQuorrel8C3VectorES2_Pfj(const C3Vector& start, const C3Vector& end,
                                                                           float* t, uint32_t flags);

void __wrap__Z23WorldPickRefreshFrustumv() {
  // Three outcomes: no table runs the real refresh, a table with the entry calls it, and a table
  // without it does nothing.
  if (!s_set)
    __real__Z23WorldPickRefreshFrustumv();
  else if (s_double.refreshFrustum)
    s_double.refreshFrustum();
}

bool __wrap__Z23WorldPickModelIsVisibleP8HMODEL__RKN8NQuorrel9C44MatrixEf(HMODEL model, const C44Matrix& world,
                                                                          float scale) {
  if (!s_set) return __real__Z23WorldPickModelIsVisibleP8HMODEL__RKN8NQuorrel9C44MatrixEf(model, world, scale);
  return s_double.modelIsVisible && s_double.modelIsVisible(model, world, scale);
}

bool __wrap__Z29WorldPickModelIntersectBoundsP8HMODEL__fRKN8NQuorrel8C3VectorES4_Pf(HMODEL model, float scale,
                                                                                    const C3Vector& p0,
                                                                                    const C3Vector& p1,
                                                                                    float* distance) {
  if (!s_set)
    return __real__Z29WorldPickModelIntersectBoundsP8HMODEL__fRKN8NQuorrel8C3VectorES4_Pf(model, scale, p0, p1,
                                                                                          distance);
  // The && stops at a null entry, so the answer is false and distance keeps whatever the caller
  // had in it.
  return s_double.modelIntersectBounds && s_double.modelIntersectBounds(model, scale, p0, p1, distance);
}

bool __wrap__Z26WorldPickModelHasCollisionP8HMODEL__(HMODEL model) {
  if (!s_set) return __real__Z26WorldPickModelHasCollisionP8HMODEL__(model);
  return s_double.modelHasCollision && s_double.modelHasCollision(model);
}

bool __wrap__Z32WorldPickModelIntersectCollisionP8HMODEL__RKN8NQuorrel9C44MatrixERKNS1_8C3VectorES7_Pf(
    HMODEL model, const C44Matrix& world, const C3Vector& p0, const C3Vector& p1, float* distance) {
  if (!s_set)
    return __real__Z32WorldPickModelIntersectCollisionP8HMODEL__RKN8NQuorrel9C44MatrixERKNS1_8C3VectorES7_Pf(
        model, world, p0, p1, distance);
  // Asked independently of modelHasCollision: a table may report a hit here while that entry is
  // null or says no.
  return s_double.modelIntersectCollision && s_double.modelIntersectCollision(model, world, p0, p1, distance);
}

bool __wrap__Z30WorldPickModelIntersectSegmentP8HMODEL__fRKN8NQuorrel8C3VectorES4_Pf(HMODEL model, float scale,
                                                                                     const C3Vector& p0,
                                                                                     const C3Vector& p1,
                                                                                     float* distance) {
  if (!s_set)
    return __real__Z30WorldPickModelIntersectSegmentP8HMODEL__fRKN8NQuorrel8C3VectorES4_Pf(model, scale, p0, p1,
                                                                                           distance);
  return s_double.modelIntersectSegment && s_double.modelIntersectSegment(model, scale, p0, p1, distance);
}

bool __wrap__Z30WorldPickWorldIntersectSegmentRKN8NQuorrel8C3VectorES2_Pfj(const C3Vector& start, const C3Vector& end,
                                                                           float* t, uint32_t flags) {
  if (!s_set) return __real__Z30WorldPickWorldIntersectSegmentRKN8NQuorrel8C3VectorES2_Pfj(start, end, t, flags);
  // The fake receives t as the caller's own pointer, so a value already stored there is visible to
  // it and is changed by nothing but the fake.
  return s_double.worldIntersectSegment && s_double.worldIntersectSegment(start, end, t, flags);
}

}  // extern "C"
