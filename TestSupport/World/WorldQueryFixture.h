// Test support for the world's queries: terrain chunks placed straight into the map's
// area table (no tile file), with heights from a function of the chunk-local vertex
// position, an optional header for holes, area id and shadow flag.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "MapArea.h"
#include "MapChunk.h"
#include "MapChunkFormat.h"
#include "MapGrid.h"
#include "MapQueries.h"
#include "MapState.h"
#include "Quorrel/C2Vector.h"
#include "TestChunkGrid.h"

class WorldQueryTerrain {
public:
  WorldQueryTerrain() {
    if (CMapQueries::s_segmentCells.Count() < 2048) CMapQueries::s_segmentCells.SetCount(2048);
  }
  ~WorldQueryTerrain() {
    for (auto& c : m_chunks) c->chunk.m_areaId = 0;
    for (auto& a : m_areas) {
      std::memset(a->m_chunkTable, 0, sizeof(a->m_chunkTable));
      CMapState::s_areaTable[a->m_index] = nullptr;
    }
  }

  // Height of a chunk-local (x, y), z relative to the chunk's base height.
  using Height = std::function<float(float x, float y)>;

  // Chunk (gx, gy) of the global grid with base height z, area id and hole bits.
  CMapChunk* AddChunk(int32_t gx, int32_t gy, float z, const Height& height, uint32_t areaId = 0, uint16_t holes = 0) {
    CMapArea* area = Area(gx >> 4, gy >> 4);
    auto entry = std::make_unique<Entry>();
    CMapChunk& chunk = entry->chunk;
    float cx, cy;
    MapChunkCorner(gx, gy, &cx, &cy);
    chunk.m_chunkPosition = NQuorrel::C3Vector(cx, cy, z);
    chunk.m_gx = gx;
    chunk.m_gy = gy;
    chunk.m_cellX = gx * 8;
    chunk.m_cellY = gy * 8;
    chunk.m_areaId = areaId;
    for (uint32_t i = 0; i < MAP_CHUNK_VERTEX_COUNT; ++i) {
      NQuorrel::C2Vector p = TestChunkVertexXY(i);
      chunk.m_vertices[i] = NQuorrel::C3Vector(p.x, p.y, height(p.x, p.y));
    }
    entry->header.holes = holes;
    entry->header.areaId = areaId;
    chunk.m_header = &entry->header;
    area->m_chunkTable[(gy & 15) * 16 + (gx & 15)] = &chunk;
    m_chunks.push_back(std::move(entry));
    return &chunk;
  }
  // A full shadow map on the chunk: the texels whose bit is set by shadow(x, y).
  void SetShadow(CMapChunk* chunk, const std::function<bool(uint32_t x, uint32_t y)>& shadow) {
    for (auto& e : m_chunks)
      if (&e->chunk == chunk) {
        std::memset(e->shadow, 0, sizeof(e->shadow));
        for (uint32_t y = 0; y < 64; ++y)
          for (uint32_t x = 0; x < 64; ++x)
            if (shadow(x, y)) e->shadow[y * 8 + (x >> 3)] |= uint8_t(1u << (x & 7));
        e->header.flags |= 1u;
        chunk->m_mcsh = e->shadow;
        chunk->m_mcshSize = sizeof(e->shadow);
      }
  }

  static float Flat(float, float) { return 0.0f; }

private:
  struct Entry {
    CMapChunk chunk;
    SMChunk header{};
    uint8_t shadow[512] = {};
  };
  CMapArea* Area(int32_t ax, int32_t ay) {
    int32_t index = ay * 64 + ax;
    if (CMapState::s_areaTable[index]) return CMapState::s_areaTable[index];
    auto area = std::make_unique<CMapArea>();
    area->m_ax = ax;
    area->m_ay = ay;
    area->m_index = index;
    CMapState::s_areaTable[index] = area.get();
    m_areas.push_back(std::move(area));
    return CMapState::s_areaTable[index];
  }

  std::vector<std::unique_ptr<Entry>> m_chunks;
  std::vector<std::unique_ptr<CMapArea>> m_areas;
};
