/*
 * Makes it fatal to destroy a layer that still holds its alpha texture.
 */
#include "ChunkLayer.h"

#include "SErr.h"

CChunkLayer::~CChunkLayer() {
  if (m_alphaTexture != nullptr) SErrDisplayError(BRASK_ERR_ASSERT, "MapChunk", __LINE__, "gxTexture==__null", 0, 1);
}
