// Terrain chunk drawing (CMapChunk::Render and its steps, declared with the chunk):
// the buffer key that says which mesh a chunk's buffers hold, the terrain shading
// mode settled at map load, the texture matrices that map a camera-relative position
// onto the chunk's detail and alpha grids, the layer masks of the multi-pass shaders
// and the divisors of the animated layers. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/C4Vector.h"

class CMapChunk;
class CGxPixelShader;
class CGxShaderParam;

// Selects the key's neighbour part: nonzero when some neighbour is drawn finer.
constexpr uint32_t CHUNK_KEY_NEIGHBOUR_MASK = 0xFFF0FFFFu;
// The alpha grid's step per cell: just under an eighth, so that the chunk's eight
// cells span a little less than the whole alpha texture.
constexpr float CHUNK_ALPHA_SCALE = 0.1220703125f;

// The contents a chunk's buffers must hold: key = level << 16 plus, with terrain level
// of detail on, the level of each finer neighbour i shifted by 4i; neighbourMask holds
// the same levels a byte each, for the index builder (0 for a neighbour not finer).
struct CHUNKBUFFERKEY {
  uint32_t key;
  uint32_t neighbourMask;
};
CHUNKBUFFERKEY MapChunkBufferKey(const CMapChunk* chunk, uint32_t enables);

// How terrain is shaded, from the flags map load settled: the specular mode wins when
// both pixel-shading modes are usable.
enum ETerrainShading : uint32_t {
  TerrainShading_Fixed,
  TerrainShading_Pixel,
  TerrainShading_Specular,
};
ETerrainShading MapChunkTerrainShading();
// The multi-pass shader of a pixel-shading mode with its "layerMask" parameter, and the
// one-pass shader for a layer count of 1..4 (null when the mode has none loaded).
CGxPixelShader* MapChunkMultiPassShader(ETerrainShading mode, CGxShaderParam** layerMask);
CGxPixelShader* MapChunkOnePassShader(ETerrainShading mode, uint32_t layerCount);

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
// The "layerMask" vector of layer 0..3: zero for layer 0, else the unit vector of
// component layer - 1.
const NQuorrel::C4Vector& MapChunkLayerMask(uint32_t layer);
