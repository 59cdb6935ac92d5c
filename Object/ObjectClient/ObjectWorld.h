// The world as the client objects use it: their entities, the world-placed models of
// game objects and effects, the collision facets, the selection circle's drawing and
// the units' footprints and water ripples.
// ObjectWorld.cpp implements it on CWorld, the shadow blob and the device; until the
// world's pools exist (the object mirror alone) no entity or placement is made, no
// query is answered and nothing is drawn, so objects are mirrored and moved but not
// drawn. A test links a recording double in its place (TestSupport/ObjectWorld).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CFacet.h"

// The world's entity of an object (flags 0x1 game object, 0x2 dynamic object or game
// object; null when none is made), its removal and its placement.
void* ObjectWorldCreateEntity(uint64_t guid, void* user, HMODEL model, uint32_t flags);
void ObjectWorldRemoveEntity(void* entity);
void ObjectWorldSetEntityTransform(void* entity, const NQuorrel::C44Matrix& matrix, const NQuorrel::CAaBox& bounds);
// The entity's per-frame step: its lighting fades toward its place's.
void ObjectWorldUpdateEntity(void* entity);
// The collision facets meeting a box (valid until the next call; owners 0 for static
// geometry), false when part of the region could not be examined.
bool ObjectWorldQueryFacets(const NQuorrel::CAaBox& box, uint32_t flags, const NQuorrel::CFacet** facets,
                            const uint64_t** owners, uint32_t* count);

// A blob shadow in a colour (ARGB) on the ground facets of a box, lifted by an
// offset: the selection circle, drawn facing the camera with the selection render
// states.
void ObjectWorldRenderBlob(const NQuorrel::CAaBox& box, uint32_t color, float heightOffset);
// The selection circle's textures: a device texture whose pixels
// ObjectSelectionRampFill gives, the texture of a file (null for none), their
// release, and the render states drawing a circle with both.
void* ObjectWorldRampCreate(uint32_t width, uint32_t height);
void ObjectWorldRampDestroy(void* texture);
HTEXTURE ObjectWorldCircleCreate(const char* fileName);
void ObjectWorldCircleRelease(HTEXTURE texture);
void ObjectWorldSetCircleStates(HTEXTURE circle, void* ramp);

// A game object's or a world-placed effect's world object (a map-object or doodad
// placement) of a model file at a position and facing, with its sequences' names and
// its owner (null when none is made). Transports: it moved to a position and facing,
// whether all of it is loaded, which sequence it plays, the ship sequences' follow-up
// installed on its models (TransportNextSequence), whether it holds a point of its
// own coordinates. Its release.
void* ObjectWorldAddObject(const char* modelName, const NQuorrel::C3Vector& position, float facing,
                           const char* const* sequenceNames, uint32_t sequenceCount, uint64_t owner);
void ObjectWorldMoveObject(void* object, const NQuorrel::C3Vector& position, float facing);
bool ObjectWorldIsObjectLoaded(void* object);
void ObjectWorldSetObjectSequence(void* object, uint32_t sequence);
void ObjectWorldHookTransportSequences(void* object);
bool ObjectWorldIsPointInObject(void* object, const NQuorrel::C3Vector& point);
void ObjectWorldReleaseObject(void* object);

// A unit's footprint decal while the world's footprints are on (texture, width and
// length, position, facing, mirrored, terrain type, the active player's; a negative
// texture is none), and a ripple on the water surface.
void ObjectWorldAddFootprint(int32_t texture, const float size[2], const NQuorrel::C3Vector& position, float facing,
                             bool mirrored, int32_t terrainType, bool activePlayer);
void ObjectWorldAddRipple(const NQuorrel::C3Vector& position, float direction, float size, float alpha, float fade,
                          float growth, float lifetime, bool directional, bool activePlayer);
