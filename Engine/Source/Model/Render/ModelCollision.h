// A model's collision mesh through its handle: the queries of movement and picking
// (all 0 / false on a model that has not loaded or has no mesh) and the debug
// displays. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Base/Base.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CFacet.h"

// Appends the facets of the mesh's triangles under matrix that are not wholly outside
// box (in matrix's output space); scale is the uniform scale within matrix. 1 when the
// model has a mesh.
int32_t ModelGetCollisionFacets(HMODEL model, const NQuorrel::C44Matrix& matrix, float scale,
                                const NQuorrel::CAaBox& box, TSGrowableArray<NQuorrel::CFacet>* facets);
// The segment start to end (world space) against the mesh under matrix: true when it
// hits within the segment. fraction gets the nearest hit along it (above 1 for a hit
// past the end), or the largest float.
bool ModelIntersectCollision(HMODEL model, const NQuorrel::C44Matrix& matrix, const NQuorrel::C3Vector& start,
                             const NQuorrel::C3Vector& end, float* fraction);
// The mesh's box in model space; a zero box and 0 without one.
int32_t ModelGetCollisionBounds(HMODEL model, NQuorrel::CAaBox* box);

// The mesh and its normals drawn with the instance (queued while loading).
void ModelShowCollision(HMODEL model, int32_t show);
// The mesh's box, translucent, drawn as a custom geoset of the instance (queued while
// loading).
void ModelShowCollisionGeoset(HMODEL model, int32_t show);
// Leaves the instance's own geosets out of the render pass, or puts them back; with
// children, on the models at the shown attachment points too, through every level.
void ModelSetGeosetsVisible(HMODEL model, int32_t visible, int32_t children);
