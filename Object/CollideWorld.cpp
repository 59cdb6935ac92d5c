// The world's side of the movers' collision: whether it hands out facets, and its
// facet query.
#include "CollideInternal.h"
#include "World.h"
#include "WorldQuery.h"

namespace {
// The facets of one query, kept until the next.
CWorldFacetResult s_result;
}  // namespace

bool CollideWorldHasFacets() { return CWorld::HasPools(); }

bool CollideWorldQueryFacets(const NQuorrel::CAaBox& box, uint32_t flags, const NQuorrel::CFacet** facets,
                             const uint64_t** owners, uint32_t* count) {
  if (!CWorld::HasPools()) {
    *facets = nullptr;
    *owners = nullptr;
    *count = 0;
    return false;
  }
  const bool ok = CWorld::QueryFacets(&box, &s_result, flags, nullptr);
  *facets = s_result.facets.Ptr();
  *owners = s_result.owners.Ptr();
  *count = s_result.facets.Count();
  return ok;
}
