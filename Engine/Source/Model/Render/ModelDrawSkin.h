// CPU skinning of a geoset's vertices into the layouts the device takes from a
// stream buffer, and the colour a geoset's layer is drawn with.
#pragma once

#include <cstdint>

#include "Model/Anim/AnimEvalData.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CImVector.h"

struct CModelVertex;

// Texture pairs carried by a blended vertex: 0 (24 bytes: position, normal, device
// format 1), 1 (32 bytes, format 3) or 2 (40 bytes, format 5).
uint32_t ModelSkinVertexSize(uint32_t texPairs);
uint32_t ModelSkinVertexFormat(uint32_t texPairs);

// Blends count vertices by their bones into out (ModelSkinVertexSize(texPairs)
// bytes each): each vertex's matrix is the sum of weight/255 × bone over its first
// influence and the following ones up to the first zero weight; a vertex with the
// previous one's influences reuses its matrix. Every bone index must be below the
// bones given.
void ModelSkinVertices(const CModelVertex* src, uint32_t count, const NQuorrel::C44Matrix* bones, uint32_t texPairs,
                       void* out);

// The colour of a geoset's layer of alpha layerAlpha: alpha scaled by the geoset's
// alpha, colour channels by the tint.
NQuorrel::CImVector ModelEntryColor(const CGeosetColor& color, uint8_t layerAlpha);
