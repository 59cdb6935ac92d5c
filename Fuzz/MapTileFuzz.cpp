// libFuzzer harness of the terrain tile reader and chunk creation. The first byte
// picks the terrain paths (bit 0 the terrain shader, bit 1 specular terrain); the rest
// is a tile file, parsed as area (31, 32) of a loaded map, after which each of its
// 256 chunks is created and the area destroyed. A tile or chunk left out is fine; any
// crash, assertion or sanitizer report is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzInterface.h"
#include "Map.h"
#include "MapArea.h"
#include "MapAreaLoad.h"
#include "MapChunk.h"
#include "MapChunkCreate.h"
#include "MapStream.h"
#include "World.h"

namespace {

const int32_t kAx = 31;
const int32_t kAy = 32;

bool Start() {
  // The installation holds no textures: every layer gets the default one.
  FuzzStartInterface("MapTileFuzz");
  CMap::Initialize();
  strcpy(CMap::s_mapDirectory, "World\\Maps\\Fuzz");
  strcpy(CMap::s_mapName, "Fuzz");
  CMap::s_bActive = 1;
  CWorld::s_enables = 0x40;  // terrain shadows
  // The map keeps released chunk layers for reuse until it is destroyed.
  atexit([] {
    CMap::s_bActive = 0;
    CMap::Destroy();
  });
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_started = Start();
  (void)s_started;
  if (size < 2 || size > 1u << 24) return 0;
  CMap::s_enableTerrainShader = data[0] & 1;
  CMap::s_enableSpecularTerrain = (data[0] >> 1) & 1;
  // The area as PrepareMapArea leaves it once its read has delivered the bytes, in a
  // block of their exact size so that a read past them is caught.
  int32_t index = kAy * MAP_AREAS_PER_SIDE + kAx;
  CMap::s_areaInfo[index].flags = SMAreaInfo::FLAG_EXISTS | SMAreaInfo::FLAG_PREPARED;
  CMapArea* area = CMap::AllocArea();
  CMap::s_areaLinkList.LinkNode(CMap::AllocBaseObjLink(area), BTPL_LINK_BEFORE);
  area->m_ax = kAx;
  area->m_ay = kAy;
  area->m_index = index;
  area->m_firstChunkX = kAx * MAP_CHUNKS_PER_AREA_SIDE;
  area->m_firstChunkY = kAy * MAP_CHUNKS_PER_AREA_SIDE;
  area->m_texIdCount = 0;
  area->m_rawAreaSize = uint32_t(size - 1);
  area->m_rawAreaData = static_cast<uint8_t*>(CMap::AllocAreaData(area->m_rawAreaSize));
  memcpy(area->m_rawAreaData, data + 1, size - 1);
  if (ParseAdtFile(area)) {
    for (int32_t i = 0; i < MAP_CHUNKS_PER_AREA; ++i)
      PrepareMapChunk(area, i % MAP_CHUNKS_PER_AREA_SIDE, i / MAP_CHUNKS_PER_AREA_SIDE);
  }
  PurgeAllMapAreas();
  return 0;
}
