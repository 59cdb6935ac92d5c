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
// The box of the current sequence, and of one sequence (false for an index past
// the per-sequence bounds).
bool ModelGetCurrentExtents(HMODEL model, NQuorrel::CAaBox* box);
bool ModelGetSequenceExtents(HMODEL model, uint32_t sequence, NQuorrel::CAaBox* box);
// The current bounds widened by the particles of the model's particle emitters.
bool ModelGetEmitterBounds(HMODEL model, NQuorrel::CAaBox* box, float* radius);

// Debug displays drawn with the instance: a translucent sphere (ModelShowBounds)
// or box (ModelRefreshBoundsBox) of its current bounds, and its hit-test shapes.
// The bounds displays are queued while the model loads.
void ModelShowBounds(HMODEL model);
void ModelRefreshBoundsBox(HMODEL model);
void ModelHideBounds(HMODEL model);
// An existing bounds display made again for the current sequence.
void ModelRefreshBoundsDisplay(HMODEL model);
void ModelShowHitTest(HMODEL model);
void ModelHideHitTest(HMODEL model);

// Loaded simple models of one geoset: a box (two-sided with blend mode 2), and a
// sphere (null for a radius below MODEL_TINY_RADIUS). A null texture draws untextured.
HMODEL ModelCreateBox(const NQuorrel::CAaBox* box, HTEXTURE texture, uint32_t blendMode);
HMODEL ModelCreateSphere(const C3Vector& centre, float radius, HTEXTURE texture, uint32_t blendMode);
HMODEL ModelCreateSphereRadius(float radius, HTEXTURE texture);

enum { MODEL_SPHERE_RINGS = 15, MODEL_SPHERE_SLICES = 15 };
enum { MODEL_SPHERE_VERTICES = 2 + MODEL_SPHERE_RINGS * MODEL_SPHERE_SLICES };
enum { MODEL_SPHERE_INDICES = 3 * MODEL_SPHERE_SLICES * 2 * MODEL_SPHERE_RINGS };
// A sphere as a triangle list: the two poles (centre -+ radius along z), then the
// rings from the top, each of MODEL_SPHERE_SLICES points; normals point out.
void ModelSphereMesh(const C3Vector& centre, float radius, C3Vector positions[MODEL_SPHERE_VERTICES],
                     C3Vector normals[MODEL_SPHERE_VERTICES], uint16_t indices[MODEL_SPHERE_INDICES]);

enum { MODEL_BOX_VERTICES = 24, MODEL_BOX_INDICES = 36 };
// A box from min to max: each corner once per face, with the face's outward normal
// and texture coordinates 0 or 1; two triangles a face, wound outward.
void ModelBoxMesh(const C3Vector& min, const C3Vector& max, C3Vector positions[MODEL_BOX_VERTICES],
                  C3Vector normals[MODEL_BOX_VERTICES], float texCoords[2 * MODEL_BOX_VERTICES],
                  uint16_t indices[MODEL_BOX_INDICES]);
