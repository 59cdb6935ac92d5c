// Terrain chunk drawing (CMapChunk::Render and its steps, declared with the chunk):
// the buffer key that says which mesh a chunk's buffers hold, the terrain shading
// mode settled at map load and the layer masks of the multi-pass shaders; the texture
// matrices are MapChunkTexMatrix.h. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C4Vector.h"

class CMapChunk;
class CGxPixelShader;
class CGxShaderParam;

// Selects the key's neighbour part: nonzero when some neighbour is drawn finer.
constexpr uint32_t CHUNK_KEY_NEIGHBOUR_MASK = 0xFFF0FFFFu;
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

// The "layerMask" vector of layer 0..3: zero for layer 0, else the unit vector of
// component layer - 1.
const NQuorrel::C4Vector& MapChunkLayerMask(uint32_t layer);
