// A link-time double of the world's collision facets for tests without a world: a
// test linking WorldFacetsTestSupport has the movers' facet queries answered by the
// function it sets (the linker wraps CWorld::QueryFacets, and CWorld::HasPools
// answers true while one is set); with none set the world's own run.
#pragma once

#include <cstdint>

#include "Quorrel/CAaBox.h"
#include "Quorrel/CFacet.h"

// Fills *facets and *owners (count entries each; owners may be null: all 0), valid
// until the next call; false when part of the box could not be examined.
typedef bool (*WORLDFACETSQUERY)(const NQuorrel::CAaBox& box, uint32_t flags, const NQuorrel::CFacet** facets,
                                 const uint64_t** owners, uint32_t* count);
// Null hands the queries back to the world.
void WorldFacetsDoubleSet(WORLDFACETSQUERY query);
