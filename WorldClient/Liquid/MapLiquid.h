// Terrain liquid surfaces: the drawing side of a chunk's liquid layers (ChunkLiquid.h),
// a 9 x 9 grid of liquid vertices over 8 x 8 tiles with one liquid-type nibble a tile. A layer
// caches its positions and, once drawn, a vertex and index buffer pair from the liquid pool
// (MapLiquidBuf.h), which it keeps until its chunk is purged. The world scene owns the
// render states, transforms and draw order around the draw. Slime is kept but never drawn.
// Main thread only.
#pragma once

#include <cstdint>

#include "ChunkLiquid.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CAaBox.h"

constexpr uint32_t MD_LIQUID_NVERT = 9;
constexpr uint32_t MD_LIQUID_NPOLY = 8;

// A liquid vertex of the file (8 bytes): water and ocean keep a depth byte first, magma
// and slime two 16-bit texture coordinates; the height (world z) follows.
struct SLiquidVertex {
  uint8_t data[4];
  float height;
};
static_assert(sizeof(SLiquidVertex) == 8);

// The device vertex of a liquid (vertex format 3).
struct SLiquidGxVertex {
  NQuorrel::C3Vector position;
  NQuorrel::C3Vector normal;
  float u, v;
};
static_assert(sizeof(SLiquidGxVertex) == 32);

// The opacity of water and ocean by depth byte: full from depth 42 (water) and 46
// (ocean). BuildLiquidDepthAlpha fills them; the water start-up calls it.
extern float g_waterDepthAlpha[256];
extern float g_oceanDepthAlpha[256];
void BuildLiquidDepthAlpha();

// The positions from the file's vertices, relative to the owning chunk at cell (gx, gy)
// and height chunkZ (grid from the chunk corner toward smaller x by rows and smaller y by
// columns); the buffers are left alone.
void ChunkLiquidBuildPositions(CChunkLiquid* liquid, int32_t gx, int32_t gy, float chunkZ);
// Draws the layer as kind LQ_WATER, LQ_OCEAN or LQ_MAGMA (any other draws nothing), with
// the world transform and states set by the caller; takes buffers first when it holds
// none or only stream ones. Nothing is drawn while the kind's textures load.
void ChunkLiquidRender(CChunkLiquid* liquid, int32_t kind);
// Starts a frame: each colour ramp is marked for refilling once by its first layer drawn.
void LiquidRampsFrameStart();
// Fatal while buffers are held; unlinks the layer from both its lists.
void ChunkLiquidDestroy(CChunkLiquid* liquid);
// Gives the layer's graphics buffers back.
void ChunkLiquidReleaseBuffers(CChunkLiquid* liquid);

// The liquid type a kind draws (water 4, ocean 1, magma 6, slime 3).
uint32_t LiquidKindType(uint32_t kind);
// One triangle strip over the tiles whose type nibble is type, runs joined by repeated
// indices: at most 192. Returns the count written to out.
uint32_t LiquidStripIndices(const uint8_t* tiles, uint32_t type, uint16_t* out);
// The 81 device vertices of a layer drawn as kind: water and ocean take the ramp's column
// 0.5 and the opacity of their depth, magma its s and t times 3/256.
void FillLiquidVertices(const CChunkLiquid* liquid, uint32_t kind, SLiquidGxVertex* out);

// The liquid surfaces' per-frame entry, which has nothing to do.
void WaterUpdate();
