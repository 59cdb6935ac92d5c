// Terrain chunk levels of detail: the two fixed meshes (level 2: 41 vertices, level 3:
// all 145) with their vertex orders, texture coordinates and batches, and the quad-tree
// index builder for chunks with holes or finer neighbours, which splits edges toward
// finer neighbours so that no cracks open.
//
// Grid numbering: corner vertex (c, r) is 17r + c (c, r in 0..8), the centre of cell
// (c, r) is 17r + 9 + c (c, r in 0..7). Main thread only.
#pragma once

#include <cstdint>

#include "Gx/CGxDevice/CGxTypes.h"
#include "Quorrel/C2Vector.h"

constexpr uint32_t CHUNK_VERTEX_COUNT = 145;
constexpr uint32_t CHUNK_INDEX_COUNT = 768;
constexpr uint32_t CHUNK_LOD_LEVELS = 4;

// One level's fixed mesh. Slots are the vertex buffer positions of the mesh, numbered in
// the order its index list first uses them; levels 0 and 1 have no mesh (zero counts).
struct CHUNKLOD {
  uint32_t vertexCount;
  uint32_t indexCount;
  uint16_t vertexMap[CHUNK_VERTEX_COUNT];  // slot -> grid index
  uint16_t indices[CHUNK_INDEX_COUNT];     // in slots
  NQuorrel::C2Vector detailCoords[CHUNK_VERTEX_COUNT];
  NQuorrel::C2Vector alphaCoords[CHUNK_VERTEX_COUNT];
  CGxBatch batch;
};

// Grid indices of the four corners, from which chunk distances are measured.
extern const uint16_t g_chunkLodCornerVertices[4];

// Builds the tables of every level; called at map initialisation, again harmlessly.
void BuildChunkLodTables();
// The level's tables (level below CHUNK_LOD_LEVELS, else fatal).
const CHUNKLOD& ChunkLod(uint32_t level);

// The write pointer BuildLodIndices appends at: the caller sets it to its index array
// (room for 768 indices) before the first call and reads it back afterwards.
void MapLodSetPrimPtr(uint16_t* ptr);
uint16_t* MapLodPrimPtr();

// Appends the indices (grid numbering) of the quad-tree node of the given depth centred
// on grid column x, row y. The chunk renderer calls it with depth 0, x = y = 4, lod the
// chunk's level, holes the chunk's hole bits and neighbourLods four bytes: byte i the
// level of the neighbour across edge i when it is drawn finer, else lod (byte 0 toward
// y - 1, 1 toward x + 1, 2 toward y + 1, 3 toward x - 1). Fatal without a write pointer.
void BuildLodIndices(uint32_t depth, uint32_t lod, uint32_t neighbourLods, uint32_t holes, uint32_t x, uint32_t y);
