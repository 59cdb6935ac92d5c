// Geometric questions about placed model instances: inside the view frustum, and
// where a segment (a mouse ray, a line of sight) meets their bounding sphere, their
// triangles or their hit-test shapes. Segments and world matrices are in the render
// pass's eye-relative space; a distance is measured along the segment from p0.
// Every test answers false (and leaves its outputs) while the model loads.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/C4Plane.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::C4Plane;

// The one set of six culling planes; a point is outside a plane when
// Dot(normal, p) + distance is positive.
void ModelCullPlanesFromView();
void ModelGetCullPlanes(C4Plane planes[6]);
void ModelSetCullPlanes(const C4Plane planes[6]);

// The current bounding sphere under world (radius times scale) against the planes;
// with children, an outside instance whose attached child is inside counts as in.
bool ModelIsInFrustum(HMODEL model, const C44Matrix* world, float scale, bool children);
// The same at pos, turned by angle about axis (a zero axis turns nothing).
bool ModelIsInFrustumAt(HMODEL model, const C3Vector* pos, float angle, const C3Vector* axis, float scale,
                        bool children);

// The segment's closest point to the current bounding sphere (radius times scale)
// lies within it; a point exactly on the sphere hits.
bool ModelIntersectBoundsSphere(HMODEL model, float scale, const C3Vector& p0, const C3Vector& p1, bool children,
                                float* dist);
// Against the shown triangles of the instance as placed this frame (geosets marked
// unselectable and fully transparent ones left out); +infinity on a miss.
bool ModelIntersectSegment(HMODEL model, float scale, const C3Vector& p0, const C3Vector& p1, bool children,
                           float* dist);
// The triangle test behind a bounding-sphere test of the instance alone.
bool ModelIntersectSegmentBounded(HMODEL model, float scale, const C3Vector& p0, const C3Vector& p1, uint32_t unused,
                                  float* dist, bool children);

bool ModelHasHitTestShapes(HMODEL model);
// Against the boxes, cylinders and spheres of the file's hit-test shapes (planes
// are displayed, not tested); children without shapes are tried by triangles.
bool ModelIntersectHitTest(HMODEL model, float scale, const C3Vector& p0, const C3Vector& p1, bool children,
                           float* dist);

// Mode bits: 0x1 the bounding sphere (a miss ends the query), 0x2 the hit-test
// shapes (a miss ends the query unless 0x10), 0x4 the triangles (0x8: keep the
// nearer of their hit and the distance found before). 0 miss, 1 sphere, 2 shape,
// 3 triangle; centreDistSq: the sphere centre's squared distance from the segment.
enum : uint32_t {
  MODELQUERY_SPHERE = 0x1,
  MODELQUERY_HITTEST = 0x2,
  MODELQUERY_TRIANGLES = 0x4,
  MODELQUERY_NEAREST = 0x8,
  MODELQUERY_PAST_HITTEST = 0x10,
};
uint32_t ModelSegmentQuery(HMODEL model, float scale, const C3Vector& p0, const C3Vector& p1, uint32_t mode,
                           float* dist, float* centreDistSq, bool children);
