// Box, segment and triangle geometry shared by the map code and the object model.
// Matrices use row vectors with the translation in the fourth row; boxes are
// minimum then maximum. No state.
#pragma once

#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"

// A segment as one record.
struct CMapSegment {
  NQuorrel::C3Vector start;
  NQuorrel::C3Vector end;
};

// The world box enclosing the local box after the matrix.
void TransformBoundingBox(const NQuorrel::C44Matrix& matrix, const NQuorrel::CAaBox& box, NQuorrel::CAaBox* out);
// The box enclosing the box after the 3 × 3 part alone (rows of three floats).
void RotateBoundingBox(const float matrix[3][3], const NQuorrel::CAaBox& box, NQuorrel::CAaBox* out);
// True when the segment touches the box (a start inside counts, even at length 0).
bool SegmentIntersectsBox(const NQuorrel::CAaBox& box, const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end);
bool SegmentRecordIntersectsBox(const NQuorrel::CAaBox& box, const CMapSegment& segment);
// Hits from both faces; *t in units of the direction's length, negative behind
// the origin.
bool RayTriangleIntersect(const NQuorrel::C3Vector& origin, const NQuorrel::C3Vector& direction,
                          const NQuorrel::C3Vector& a, const NQuorrel::C3Vector& b, const NQuorrel::C3Vector& c,
                          float* t);
// The squared distance from point to the triangle a, a + edge0, a + edge1.
float PointTriangleDistanceSquared(const NQuorrel::C3Vector& point, const NQuorrel::C3Vector& a,
                                   const NQuorrel::C3Vector& edge0, const NQuorrel::C3Vector& edge1);
