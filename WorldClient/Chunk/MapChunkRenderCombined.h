// Fixed-function terrain in one pass: a chunk's layers, the lighting and its shadow
// combined through the device's texture units instead of one framebuffer blend per
// layer and one for the shadow. The result is the multi-pass one's: each blended
// layer mixes toward its texture by its texture alpha times its alpha map, the lit
// colour scales the mixture, and the shadow mixes toward the day's shadow colour by
// the colour's opacity where the shadow map is set. Main thread only.
#pragma once

class CMapChunk;
struct CGxBatch;

// Draws the chunk in one pass when the device combines enough units, answering
// whether it did; render states and texture transforms are left as found. A chunk
// whose first drawn layer blends over what lies beneath, or that has nothing
// textured, is left to the passes.
bool MapChunkRenderCombined(CMapChunk* chunk, const CGxBatch* batch);
// The texture that carries the shadow colour into the combiners, kept across maps;
// map teardown destroys it before the chunks' buffer pools.
void MapChunkShadowColorTextureDestroy();
