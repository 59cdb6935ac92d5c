// Collision of movers with the world. A mover is one convex solid: a square column
// of its collision radius and height whose lower part is an inverted four-sided
// pyramid with its apex at the feet. The world hands out triangular facets around a
// motion; an obstacle test sweeps the solid along a
// direction and tells how far it gets. Moves, falls and swims are built from
// repeated obstacle tests: a move request is consumed in sub-steps of walking
// (slide, step up, follow the ground), falling or swimming.
//
// Until the world's pools exist no facet does, and movers are placed where their
// plot puts them. Positions off the map and speeds above 60 units/s are refused (logged, the
// host's bogus-position hook called, the move ended), never fatal.
//
// Threads: main thread only. The facet lists are shared by every mover and refilled
// by each query; tests and the walkable checks read the list of the last query.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/C4Plane.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CFacet.h"

class CMovement;

// Contact and clipping band, parallel and zero tests, normalisation.
#define COLLIDE_EPSILON_CONTACT 0.0013888889f
#define COLLIDE_EPSILON 9.536743e-7f
#define COLLIDE_EPSILON_NORMAL 2.3841858e-7f
// Walkable slopes: normal z above cos 50 degrees for player-controlled movers, cos 80 for others.
#define COLLIDE_WALKABLE_PLAYER 0.64278764f
#define COLLIDE_WALKABLE_OTHER 0.17364818f
#define COLLIDE_TAN50 1.1917536f
#define COLLIDE_PYRAMID_FACTOR 1.849399f
// The shortest sweep of an obstacle test.
#define COLLIDE_MIN_PROBE 0.027777778f
// Faces of the solid: four pyramid faces, four sides, the top.
#define COLLIDE_SOLID_FACES 9
// Slots of a clip polygon.
#define COLLIDE_POLY_MAX 9

// Query flags of the world's facet query.
#define COLLIDE_QUERY_PLAYER 0x111u
#define COLLIDE_QUERY_OTHER 0x2111u
#define COLLIDE_QUERY_GHOST 0x8000u
#define COLLIDE_QUERY_LIQUID 0x10000u

// The facets come from the world's query (CWorld::QueryFacets) under the query flags;
// their owners are the GUIDs of the transports or objects they belong to, 0 for
// static geometry. Until the world's pools exist there are none, and a move is
// placed without collision.
// Frees the facet lists and the clip scratch storage (the movement globals' end).
void CollideShutdown();

// A facet list: facets with parallel owner GUIDs. An index equal to Count() is no facet.
enum COLLIDE_LIST : uint32_t {
  COLLIDE_LIST_SOLID = 0,
  COLLIDE_LIST_LIQUID = 1,  // liquid surfaces with negated planes: a ceiling for swimmers
};
uint32_t CollideFacetCount(COLLIDE_LIST list);
const NQuorrel::CFacet* CollideFacets(COLLIDE_LIST list);
uint64_t CollideFacetOwner(COLLIDE_LIST list, uint32_t index);
// Tests fill a list directly (replacing its contents), as a query would.
void CollideSetFacets(COLLIDE_LIST list, const NQuorrel::CFacet* facets, const uint64_t* owners, uint32_t count);

// A convex polygon being clipped: vertices with the id of the edge that made them.
struct CCollidePolygon {
  NQuorrel::C3Vector verts[COLLIDE_POLY_MAX];
  uint32_t edgeIds[COLLIDE_POLY_MAX];
  uint32_t numVerts = 0;
};

// The solid's face planes and the largest contact set of one obstacle test.
struct CCollideContacts {
  NQuorrel::C4Plane planes[COLLIDE_SOLID_FACES];
  uint32_t count = 0;
};

// Fills the world's facets around a move of distance over simMs in the unit direction
// (rotated to the world frame on a transport). False when the query failed or the
// position or speed was refused.
bool CollideQueryFacets(CMovement& m, float distance, uint32_t time, uint32_t simMs, NQuorrel::C3Vector& direction);
// Sweeps the solid along the unit direction through the list; the free distance
// (at most distance, at least 0). *hitIndex is the facet found last (Count() when none).
float CollideObstacleTest(const CMovement& m, COLLIDE_LIST list, const NQuorrel::C3Vector& direction, float distance,
                          uint32_t* hitIndex, CCollideContacts* contacts);
// Keeps the part of the polygon behind the plane (n.p + d <= 0, band 1/720); the
// greatest depth of an input vertex, 0 when the polygon was emptied.
float CollideClipPolygon(const NQuorrel::C4Plane& plane, CCollidePolygon& poly, uint32_t edgeId);
bool CollideClipPolygonByPlanes(const NQuorrel::C4Plane* planes, uint32_t count, CCollidePolygon& poly);
bool CollideSegmentPlane(const NQuorrel::C4Plane& plane, const NQuorrel::C3Vector& a, const NQuorrel::C3Vector& b,
                         NQuorrel::C3Vector* point);
// 0 when the solid-list facet is walkable for the mover and the point lies over it.
int32_t CollideWalkableNearApex(const CMovement& m, const NQuorrel::C3Vector& point, uint32_t facet);
// Whether the hit facet counts as walkable (clears stepping up on flat ground and ceilings).
bool CollideHitWalkable(CMovement& m, uint32_t facet);
// The mover's up vector from the ground facets under it.
void CollideGroundNormal(CMovement& m);
// False (logged, bogus-position hook) for a point off the map.
bool CollideCheckMapBounds(const CMovement& m, const NQuorrel::C3Vector& point);
// Whether a player-controlled mover's walkable threshold applies.
float CollideWalkableThreshold(const CMovement& m);

// The move of elapsed ms from startTime along vector v (the plotted target minus the
// position), through walking, falling and swimming sub-steps.
void CollideMoveRequest(CMovement& m, uint32_t startTime, uint32_t elapsed, const NQuorrel::C3Vector& v);
uint32_t CollideMoveStep(CMovement& m, uint32_t time, uint32_t ms, float distance, const float direction[2]);
bool CollideStepUp(CMovement& m, const float direction[2]);
uint32_t CollideFall(CMovement& m, uint32_t time, uint32_t ms, float distance, const float direction[2]);
uint32_t CollideTryFall(CMovement& m, uint32_t time, uint32_t ms, float drop, bool bookkeeping);
float CollideFallStep(CMovement& m, NQuorrel::C3Vector& vector, float push[2], uint64_t* groundGuid);
uint32_t CollideSwim(CMovement& m, uint32_t time, uint32_t ms, float distance, NQuorrel::C3Vector& direction);
