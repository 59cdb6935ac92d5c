// Inner parts of the collision code shared by its files.
#pragma once

#include "Collision.h"

// The world's side (CollideWorld.cpp, a file of its own so that a test without a
// world stands in for it at link time: TestSupport/WorldFacets). Whether the world
// hands out facets (its pools exist); the facets meeting the box under the query
// flags into *facets and *owners (count entries each, valid until the next query),
// false when part of the box could not be examined or there is no world.
bool CollideWorldHasFacets();
bool CollideWorldQueryFacets(const NQuorrel::CAaBox& box, uint32_t flags, const NQuorrel::CFacet** facets,
                             const uint64_t** owners, uint32_t* count);
// Refills a list from the world's query; false (the list emptied) when it failed.
bool CollideProviderQuery(const NQuorrel::CAaBox& box, uint32_t flags, COLLIDE_LIST list);
// The list's facets for rewriting in place (transport frames, negated liquid planes).
NQuorrel::CFacet* CollideMutableFacets(COLLIDE_LIST list);

// The mover's solid: its nine points and its nine outward face planes.
struct CCollideSolid {
  NQuorrel::C3Vector points[9];
  NQuorrel::C4Plane faces[COLLIDE_SOLID_FACES];
};
// swimLiquid: the shortened solid a swimmer tests against the liquid surface.
void CollideBuildSolid(const CMovement& m, bool swimLiquid, CCollideSolid& solid);
// The side planes of a face (3 or 4 vertices) swept along move, facing out; the
// count, 0 when an edge runs along the motion.
uint32_t CollideSweptPrism(const NQuorrel::C3Vector* verts, uint32_t count, const NQuorrel::C3Vector& move,
                           NQuorrel::C4Plane* sides);
// Whether all three corners of a facet lie beyond one side of the box lo..hi.
bool CollideFacetOutside(const NQuorrel::CFacet& f, const NQuorrel::C3Vector& lo, const NQuorrel::C3Vector& hi);
// The slack for the clip's rounding in the tests that pass facets over unclipped: a
// little for values near zero and a share of the largest coordinate, many times what
// six cuts can move a corner.
#define COLLIDE_CLIP_SLACK_ABS (16.0f * COLLIDE_EPSILON)
#define COLLIDE_CLIP_SLACK_REL 1.0e-5f
// Whether clipping the facet's triangle by the planes in turn (CollideClipPolygonByPlanes)
// surely leaves nothing: for one of them no corner lies inside by the clip's band less
// the rounding of clipped corners. scale is the largest coordinate of the planes' points.
bool CollideClipSurelyEmpty(const NQuorrel::CFacet& facet, const NQuorrel::C4Plane* planes, uint32_t count,
                            float scale);
// A facet's triangle as a clip polygon.
void CollideFacetPolygon(const NQuorrel::CFacet& facet, CCollidePolygon& poly);

// Contact kinds among the planes of the last obstacle test.
bool CollideTopContact(const CCollideContacts& contacts);
bool CollidePyramidContact(const CCollideContacts& contacts);
// A hovering mover rises towards 1 unit above the ground, at most at the
// feather-fall speed.
void CollideHoverRise(CMovement& m, uint32_t ms);
// The vertical push that redirects a motion up a walkable slope.
NQuorrel::C3Vector CollidePushUpWalkable(const CMovement& m, const NQuorrel::C3Vector& normal,
                                         const NQuorrel::C3Vector& w, float amount);
// On a transport that no longer holds the mover it leaves it; true then.
bool CollideLeftTransport(CMovement& m);
