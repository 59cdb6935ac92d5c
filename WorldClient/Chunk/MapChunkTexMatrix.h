// The texture matrices of terrain drawing, shared by the multi-pass and the one-pass
// paths: a camera-relative position onto the chunk's detail and alpha grids, and the
// offsets and divisors of the animated layers. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

class CMapChunk;

// The alpha grid's step per cell: just under an eighth, so that the chunk's eight
// cells span a little less than the whole alpha texture.
constexpr float CHUNK_ALPHA_SCALE = 0.1220703125f;

// Identity scaled by scale / (y of the chunk's second vertex) on every axis, its first
// two rows exchanged, then translated in its own axes by camera - chunk origin. Scale 1
// gives the detail grid (one unit a cell), CHUNK_ALPHA_SCALE the alpha grid.
NQuorrel::C44Matrix MapChunkTexMatrix(const CMapChunk* chunk, const NQuorrel::C3Vector& camera, float scale);
// The offset an animated layer's texture moves by: the world's running offset of the
// direction (flags & 7) times the outer vertex spacing over the divisor of the speed
// index ((flags >> 3) & 7).
NQuorrel::C3Vector MapChunkLayerAnimOffset(const CMapChunk* chunk, uint32_t flags);
// Divisor of an animation speed index (0..7): 64, 48, 32, 16, 8, 4, 2, 1.
float MapChunkAnimDivisor(uint32_t speedIndex);
