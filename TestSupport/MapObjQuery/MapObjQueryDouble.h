// A link-time double of the map objects' tests that the world's queries call
// (MapObjGroupQuery.h): a test linking MapObjQueryDouble has each segment, group
// segment, box and hull test handed to the entry it sets (the linker wraps the
// functions); a null entry, and every entry while none are set, tests the map object
// by the map objects' own code. An entry answering false is a map object nothing hits.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"

class CMapObj;
class CMapBaseObj;
class CMapObjGroup;
struct CMapObjSegmentHit;
struct CWorldQueryHull;

struct MAPOBJQUERYDOUBLE {
  bool (*intersectSegment)(CMapObj* mapObj, const NQuorrel::C44Matrix* xform, CMapBaseObj* owner,
                           const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1, uint32_t flags,
                           uint32_t groupFilter, float* t, CMapObjSegmentHit* hit, bool recordTriangle);
  bool (*intersectGroup)(CMapObjGroup* group, const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1, float* t,
                         uint32_t polyClass);
  bool (*queryBatches)(CMapObj* mapObj, const NQuorrel::C44Matrix* xform, CMapBaseObj* owner,
                       const NQuorrel::CAaBox& localBox, uint32_t flags, uint8_t* overflow);
  bool (*queryHullBatches)(CMapObj* mapObj, const NQuorrel::C44Matrix* xform, CMapBaseObj* owner,
                           const CWorldQueryHull& localHull, uint32_t flags);
};
// Copies the table; null puts the map objects' own tests back.
void MapObjQueryDoubleSet(const MAPOBJQUERYDOUBLE* calls);
// A table whose every entry misses, touching neither *t, the hit nor the batch list:
// a test sets the entries it answers over it.
MAPOBJQUERYDOUBLE MapObjQueryDoubleMissAll();
