/*
 * Supplies the emitter list's link and a new chunk's type bit and seed.
 */
#include "MapChunk.h"

#include "MapSoundEmitter.h"

TSLink<CMapSoundEmitter>* CMapSoundEmitterLink::Link(CMapSoundEmitter* node, int32_t) { return &node->m_link; }

CMapChunk::CMapChunk() {
  m_type |= MAPOBJ_TYPE_CHUNK;
  m_random.SetSeed(0u);
}
