// A model's bounds: the whole model's box, the sphere of the running sequence, and
// the box mesh that caller geometry and the bounds display are made of.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CAaBox.h"

using NQuorrel::C3Vector;

// The shared model's box in its own coordinates; false (box unchanged) while the
// model loads.
bool ModelGetBoundingBox(HMODEL model, NQuorrel::CAaBox* box);
// The bounding sphere of the current sequence (the whole model's when the model
// has no per-sequence bounds or no sequence runs); false while the model loads.
bool ModelGetCurrentBounds(HMODEL model, C3Vector* centre, float* radius);

enum { MODEL_BOX_VERTICES = 24, MODEL_BOX_INDICES = 36 };
// A box from min to max: each corner once per face, with the face's outward normal
// and texture coordinates 0 or 1; two triangles a face, wound outward.
void ModelBoxMesh(const C3Vector& min, const C3Vector& max, C3Vector positions[MODEL_BOX_VERTICES],
                  C3Vector normals[MODEL_BOX_VERTICES], float texCoords[2 * MODEL_BOX_VERTICES],
                  uint16_t indices[MODEL_BOX_INDICES]);
