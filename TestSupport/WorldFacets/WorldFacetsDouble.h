// A link-time double of the world's side of the movers' collision for tests without a
// world: a test linking WorldFacetsTestSupport has the movers' facet queries answered
// by the function it sets (the linker wraps the collision's CollideWorldHasFacets and
// CollideWorldQueryFacets); with none set the world hands out no facets, as one
// without pools.
#pragma once

#include <cstdint>

#include "Quorrel/CAaBox.h"
#include "Quorrel/CFacet.h"

// Fills *facets and *owners (count entries each; null owners are all 0), valid
// until the next call; false when part of the box could not be examined.
typedef bool (*WORLDFACETSQUERY)(const NQuorrel::CAaBox& box, uint32_t flags, const NQuorrel::CFacet** facets,
                                 const uint64_t** owners, uint32_t* count);
// Null sets none.
void WorldFacetsDoubleSet(WORLDFACETSQUERY query);
