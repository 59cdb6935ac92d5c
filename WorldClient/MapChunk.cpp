#include "MapChunk.h"

CMapChunk::CMapChunk() {
  m_type |= MAPOBJ_TYPE_CHUNK;
  m_random.SetSeed(0u);
}
