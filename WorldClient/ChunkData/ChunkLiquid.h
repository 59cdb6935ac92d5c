// One liquid layer of a terrain chunk (water, ocean, magma or slime), from the
// map's "WCHUNKLIQUID" pool and listed in CMap::s_chunkLiquidList. Its vertex and
// index buffers are both held or both null; they are given back before the layer
// is destroyed.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Quorrel/C3Vector.h"

class CGxBuf;
class CMapChunk;

#define CHUNK_LIQUID_VERTEX_COUNT 81  // 9 × 9
#define CHUNK_LIQUID_TILE_COUNT 64    // 8 × 8

// Kinds a chunk may hold, in the order of its liquid flags (0x4 << kind).
enum ELiquidKind : uint32_t { LQ_WATER, LQ_OCEAN, LQ_MAGMA, LQ_SLIME, LQ_LAST };
// The liquid type of a place in no liquid.
constexpr uint32_t LQ_NONE = 15;

class CChunkLiquid {
public:
  uint32_t m_memHandle = 0;
  CGxBuf* m_vertexBuf = nullptr;
  CGxBuf* m_indexBuf = nullptr;
  uint16_t m_indexCount = 0;
  float m_minHeight = 0.0f;
  float m_maxHeight = 0.0f;
  const uint8_t* m_verts = nullptr;  // 81 records of 8 bytes in the chunk's file data
  const uint8_t* m_tiles = nullptr;  // 64 tile bytes
  uint32_t m_flowCount = 0;
  const uint8_t* m_flows = nullptr;  // two 40-byte flow records
  CMapChunk* m_owner = nullptr;
  TSLink<CChunkLiquid> m_renderLink;                          // in the world scene's list of this frame
  TSLink<CChunkLiquid> m_listLink;                            // in CMap::s_chunkLiquidList
  uint32_t m_frame = 0;                                       // zeroed when the world scene files the layer
  float m_idleSeconds = 0.0f;                                 // outside the view, counted by streaming
  NQuorrel::C3Vector m_positions[CHUNK_LIQUID_VERTEX_COUNT];  // relative to the chunk's position
};

struct CChunkLiquidListLink {
  static TSLink<CChunkLiquid>* Link(CChunkLiquid* node, int32_t) { return &node->m_listLink; }
};
typedef TSList<CChunkLiquid, CChunkLiquidListLink> CChunkLiquidList;
