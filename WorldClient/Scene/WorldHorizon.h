// The horizon occlusion buffer of the world scene: for 128 screen columns the highest
// normalised screen height that terrain drawn so far reaches. The scene visits objects
// near to far, so nearer terrain raises the horizon before farther objects are tested,
// and an object whose projected top stays at or below it in every column it covers is
// hidden. Everything here follows CWorld's terrain-culling enable: while it is clear
// nothing is drawn into the buffer and nothing is hidden. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/C4Vector.h"

class CMapChunk;

constexpr uint32_t WORLD_HORIZON_COLUMNS = 128;
// Most vertices of one edge polyline (a chunk side at full detail).
constexpr uint32_t WORLD_HORIZON_EDGE_POINTS = 9;

// Test flags.
enum : uint32_t {
  WORLD_HORIZON_SMALL_CULL = 0x1,    // sphere test: also hide what is small on screen
  WORLD_HORIZON_NO_NEAR_PASS = 0x8,  // test near objects too
};

// The frame's culling view-projection and projection, the camera and its target (the
// scene's camera update).
void WorldSceneHorizonSetView(const NQuorrel::C44Matrix& cullViewProjection, const NQuorrel::C44Matrix& projection,
                              const NQuorrel::C3Vector& camera, const NQuorrel::C3Vector& target);
// Every column to the bottom of the screen (-1).
void WorldSceneHorizonReset();
// Raises the columns under the polyline vertices[indices[k]] + origin, k < count (at
// most WORLD_HORIZON_EDGE_POINTS); fatal for a null array.
void WorldSceneHorizonAddEdge(const NQuorrel::C3Vector* vertices, const uint16_t* indices, uint32_t count,
                              const NQuorrel::C3Vector& origin);
// A world point through the culling view-projection: (X, Y, Z, W).
NQuorrel::C4Vector WorldSceneHorizonProject(const NQuorrel::C3Vector& p);
// Raises the columns under one edge segment between two projected points, as the
// polylines above do; a segment with an end nearer than the edge limit adds nothing.
void WorldSceneHorizonAddSegment(const NQuorrel::C4Vector& a, const NQuorrel::C4Vector& b);
// True when screen x lowX..highX (0..2) stays at or below the horizon up to top, with
// the column range the box test takes (one more on the right).
bool WorldSceneHorizonCullRange(float lowX, float highX, float top);
// True when hidden.
bool WorldSceneHorizonCullSphere(const NQuorrel::C3Vector& centre, float radius, uint32_t flags);
bool WorldSceneHorizonCullBox(const NQuorrel::C3Vector& minimum, const NQuorrel::C3Vector& maximum, uint32_t flags);
// Raises the horizon along the chunk's two sides away from the camera.
void WorldSceneHorizonAddChunkEdges(CMapChunk* chunk);
// The columns (for tests and debug displays).
const float* WorldSceneHorizonColumns();
// The column of a screen x in 0..2 (unclamped).
int32_t WorldSceneHorizonColumn(float x);
