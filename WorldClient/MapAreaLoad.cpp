// Preparing an area: its tile named, read at once or queued, parsed in place.
//
// A tile that cannot be opened, read or parsed leaves its area without terrain: the
// area stays prepared (bit 1 of its SMAreaInfo, listed in the map's area links, no
// areaTable entry) so that streaming does not ask for it again until it has left the
// prepare rectangle, and one line in World.log says why.
#include <cstdio>
#include <cstring>

#include "Map.h"
#include "MapArea.h"
#include "MapAreaFormat.h"
#include "MapAreaLoad.h"
#include "MapAreaLog.h"
#include "MapTexture.h"
#include "SErr.h"
#include "SFile.h"
#include "SLock.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"

namespace {

// The largest tile file read: far above any real tile (a few megabytes), so that a
// damaged archive entry cannot ask for an unbounded block.
const uint32_t kMaxTileBytes = 64u << 20;
// Texture names are paths of the data archives.
const size_t kMaxTextureName = 260;

#define MAPPREPARE_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapPrepare", __LINE__, text, 0, 1)
#define MAPAREA_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapArea", __LINE__, text, 0, 1)

// The area keeps no terrain: no bytes, no textures, no chunk may be made from it.
void LeaveWithoutTerrain(CMapArea* area, const char* reason) {
  MapAreaLog(area, "%s; the area has no terrain", reason);
  if (area->m_rawAreaData) CMapState::FreeAreaData(area->m_rawAreaData);
  area->m_rawAreaData = nullptr;
  area->m_rawAreaSize = 0;
  area->m_texIdCount = 0;
}

// Held by whoever reads a tile's bytes: the loader thread during a read, the
// synchronous path during its read and parse.
CDebugSCritSect* s_readLock = nullptr;

// Reads the tile file at once (while CMap::s_bSyncLoad) or queues the read.
void ReadAdtFile(CMapArea* area, const char* name);
// The queued read's completion, on the main thread.
void AsyncReadDone(void* area);
// Fills the texture table from MTEX's size bytes of names, in order: at most 96, a
// name without its zero is left out, with specular terrain the "_s" name is loaded.
void LoadTextures(CMapArea* area, const char* names, uint32_t size);

}  // namespace

void PrepareMapArea(int32_t ax, int32_t ay) {
  MAPPREPARE_CHECK(ax >= 0 && ax < MAP_AREAS_PER_SIDE && ay >= 0 && ay < MAP_AREAS_PER_SIDE, "area index");
  char name[MAP_AREA_TILE_NAME_MAX];
  MapAreaTileName(ax, ay, name, sizeof(name));
  int32_t index = ay * MAP_AREAS_PER_SIDE + ax;
  MAPPREPARE_CHECK(CMap::s_areaInfo[index].flags & SMAreaInfo::FLAG_EXISTS,
                   "areaInfo[index].flags & SMAreaInfo::FLAG_EXISTS");
  MAPPREPARE_CHECK(CMap::s_areaTable[index] == nullptr, "areaTable[index] == __null");
  CMap::s_areaInfo[index].flags |= SMAreaInfo::FLAG_PREPARED;
  CMapArea* area = CMap::AllocArea();
  MAPPREPARE_CHECK(area, "area");
  CMapBaseObjLink* link = CMap::AllocBaseObjLink(area);
  CMap::s_areaLinkList.LinkNode(link, BTPL_LINK_BEFORE);
  area->m_ay = ay;
  area->m_index = index;
  area->m_ax = ax;
  area->m_firstChunkX = ax * MAP_CHUNKS_PER_AREA_SIDE;
  area->m_flags = 0;
  area->m_firstChunkY = ay * MAP_CHUNKS_PER_AREA_SIDE;
  MapAreaCorner(ax, ay, &area->m_corner.x, &area->m_corner.y);
  area->m_corner.z = 0.0f;
  ReadAdtFile(area, name);
}

