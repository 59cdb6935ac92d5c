// A model's collision mesh at run time: a reference-counted triangle list with one
// normal per triangle, built from a model data tree or as a box, with the facet and
// segment queries of movement and picking.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Base/Handle.h"
#include "Model/File/MdlTypes.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CFacet.h"

typedef struct HCOLLISIONDATA__* HCOLLISIONDATA;

class CCollisionData : public CHandleObject {
public:
  TSFixedArray<C3Vector> vertices;
  TSFixedArray<uint16_t> indices;
  TSFixedArray<C3Vector> normals;
  NQuorrel::CAaBox bounds;

  // Unit normals of the first n triangles (a degenerate one keeps its raw cross product).
  uint32_t ComputeNormals(uint32_t n);
  static void GetFacets(const CCollisionData* collide, const NQuorrel::C44Matrix& matrix, float scale,
                        const NQuorrel::CAaBox& query, TSGrowableArray<NQuorrel::CFacet>* facets);
  static bool IntersectSegment(const CCollisionData* collide, const NQuorrel::C44Matrix& matrix, const C3Vector& start,
                               const C3Vector& end, float* t);
};

// None when the tree has no collision vertices, or when its mesh is inconsistent (more
// than 0xFFFF vertices, indices not three per normal, an index past the vertices).
HCOLLISIONDATA CollisionDataCreateFromModel(const MDLDATA* model);
// The same from the collision section of a binary model image (the file after its
// magic): none without one, or when the section is damaged (tags out of order, counts
// past its end, bytes left over) or its mesh inconsistent as above.
HCOLLISIONDATA CollisionDataCreateFromChunk(const void* image, uint32_t size);
HCOLLISIONDATA CollisionDataCreateBox(const NQuorrel::CAaBox& box);
