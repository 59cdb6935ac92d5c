// Fixed-function terrain in one pass: a chunk's layers, the lighting and its shadow
// combined through the device's texture units instead of one framebuffer blend per
// layer and one for the shadow. The result is the multi-pass one's: each blended
// layer mixes toward its texture by its texture alpha times its alpha map, the lit
// colour scales the mixture, and the shadow mixes toward the day's shadow colour by
// the colour's opacity where the shadow map is set. Main thread only.
#pragma once

#include <cstdint>

class CMapChunk;
struct CGxBatch;

// Texture units the chunk needs drawn this way; 0 when it cannot be (its first drawn
// layer is blended over what lies beneath, or it has nothing textured to draw).
uint32_t MapChunkCombinedUnits(const CMapChunk* chunk, bool shadow);
// Draws the chunk in one pass when the device combines enough units, answering
// whether it did; render states and texture transforms are left as found.
bool MapChunkRenderCombined(CMapChunk* chunk, const CGxBatch* batch);
// The texture that carries the shadow colour into the combiners, kept across maps;
// destroyed with the chunks' other graphics resources.
void MapChunkShadowColorTextureDestroy();
