/*
 * Answers the collision's two facet questions from one stored function pointer, so both change
 * together when a test sets or clears it.
 */
#include "WorldFacetsDouble.h"

namespace {
WORLDFACETSQUERY s_query = nullptr;
}  // namespace

void WorldFacetsDoubleSet(WORLDFACETSQUERY query) { s_query = query; }

// The linker's names of CollideWorldHasFacets and CollideWorldQueryFacets (see
// CMakeLists.txt).
extern "C" {

// True once a query is set, even one that finds no facets.
bool __wrap__Z21CollideWorldHasFacetsv() { return s_query != nullptr; }

bool __wrap__Z23CollideWorldQueryFacetsRKN8NQuorrel6CAaBoxEjPPKNS_6CFacetEPPKmPj(const NQuorrel::CAaBox& box,
                                                                                 uint32_t flags,
                                                                                 const NQuorrel::CFacet** facets,
                                                                                 const uint64_t** owners,
                                                                                 uint32_t* count) {
  *facets = nullptr;
  *owners = nullptr;
  *count = 0;
  // The outputs are cleared first, so a query that returns early leaves null arrays and a zero
  // count.
  return s_query && s_query(box, flags, facets, owners, count);
}

}  // extern "C"
