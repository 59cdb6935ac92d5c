// The face queries of map-object groups and their map-object entries (declared on
// CMapObjGroup and CMapObj): the face masks, the query lists' limits and the entries
// the world's queries reach through WORLDQUERYMAPOBJHOOKS.
//
// A query looks at each face once however many leaves list it (the face's MOPY flags
// carry the mark 0x80 while it is listed), at most MAPOBJ_QUERY_MAX_FACES faces; past
// that the query's overflow bit reaches the batch list's overflow word. Main thread
// only; queries must not nest.
#pragma once

#include <cstdint>

struct WORLDQUERYMAPOBJHOOKS;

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

// The map objects' segment, group segment, box and hull queries as the world's
// queries reach them (WorldQueryMapObjHooks() unless a test installs its own).
const WORLDQUERYMAPOBJHOOKS& MapObjGroupQueryHooks();
