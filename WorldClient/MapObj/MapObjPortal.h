// The portal walk of a map object: which of its groups the camera sees, found by
// projecting each portal to the screen, narrowing the scene's frustum and screen
// rectangle to it and entering the group behind. The walk members are CMapObj's
// (MapObj.h); this header holds the screen-extent record they share and the clipper.
//
// Portals come from file data: a portal of more than 12 vertices, of fewer than three,
// or indexed at 2,048 or more is never crossed. Main thread only (static state).
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

// Extents are kept in one table for every map object, indexed by portal.
constexpr uint32_t MAPOBJ_PORTAL_EXT_COUNT = 2048;
constexpr uint32_t MAPOBJ_PORTAL_MAX_VERTICES = 12;
// A group is entered at depth d only while d <= this (the start is depth 0).
constexpr uint32_t MAPOBJ_PORTAL_MAX_DEPTH = 10;
constexpr uint32_t MAPOBJ_PORTAL_CLIP_POINTS = 16;

// SPortalExt::flags: the portal lies wholly outside the view.
#define PORTALEXT_CLIPPED 0x1u

// The screen extent of one portal in normalised device coordinates, valid only in the
// walk whose stamp it carries.
struct SPortalExt {
  uint16_t flags = 0;
  float minY = 0.0f;
  float minX = 0.0f;
  float maxY = 0.0f;
  float maxX = 0.0f;
  uint32_t computedStamp = 0;
  uint32_t listedStamp = 0;
};

// Clips a polygon of (x, y, w) clip-space points (w in z) against the scene's four side
// planes. outPoints receives a pointer to a static buffer valid until the next call.
// False when nothing is left; a result past MAPOBJ_PORTAL_CLIP_POINTS points (only a
// non-convex input makes one) keeps the first of them.
bool ClipPortalPolygon(const NQuorrel::C3Vector* points, uint32_t count, const NQuorrel::C3Vector** outPoints,
                       uint32_t* outCount);
// The stamp of the latest portal walk: the far terrain's blocks use it as their age.
uint32_t MapObjCullStamp();
