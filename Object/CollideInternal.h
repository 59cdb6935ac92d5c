// Inner parts of the collision code shared by its files.
#pragma once

#include "Collision.h"

// Refills a list from the provider; false (the list emptied) without one or when it failed.
bool CollideProviderQuery(const NQuorrel::CAaBox& box, uint32_t flags, COLLIDE_LIST list);
// The list's facets for rewriting in place (transport frames, negated liquid planes).
NQuorrel::CFacet* CollideMutableFacets(COLLIDE_LIST list);
