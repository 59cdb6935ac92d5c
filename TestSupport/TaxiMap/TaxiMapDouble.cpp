/*
 * Answers the taxi map calls from a test's table once one is set, and passes them to the program's
 * own functions otherwise. The wrappers first ask whether a table is set at all, then whether it
 * has their entry, so a null entry gives a fixed empty answer and does not reach the real routes.
 */
#include "TaxiMapDouble.h"

namespace {

TAXIMAPDOUBLE s_double = {};
// Kept apart from the table because a set table of null entries is valid and differs from no
// table: it means no routes.
bool s_set = false;

}  // namespace

// A table with pathCost alone gives costs, while TaxiMapPathExists answers 0.
void TaxiMapDoubleSet(const TAXIMAPDOUBLE* route) {
  s_double = route ? *route : TAXIMAPDOUBLE{};
  s_set = route != nullptr;
}

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

int32_t __real__Z12TaxiMapSetupimmP8TAXIRECT(int32_t node, uint64_t firstMask, uint64_t secondMask, TAXIRECT* rect);
int32_t __real__Z19TaxiMapGetNodeStatei(int32_t node);
uint32_t __real__Z18TaxiMapGetPathCostii(int32_t from, int32_t to);
int32_t __real__Z17TaxiMapPathExistsii(int32_t from, int32_t to);
HTEXTURE __real__Z17TaxiMapGetTexturev();
HMODEL __real__Z23TaxiMapCreateRouteModelff(float width, float height);

int32_t __wrap__Z12TaxiMapSetupimmP8TAXIRECT(int32_t node, uint64_t firstMask, uint64_t secondMask, TAXIRECT* rect) {
  if (!s_set) return __real__Z12TaxiMapSetupimmP8TAXIRECT(node, firstMask, secondMask, rect);
  // Without an entry, 0 is returned and rect is left as the caller had it.
  return s_double.setup ? s_double.setup(node, firstMask, secondMask, rect) : 0;
}

int32_t __wrap__Z19TaxiMapGetNodeStatei(int32_t node) {
  if (!s_set) return __real__Z19TaxiMapGetNodeStatei(node);
  return s_double.nodeState ? s_double.nodeState(node) : int32_t(TAXI_NODE_NONE);
}

uint32_t __wrap__Z18TaxiMapGetPathCostii(int32_t from, int32_t to) {
  if (!s_set) return __real__Z18TaxiMapGetPathCostii(from, to);
  return s_double.pathCost ? s_double.pathCost(from, to) : 0u;
}

int32_t __wrap__Z17TaxiMapPathExistsii(int32_t from, int32_t to) {
  if (!s_set) return __real__Z17TaxiMapPathExistsii(from, to);
  return s_double.pathExists ? s_double.pathExists(from, to) : 0;
}

HTEXTURE __wrap__Z17TaxiMapGetTexturev() {
  if (!s_set) return __real__Z17TaxiMapGetTexturev();
  return s_double.texture ? s_double.texture() : nullptr;
}

HMODEL __wrap__Z23TaxiMapCreateRouteModelff(float width, float height) {
  if (!s_set) return __real__Z23TaxiMapCreateRouteModelff(width, height);
  return s_double.routeModel ? s_double.routeModel(width, height) : nullptr;
}

}  // extern "C"
