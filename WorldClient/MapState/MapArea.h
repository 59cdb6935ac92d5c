// A terrain tile of the map (an area): its tile file's bytes, the textures the
// tile names, and its 16 × 16 chunks as they are created.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "MapBaseObj.h"
#include "MapGrid.h"
#include "Quorrel/C3Vector.h"

class CMapChunk;
struct CAsyncObject;
struct SMChunkInfo;
struct SMDoodadDef;
struct SMMapObjDef;
struct SFileObject;

#define MAP_AREA_MAX_TEXTURES 96

class CMapArea : public CMapBaseObj {
public:
  // Everything cleared, the texture table's count at its capacity with null handles.
  CMapArea();
  // Fatal while a read is still open; frees the tile's bytes and unlinks what
  // is left of the chunk list.
  ~CMapArea() override;

  NQuorrel::C3Vector m_corner;  // the area's largest X and Y, Z 0
  int32_t m_ax = 0;
  int32_t m_ay = 0;
  int32_t m_firstChunkX = 0;              // ax × 16
  int32_t m_firstChunkY = 0;              // ay × 16
  int32_t m_index = 0;                    // ay × 64 + ax
  SFileObject* m_adtFile = nullptr;       // open while a read is in progress
  CAsyncObject* m_asyncObject = nullptr;  // the pending read
  uint32_t m_texIdCount = 0;
  HTEXTURE m_texIdTable[MAP_AREA_MAX_TEXTURES] = {};
  CMapBaseObjChildList m_chunkLinkList;
  CMapChunk* m_chunkTable[MAP_CHUNKS_PER_AREA] = {};
  uint8_t* m_rawAreaData = nullptr;  // the whole tile (CMapState::AllocAreaData)
  uint32_t m_rawAreaSize = 0;
  // Into m_rawAreaData, set by the parser.
  const SMChunkInfo* m_chunkInfo = nullptr;
  const SMDoodadDef* m_doodadDefs = nullptr;
  const SMMapObjDef* m_mapObjDefs = nullptr;
  uint32_t m_doodadDefCount = 0;
  uint32_t m_mapObjDefCount = 0;
  const char* m_doodadNames = nullptr;            // MMDX
  const char* m_mapObjNames = nullptr;            // MWMO
  const uint32_t* m_doodadNameOffsets = nullptr;  // MMID
  const uint32_t* m_mapObjNameOffsets = nullptr;  // MWID
  // Sizes of the parsed chunks' data, for the bounds checks of their users.
  uint32_t m_doodadNamesSize = 0;
  uint32_t m_mapObjNamesSize = 0;
  uint32_t m_doodadNameOffsetCount = 0;
  uint32_t m_mapObjNameOffsetCount = 0;
  // Chunks refused for damage, one bit per chunk index: never asked for again while
  // the area stays.
  uint32_t m_refusedChunks[MAP_CHUNKS_PER_AREA / 32] = {};
};
