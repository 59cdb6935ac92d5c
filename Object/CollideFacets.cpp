// The facet query and the two process-wide facet lists every collision test reads.
#include <cstring>

#include "BTPLArray.h"
#include "CollideInternal.h"

using NQuorrel::CFacet;

namespace {

// Two parallel arrays: entry i of owners belongs to entry i of facets. CollideSetFacets gives both
// the same count, so a hit index from an obstacle test serves for either.
struct CCollideFacetList {
  TSGrowableArray<CFacet> facets;
  TSGrowableArray<uint64_t> owners;
};

CCollideFacetList s_lists[2];

}  // namespace

bool CollideProviderQuery(const NQuorrel::CAaBox& box, uint32_t flags, COLLIDE_LIST list) {
  const CFacet* facets = nullptr;
  const uint64_t* owners = nullptr;
  uint32_t count = 0;
  if (!CollideWorldQueryFacets(box, flags, &facets, &owners, &count)) {
    // A failed query empties the list, so that no later test runs against the facets of an earlier
    // box.
    CollideSetFacets(list, nullptr, nullptr, 0);
    return false;
  }
  CollideSetFacets(list, facets, owners, count);
  return true;
}

void CollideShutdown() {
  for (CCollideFacetList& l : s_lists) {
    l.facets.Clear();
    l.owners.Clear();
  }
}

uint32_t CollideFacetCount(COLLIDE_LIST list) { return s_lists[list].facets.Count(); }

const CFacet* CollideFacets(COLLIDE_LIST list) { return s_lists[list].facets.Ptr(); }

CFacet* CollideMutableFacets(COLLIDE_LIST list) { return s_lists[list].facets.Ptr(); }

uint64_t CollideFacetOwner(COLLIDE_LIST list, uint32_t index) {
  const CCollideFacetList& l = s_lists[list];
  // The index equal to the count, which the obstacle tests give for no hit, yields 0, the same as
  // a facet without an owner.
  return index < l.owners.Count() ? l.owners[index] : 0;
}

void CollideSetFacets(COLLIDE_LIST list, const CFacet* facets, const uint64_t* owners, uint32_t count) {
  CCollideFacetList& l = s_lists[list];
  l.facets.SetCount(count);
  l.owners.SetCount(count);
  // Leaves before the copies, since CollideProviderQuery passes null arrays along with a count of
  // 0.
  if (!count) return;
  std::memcpy(l.facets.Ptr(), facets, count * sizeof(CFacet));
  if (owners) {
    std::memcpy(l.owners.Ptr(), owners, count * sizeof(uint64_t));
  } else {
    std::memset(l.owners.Ptr(), 0, count * sizeof(uint64_t));
  }
}
