#include "WorldFacetsDouble.h"

#include "WorldQuery.h"

namespace {
WORLDFACETSQUERY s_query = nullptr;
}  // namespace

void WorldFacetsDoubleSet(WORLDFACETSQUERY query) { s_query = query; }

// The linker's names of CWorld::HasPools and CWorld::QueryFacets (see CMakeLists.txt).
extern "C" {

bool __real__ZN6CWorld8HasPoolsEv();
bool __real__ZN6CWorld11QueryFacetsEPKN7NQuorrel6CAaBoxEP17CWorldFacetResultjPi(const NQuorrel::CAaBox* box,
                                                                                CWorldFacetResult* result,
                                                                                uint32_t flags, int32_t* status);

bool __wrap__ZN6CWorld8HasPoolsEv() { return s_query || __real__ZN6CWorld8HasPoolsEv(); }

bool __wrap__ZN6CWorld11QueryFacetsEPKN7NQuorrel6CAaBoxEP17CWorldFacetResultjPi(const NQuorrel::CAaBox* box,
                                                                                CWorldFacetResult* result,
                                                                                uint32_t flags, int32_t* status) {
  if (!s_query)
    return __real__ZN6CWorld11QueryFacetsEPKN7NQuorrel6CAaBoxEP17CWorldFacetResultjPi(box, result, flags, status);
  const NQuorrel::CFacet* facets = nullptr;
  const uint64_t* owners = nullptr;
  uint32_t count = 0;
  const bool ok = s_query(*box, flags, &facets, &owners, &count);
  result->facets.SetCount(count);
  result->owners.SetCount(count);
  for (uint32_t i = 0; i < count; ++i) {
    result->facets[i] = facets[i];
    result->owners[i] = owners ? owners[i] : 0;
  }
  return ok;
}

}  // extern "C"
