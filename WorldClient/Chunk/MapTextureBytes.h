// The estimate of terrain texture memory the world's console command reports: each
// chunk's textures and the recycled ones, at the sizes the world's shadow and alpha
// settings give them (64 × 64 textures of 16-bit texels, or 32 × 32 with the small
// settings; a combined shader texture counts twice a shadow texture's size).
#pragma once

#include <cstdint>

class CMapChunk;

struct MAPTEXTUREBYTES {
  uint32_t bytes = 0;
  bool shaderTextures = false;  // some chunk has a combined shader texture
};

// Adds the chunk's textures to the estimate (fatal for a missing layer).
void MapTextureBytesAddChunk(const CMapChunk* chunk, MAPTEXTUREBYTES* total);
// The estimate with the textures waiting on the free lists: shadow-sized ones at the
// shader texture's size when a chunk had one, else at their own, and the alpha ones.
uint32_t MapTextureBytesTotal(const MAPTEXTUREBYTES& total);
