// Records of the map files (little-endian, packed as stored) and the chunk
// header every map file is made of: a tag read as one 32-bit word (the file holds
// its characters reversed, "REVM" for MVER), a byte count, then the data.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

// A tag as the 32-bit word read from the file: 'MVER' stored as "REVM".
#define MAP_TAG(a, b, c, d)                                                                                \
  ((static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(b) << 16) | (static_cast<uint32_t>(c) << 8) | \
   static_cast<uint32_t>(d))

struct SIffChunk {
  uint32_t token;
  uint32_t size;
};
static_assert(sizeof(SIffChunk) == 8);

// One area of the world table: whether its tile exists, and streaming's state.
struct SMAreaInfo {
  enum : uint32_t {
    FLAG_EXISTS = 0x1u,    // from the world table: the area's tile exists
    FLAG_PREPARED = 0x2u,  // the area's preparation has started and it is not unloaded
  };
  uint32_t flags;
  uint32_t pendingRead;  // kept as stored; the pending read lives in CMap::s_areaReads
};
static_assert(sizeof(SMAreaInfo) == 8);

// A map-object placement (tile MODF record, and the world table's global object).
struct SMMapObjDef {
  uint32_t nameId;
  uint32_t uniqueId;
  NQuorrel::C3Vector pos;     // file space
  NQuorrel::C3Vector rot;     // degrees
  NQuorrel::C3Vector extMin;  // file space
  NQuorrel::C3Vector extMax;
  uint16_t flags;
  uint16_t doodadSet;
  uint16_t nameSet;
  uint16_t pad;
};
static_assert(sizeof(SMMapObjDef) == 64);

// A doodad placement (tile MDDF record).
struct SMDoodadDef {
  uint32_t nameId;
  uint32_t uniqueId;
  NQuorrel::C3Vector pos;  // file space
  NQuorrel::C3Vector rot;  // degrees
  uint16_t scale;          // 1024 = 1.0
  uint16_t flags;
};
static_assert(sizeof(SMDoodadDef) == 36);

// One entry of a tile's chunk index (MCIN).
struct SMChunkInfo {
  uint32_t offset;  // of the chunk's MCNK header, from the start of the file
  uint32_t size;
  uint32_t flags;
  uint32_t asyncId;
};
static_assert(sizeof(SMChunkInfo) == 16);
