// Terrain chunks inside a tile (MCNK blocks): the records as stored and the checked
// way to find a chunk's sub-chunks.
//
// An MCNK block's offsets count from its own tag and point at each sub-chunk's tag.
// Before a chunk is created every sub-chunk is checked to lie in the tile with the
// bytes its header's counts need (heights, normals, layers, references, alpha maps,
// shadow, liquids, sound emitters), its indices against its position and the layers'
// texture ids against the tile's textures. A chunk that fails is refused as a whole:
// no chunk is ever partly created.
#pragma once

#include <cstdint>

#include "MapAreaFormat.h"
#include "MapGrid.h"

// The MCNK header as the reader uses it (after the block's tag and size); what a
// writer stores after the position is not read.
struct SMChunk {
  uint32_t flags;  // bit 0 shadow map; 4 << kind: liquid of that kind
  uint32_t indexX;
  uint32_t indexY;
  uint32_t nLayers;
  uint32_t nDoodadRefs;
  uint32_t ofsHeight;
  uint32_t ofsNormal;
  uint32_t ofsLayer;
  uint32_t ofsRefs;
  uint32_t ofsAlpha;
  uint32_t sizeAlpha;
  uint32_t ofsShadow;
  uint32_t sizeShadow;
  uint32_t areaId;
  uint32_t nMapObjRefs;
  uint16_t holes;
  uint16_t pad;
  uint16_t predTex[8];  // dominant layer of each cell, two bits a cell
  uint8_t noEffectDoodad[8];
  uint32_t ofsSndEmitters;
  uint32_t nSndEmitters;
  uint32_t ofsLiquid;
  uint32_t sizeLiquid;
  float position[3];
};
static_assert(sizeof(SMChunk) == 0x74, "MCNK header");

// MCLY entry.
struct SMLayer {
  uint32_t textureId;
  uint32_t props;      // 0x100: the layer has an alpha map
  uint32_t offsAlpha;  // in MCAL's data
  uint32_t effectId;   // 0xFFFF: none
};
static_assert(sizeof(SMLayer) == 16, "MCLY entry");

// SMLayer::props, the layer's flags. Bits 0-2: animation direction (0..7), bits 3-5:
// animation speed index.
#define CHUNK_LAYER_FLAG_ANIMATED 0x40u
#define CHUNK_LAYER_FLAG_UNLIT 0x80u  // drawn without lighting, on the multi-pass path only
#define CHUNK_LAYER_FLAG_ALPHA 0x100u

// A chunk's most texture layers, and its liquid kinds: water, ocean, magma, slime.
#define MAP_CHUNK_MAX_LAYERS 4
#define MAP_CHUNK_LIQUID_KINDS 4

// Sizes of the records inside a chunk's sub-chunks, in bytes.
#define MAP_ALPHA_MAP_BYTES 2048     // 64 × 64 values of 4 bits
#define MAP_SHADOW_MAP_BYTES 512     // 64 × 64 bits
#define MAP_LIQUID_RECORD_BYTES 804  // one liquid kind
#define MAP_SOUND_EMITTER_BYTES 52
#define MAP_CHUNK_FLAG_SHADOW 0x1u  // SMChunk::flags: the chunk has a shadow map
#define MAP_CHUNK_FLAG_LIQUID(kind) (0x4u << (kind))

// A chunk's block and its sub-chunks' data once checked.
struct SMChunkLayout {
  const uint8_t* block;  // the MCNK tag
  SMChunk header;        // copied: the block need not be aligned
  const uint8_t* mcvt;   // 145 f32
  const uint8_t* mcnr;   // 145 × 3 signed bytes
  const uint8_t* mcly;   // nLayers SMLayer
  const uint8_t* mcrf;   // nDoodadRefs + nMapObjRefs u32
  const uint8_t* mcsh;   // 512 bytes when the shadow flag is set
  const uint8_t* mcal;
  uint32_t mcalSize;
  const uint8_t* mclq;  // 804 bytes per liquid kind present
  const uint8_t* mcse;  // nSndEmitters × 52 bytes
};

// Number of liquid kinds whose flag is set (their records are packed in MCLQ).
uint32_t MapChunkLiquidCount(uint32_t flags);

// Checks the chunk at tile offset offset as chunk (cx, cy) of a tile with textureCount
// layer textures. False, with *failure naming the first fault (a static text), when
// anything lies outside the tile or disagrees with its counts.
bool MapChunkLocate(const uint8_t* tile, uint32_t tileSize, uint32_t offset, uint32_t cx, uint32_t cy,
                    uint32_t textureCount, SMChunkLayout* layout, const char** failure);