namespace {

void ReadAdtFile(CMapArea* area, const char* name) {
  // Made at the first read (on the main thread) and kept to the end of the program.
  static CDebugSCritSect s_lock;
  s_readLock = &s_lock;
  SFileObject* file = nullptr;
  if (!SFileOpenFile(name, &file) || !file) {
    LeaveWithoutTerrain(area, "the tile cannot be opened");
    return;
  }
  uint32_t high = 0;
  uint32_t size = SFileGetFileSize(file, &high);
  if (high != 0 || size == 0 || size > kMaxTileBytes) {
    SFileCloseFile(file);
    LeaveWithoutTerrain(area, "the tile's size is out of range");
    return;
  }
  MAPAREA_CHECK(area->m_rawAreaData == nullptr, "rawAreaData == __null");
  area->m_rawAreaData = static_cast<uint8_t*>(CMapState::AllocAreaData(size));
  area->m_rawAreaSize = size;
  if (CMap::s_bSyncLoad) {
    uint32_t read = 0;
    s_readLock->Enter(__FILE__, __LINE__);
    bool whole = SFileReadFile(file, area->m_rawAreaData, size, &read, nullptr) && read == size;
    if (whole) {
      ParseAdtFile(area);
    } else {
      LeaveWithoutTerrain(area, "the tile cannot be read");
    }
    s_readLock->Leave(__FILE__, __LINE__);
    SFileCloseFile(file);
    return;
  }
  CAsyncObject* request = AsyncFileReadAllocObject();
  MAPAREA_CHECK(request, "asyncObject");
  request->file = file;
  request->offset = 0;
  request->buffer = area->m_rawAreaData;
  request->size = size;
  request->userArg = area;
  request->userPostloadCallback = &AsyncReadDone;
  request->readLock = s_readLock;
  area->m_adtFile = file;
  area->m_asyncObject = request;
  CMap::s_areaReads[area->m_index] = request;
  AsyncFileReadObject(request);
}

void AsyncReadDone(void* arg) {
  CMapArea* area = static_cast<CMapArea*>(arg);
  MAPAREA_CHECK(area, "area");
  CAsyncObject* request = area->m_asyncObject;
  if (request->bytesRead == request->size) {
    ParseAdtFile(area);
  } else {
    LeaveWithoutTerrain(area, "the tile cannot be read");
  }
  CMap::s_areaReads[area->m_index] = nullptr;
  AsyncFileReadDestroyObject(request);
  area->m_asyncObject = nullptr;
  SFileCloseFile(area->m_adtFile);
  area->m_adtFile = nullptr;
}

}  // namespace

bool ParseAdtFile(CMapArea* area) {
  MAPAREA_CHECK(CMap::s_bActive, "CMap::bActive");
  MAPAREA_CHECK(area && area->m_rawAreaData, "data");
  SMAreaLayout layout;
  const char* failure = nullptr;
  if (!MapAreaLocateChunks(area->m_rawAreaData, area->m_rawAreaSize, &layout, &failure)) {
    LeaveWithoutTerrain(area, failure);
    return false;
  }
  area->m_chunkInfo = reinterpret_cast<const SMChunkInfo*>(layout.mcin);
  area->m_doodadDefs = reinterpret_cast<const SMDoodadDef*>(layout.mddf);
  area->m_doodadDefCount = layout.mddfCount;
  area->m_mapObjDefs = reinterpret_cast<const SMMapObjDef*>(layout.modf);
  area->m_mapObjDefCount = layout.modfCount;
  area->m_doodadNames = layout.mmdx;
  area->m_doodadNamesSize = layout.mmdxSize;
  area->m_doodadNameOffsets = reinterpret_cast<const uint32_t*>(layout.mmid);
  area->m_doodadNameOffsetCount = layout.mmidCount;
  area->m_mapObjNames = layout.mwmo;
  area->m_mapObjNamesSize = layout.mwmoSize;
  area->m_mapObjNameOffsets = reinterpret_cast<const uint32_t*>(layout.mwid);
  area->m_mapObjNameOffsetCount = layout.mwidCount;
  LoadTextures(area, layout.mtex, layout.mtexSize);
  CMap::s_areaTable[area->m_index] = area;
  CMap::s_areaReads[area->m_index] = nullptr;
  return true;
}

namespace {

void LoadTextures(CMapArea* area, const char* names, uint32_t size) {
  MAPAREA_CHECK(names, "texNames");
  area->m_texIdCount = 0;
  uint32_t offset = 0;
  while (offset < size) {
    const char* name = names + offset;
    size_t length = strnlen(name, size - offset);
    if (length == size - offset) {
      MapAreaLog(area, "its last texture name has no end; left out");
      break;
    }
    if (area->m_texIdCount == MAP_AREA_MAX_TEXTURES) {
      MapAreaLog(area, "more than %d textures; the rest left out", MAP_AREA_MAX_TEXTURES);
      break;
    }
    char specular[kMaxTextureName];
    const char* load = name;
    if (CMap::EnableSpecularTerrain()) {
      if (MapAreaSpecularName(name, specular, sizeof(specular))) {
        load = specular;
      } else {
        MapAreaLog(area, "no specular name for %s; the plain texture is used", name);
      }
    }
    area->m_texIdTable[area->m_texIdCount++] = LoadMapTexture(load);
    offset += uint32_t(length) + 1;
  }
}

}  // namespace
