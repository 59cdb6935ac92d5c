// A convex query volume of the world's facet queries, from eight corners: its six
// face planes, point outcodes and a conservative box test.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/C4Plane.h"
#include "Quorrel/CAaBox.h"

// A vertex counts as outside a face of a query box or hull beyond this margin.
#define WORLD_QUERY_OUTCODE_EPSILON 0.019444445f

// Six inward-facing planes (a point p is inside plane i when
// planes[i].normal · p + planes[i].d <= 0 for each i), its eight corners and their box.
struct CWorldQueryHull {
  NQuorrel::C4Plane planes[6];
  NQuorrel::C3Vector corners[8];
  NQuorrel::CAaBox box;
};

// Corners ordered as the box's: bit 0 of the index picks max x, bit 1 max y, bit 2 max z.
void WorldQueryVolumeInit(CWorldQueryHull* hull, const NQuorrel::C3Vector corners[8]);
void WorldQueryVolumeTranslate(CWorldQueryHull* hull, const NQuorrel::C3Vector& offset);
// Bit i set when p lies more than WORLD_QUERY_OUTCODE_EPSILON outside plane i.
uint32_t WorldQueryVolumeOutcode(const CWorldQueryHull& hull, const NQuorrel::C3Vector& p);
bool WorldQueryVolumeTestBox(const CWorldQueryHull& hull, const NQuorrel::CAaBox& box);
