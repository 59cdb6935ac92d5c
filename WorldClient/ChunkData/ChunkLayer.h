// One texture layer of a terrain chunk. Layers are plain heap records kept on the
// map's free list when released and reused last-in first-out (CMap::AllocChunkLayer).
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Base/Base.h"
#include "MapChunkFormat.h"

class CGxTex;
class CMapChunk;

class CChunkLayer : public TSLinkedNode<CChunkLayer> {
public:
  // Fatal while the alpha texture is still held.
  ~CChunkLayer();

  uint16_t m_flags = 0;              // the tile's layer flags (CHUNK_LAYER_FLAG_...; bits 0-5 animation)
  uint16_t m_effect = 0;             // ground effect, 0xFFFF for none
  HTEXTURE m_texture = nullptr;      // the area's texture
  const uint8_t* m_alpha = nullptr;  // the alpha map in the tile's data
  CGxTex* m_alphaTexture = nullptr;  // its graphics texture
  bool m_alphaZero = false;          // an alpha map of zeros: drawn nowhere, so no texture
  CMapChunk* m_chunk = nullptr;      // the owner
};

typedef TSList<CChunkLayer> CChunkLayerList;
