// The face queries of map-object groups and their map-object entries (declared on
// CMapObjGroup and CMapObj): the face masks, the query lists' limits and the entries
// the world's queries call.
//
// A query looks at each face once however many leaves list it (the face's MOPY flags
// carry the mark 0x80 while it is listed), at most MAPOBJ_QUERY_MAX_FACES faces; past
// that the query's overflow bit reaches the batch list's overflow word. Main thread
// only; queries must not nest.
#pragma once

#include <cstdint>

namespace NQuorrel {
class C3Vector;
class C44Matrix;
class CAaBox;
}  // namespace NQuorrel
class CMapObj;
class CMapBaseObj;
class CMapObjGroup;
struct CMapObjSegmentHit;
struct CWorldQueryHull;

constexpr uint32_t MAPOBJ_QUERY_MAX_FACES = 8192;
// A face's mark while the current query lists it; always part of a mask.
constexpr uint32_t MAPOBJ_FACE_TESTED = 0x80;
// Face flags that the world query flags leave out.
constexpr uint32_t MAPOBJ_FACE_NO_COLLISION = 0x4;  // CWorld::WQF_mapObjCollision
constexpr uint32_t MAPOBJ_FACE_NO_GEOMETRY = 0x8;   // CWorld::WQF_mapObjGeometry
constexpr uint32_t MAPOBJ_FACE_NO_CAMERA = 0x2;     // CWorld::WQF_mapObjCamera
constexpr uint32_t MAPOBJ_FACE_NO_WALKABLE = 0x40;  // CWorld::WQF_walkable, picking entry only

// The face mask of world query flags; withWalkable for the picking entry.
uint32_t MapObjQueryMask(uint32_t flags, bool withWalkable);

// The map objects' tests as the world's queries call them, in the map object's space.
// The nearest hit below *t of the groups whose flags meet groupFilter (0: all) on
// polygons of the classes flags select; lowers *t. With recordTriangle the hit
// triangle is the first batch of the query batch list.
bool MapObjIntersectSegment(CMapObj* mapObj, const NQuorrel::C44Matrix* xform, CMapBaseObj* owner,
                            const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1, uint32_t flags,
                            uint32_t groupFilter, float* t, CMapObjSegmentHit* hit, bool recordTriangle);
// One group's polygons of polyClass only.
bool MapObjGroupIntersectSegment(CMapObjGroup* group, const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1,
                                 float* t, uint32_t polyClass);
// Batches of the groups' triangles inside the local box or hull; true when any. The box
// query ors the list's overflow bit into *overflow when given.
bool MapObjQueryBatches(CMapObj* mapObj, const NQuorrel::C44Matrix* xform, CMapBaseObj* owner,
                        const NQuorrel::CAaBox& localBox, uint32_t flags, uint8_t* overflow);
bool MapObjQueryHullBatches(CMapObj* mapObj, const NQuorrel::C44Matrix* xform, CMapBaseObj* owner,
                            const CWorldQueryHull& localHull, uint32_t flags);
