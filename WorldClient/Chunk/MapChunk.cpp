/*
 * Initialises a chunk's kind bit and random seed, and defines the emitter link and liquid box,
 * which need types the header only declares.
 */
#include "MapChunk.h"

#include "ChunkLiquid.h"
#include "MapSoundEmitter.h"

TSLink<CMapSoundEmitter>* CMapSoundEmitterLink::Link(CMapSoundEmitter* node, int32_t) { return &node->m_link; }

void ChunkLiquidGetBounds(const CChunkLiquid& liquid, NQuorrel::CAaBox* out) {
  *out = liquid.m_owner->m_bounds;
  out->min.z = liquid.m_minHeight;
  out->max.z = liquid.m_maxHeight;
}

CMapChunk::CMapChunk() {
  m_type |= MAPOBJ_TYPE_CHUNK;
  m_random.SetSeed(0u);
}
