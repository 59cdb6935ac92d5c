// Convex culling volumes of the world scene: CWFrustum (six inward planes and the eight
// corners they come from), the scene's stack of 32 frusta whose top is the current one
// (the camera frustum narrowed to a screen rectangle, then to each portal passed), the
// pool of heap frusta that visible map-object groups keep, and the query helpers that
// clip a polygon to a box through a unit-cube matrix. Main thread only: the stack, the
// pool and the clip points are shared static state.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Quorrel/C33Matrix.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/C4Plane.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CRect.h"

// Boxes and points count as inside a plane down to this distance behind it.
constexpr float WORLD_FRUSTUM_EPSILON = 0.019444445f;
constexpr uint32_t WORLD_FRUSTUM_STACK_SIZE = 32;
// Points of the polygon clipper: inputs and outputs hold fewer, new points come from a
// pool of this many that restarts with every clip.
constexpr uint32_t WORLD_CLIP_POOL_SIZE = 32;

class CWFrustum {
public:
  // Cull results: the volume does not or may touch the shape.
  enum : uint32_t { Outside = 0, Inside = 3 };
  enum Plane : uint32_t { Top = 0, Bottom, Left, Right, Far, Near, PlaneCount };

  // All planes (0, 0, 1, 0), everything else zero, unlinked.
  CWFrustum();
  // Copies planes, corners and the camera values, never the list place.
  CWFrustum(const CWFrustum& other);
  CWFrustum& operator=(const CWFrustum& other);

  // Corners from a look-at view and a projection (fov in degrees); planes computed.
  void InitFromCamera(const NQuorrel::C3Vector& eye, const NQuorrel::C3Vector& target, const NQuorrel::C3Vector& up,
                      float fov, float aspect, float nearZ, float farZ);
  // Copies the corners (order of GxuXformFrustumCorners) and computes the planes.
  void SetCorners(const NQuorrel::C3Vector corners[8]);
  // Planes from the corners; a zero-length normal (degenerate corners) is fatal.
  void ComputePlanes();
  void Translate(const NQuorrel::C3Vector& v);
  // Corners, eye and target as points through m; planes recomputed.
  void Transform(const NQuorrel::C44Matrix& m);

  uint32_t CullBox(const NQuorrel::C3Vector& minimum, const NQuorrel::C3Vector& maximum) const;
  // The box in its own frame, placed by rotation (rows are its axes) and translation.
  uint32_t CullOrientedBox(const NQuorrel::C3Vector& minimum, const NQuorrel::C3Vector& maximum,
                           const NQuorrel::C33Matrix& rotation, const NQuorrel::C3Vector& translation) const;
  // No tolerance: outside as soon as the centre is farther than radius behind a plane.
  uint32_t CullSphere(const NQuorrel::C3Vector& centre, float radius) const;
  // Bit i for each plane i that the point lies behind.
  uint32_t PointOutcode(const NQuorrel::C3Vector& point) const;

  NQuorrel::C4Plane m_planes[PlaneCount];
  NQuorrel::C3Vector m_corners[8];
  NQuorrel::C3Vector m_eye;
  NQuorrel::C3Vector m_target;
  NQuorrel::C3Vector m_up;
  float m_fov = 0.0f;
  float m_aspect = 0.0f;
  float m_near = 0.0f;
  float m_far = 0.0f;
  TSLink<CWFrustum> m_link;
};

struct CWFrustumLink {
  static TSLink<CWFrustum>* Link(CWFrustum* node, int32_t) { return &node->m_link; }
};
typedef TSList<CWFrustum, CWFrustumLink> CWFrustumList;

// Corners narrowed to a rectangle of screen fractions (x right, y up); (0, 0, 1, 1)
// keeps them.
void WorldSceneNarrowCorners(const NQuorrel::C3Vector corners[8], const NQuorrel::CRect& rect,
                             NQuorrel::C3Vector out[8]);

// The frame's start (the camera update): the stack back to its base and the camera's
// corners kept for WorldSceneSetFrustumRect.
void WorldSceneFrustumBegin(const NQuorrel::C3Vector cameraCorners[8]);
// The index of the top (0 at the base).
uint32_t WorldSceneFrustumDepth();

// The new top, a copy of the previous one; null when the stack is full, and then the
// caller skips what it would have culled with it and does not pop.
CWFrustum* WorldScenePushFrustum();
// Fatal at the base.
void WorldScenePopFrustum();
void WorldSceneSetFrustumCorners(const NQuorrel::C3Vector corners[8]);
// The camera corners, or the given ones, narrowed to rect and set on the top.
void WorldSceneSetFrustumRect(const NQuorrel::CRect& rect);
void WorldSceneSetFrustumRectFromCorners(const NQuorrel::C3Vector corners[8], const NQuorrel::CRect& rect);
void WorldSceneSetFrustum(const CWFrustum& frustum);
CWFrustum* WorldSceneGetFrustum();
void WorldSceneTransformFrustum(const NQuorrel::C44Matrix& m);
// True when the shape lies outside the top.
bool WorldSceneCullSphere(const NQuorrel::C3Vector& centre, float radius);
bool WorldSceneCullBox(const NQuorrel::CAaBox& box);
bool WorldSceneCullOrientedBox(const NQuorrel::CAaBox& box, const NQuorrel::C33Matrix& rotation,
                               const NQuorrel::C3Vector& translation);

// Frusta for the portal lists of visible groups: from the free list, else the heap.
CWFrustum* WorldSceneAllocFrustum();
// Unlinks it from whatever list holds it and returns it to the free list; fatal for null.
void WorldSceneFreeFrustum(CWFrustum* frustum);
// Frees every frustum of the free list (the scene's shutdown).
void WorldSceneFrustumPoolShutdown();
// Frusta on the free list.
uint32_t WorldSceneFrustumPoolFreeCount();

// A query volume from eight corners: planes, corners, eye, target and up set, the
// field of view, aspect and clip distances left as they were.
void WorldQueryVolumeInit(CWFrustum* volume, const NQuorrel::C3Vector corners[8]);
// Clips a convex polygon to the unit cube. out receives pointers into points and into
// the clip pool, valid until the next call. False when nothing lies inside, and for a
// polygon of no points or of WORLD_CLIP_POOL_SIZE or more, or one whose clipped form
// would not fit the pool.
bool WorldClipPolygonToUnitCube(const NQuorrel::C3Vector* points, uint32_t count,
                                const NQuorrel::C3Vector* out[WORLD_CLIP_POOL_SIZE], uint32_t* outCount);
// The depth (z) range of the part of a triangle in the unit cube's coordinates that
// lies inside the cube: the triangle cut to the cube's four side faces, its depth range
// then cut to [0, 1] (the same range as clipping to all six faces, as depth is linear
// over the convex piece). False when no part lies inside.
bool WorldDepthRangeInUnitCube(const NQuorrel::C3Vector points[3], float* lo, float* hi);
// The matrix that takes the box spanned from origin by its three edges (given by their
// end points) to the unit cube: the inverse of the matrix of edge rows and origin row
// (or zero without translation). False, with the identity, for a degenerate box.
bool WorldUnitCubeMatrix(const NQuorrel::C3Vector& origin, const NQuorrel::C3Vector edgeEnds[3], bool withTranslation,
                         NQuorrel::C44Matrix* out);
