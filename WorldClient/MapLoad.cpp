// Loading a map: its world table and low-detail heights, then every area around
// the start read at once. A missing or damaged world table refuses the map; a
// missing or unusable low-detail file only means no far terrain.
#include <cstring>

#include "DayNight.h"
#include "DetailDoodad.h"
#include "Gx/CGxDevice/CGxShader.h"
#include "Map.h"
#include "MapAreaLow.h"
#include "MapFootprint.h"
#include "MapLight.h"
#include "MapObj.h"
#include "MapPlace.h"
#include "MapStream.h"
#include "MapTableRead.h"
#include "SErr.h"
#include "SFile.h"
#include "SStr.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/Texture/Texture.h"
#include "World.h"
#include "WorldLog.h"
#include "WorldModelCalls.h"
#include "WorldScene.h"

namespace {

// The terrain drawing flags, from the world's switches and the shaders loaded.
void SetTerrainFlags() {
  // LoadMap works these out once per load, so the shaders must be loaded by then. Specular hangs
  // on pixel shaders: with the specular switch on and pixel shaders off, both s_bSpecularShaders
  // and s_enableSpecularTerrain come out 0.
  uint32_t enables = CWorld::s_enables;
  auto loaded = [](int32_t shader) {
    return CMap::s_terrainShaders[shader] != nullptr && CMap::s_terrainShaders[shader]->m_valid != 0;
  };
  CMap::s_bPixelShaders = (enables & WORLD_ENABLE_PIXEL_SHADERS) ? 1 : 0;
  CMap::s_bSpecularShaders = CMap::s_bPixelShaders && (enables & WORLD_ENABLE_SPECULAR) ? 1 : 0;
  CMap::s_enableSpecularTerrain = CMap::s_bSpecularShaders && loaded(MAP_SHADER_TERRAINP_S) ? 1 : 0;
  CMap::s_enableTerrainShader =
      CMap::s_bPixelShaders && loaded(MAP_SHADER_TERRAINP) && loaded(MAP_SHADER_TERRAINP_US) ? 1 : 0;
  CMap::s_bTriangleStrips = (enables & WORLD_ENABLE_TRIANGLE_STRIPS) ? 1 : 0;
}

void ReportProgress(float progress) {
  if (CMap::s_loadProgressCallback) CMap::s_loadProgressCallback(progress, CMap::s_loadProgressUserArg);
}

// Both outputs are cleared first, so a failed read leaves null and 0. After a success the caller
// owns the buffer and must hand it to SFileUnloadFile.
bool LoadImage(const char* name, void** data, uint32_t* size) {
  *data = nullptr;
  *size = 0;
  return SFileLoadFile(name, data, size, 0, nullptr) != 0;
}

// Shared models and textures no one uses any more go.
void FlushUnused() {
  // Map objects go first: their destructor releases texture handles, and the texture flushes can
  // then find those textures unused.
  CMapObj::PurgeUnused();
  ModelCacheFlush();
  TextureFlushHook();
  TextureGxCacheFlush();
}

// Every model and texture read queued by the load has been delivered.
void CheckAllLoaded() {
  // Holds only once AsyncFileReadWaitAll has returned, so both callers wait first.
  if (!ModelAllLoaded()) SErrDisplayError(BRASK_ERR_ASSERT, "MapLoad", __LINE__, "ModelAllLoaded()", 0, 1);
  if (!TextureAllLoaded()) SErrDisplayError(BRASK_ERR_ASSERT, "MapLoad", __LINE__, "TextureAllLoaded()", 0, 1);
}

}  // namespace

// Returns nothing because the map loads either way: a file that cannot be read is passed over
// silently, a rejected one is logged.
void ReadWdlFile() {
  char name[MAP_NAME_MAX];
  SStrPrintf(name, sizeof(name), "%s\\%s.wdl", CMap::s_mapDirectory, CMap::s_mapName);
  void* data;
  uint32_t size;
  if (!LoadImage(name, &data, &size)) return;
  const char* error = nullptr;
  uint32_t leftOut = 0;
  if (!MapParseWdl(static_cast<const uint8_t*>(data), size, CMap::s_wdlOffsets, CMap::s_wdlAreas, &leftOut, &error))
    WorldLogWrite("%s: %s; the map has no far terrain", name, error);
  else if (leftOut)
    WorldLogWrite("%s: %u areas without their MARE chunk left out of the far terrain", name, leftOut);
  SFileUnloadFile(data);
}

bool ReadWdtFile() {
  void* data;
  uint32_t size;
  if (!LoadImage(CMap::s_wdtFileName, &data, &size)) {
    WorldLogWrite("%s: cannot be opened; the map is not loaded", CMap::s_wdtFileName);
    return false;
  }
  SMapWdtImage* image = new SMapWdtImage;
  const char* error = nullptr;
  bool read = MapParseWdt(static_cast<const uint8_t*>(data), size, image, &error);
  // The buffer goes before the result is looked at, so neither the image nor the error text may
  // point into it.
  SFileUnloadFile(data);
  if (!read) {
    WorldLogWrite("%s: %s; the map is not loaded", CMap::s_wdtFileName, error);
    delete image;
    return false;
  }
  CMap::s_wdtVersion = image->version;
  std::memcpy(CMap::s_wdtHeader, image->header, sizeof(CMap::s_wdtHeader));
  std::memcpy(CMap::s_areaInfo, image->areaInfo, sizeof(CMap::s_areaInfo));
  if (image->hasGlobalMapObj) {
    // Placed by the map-object placements from this name and record.
    std::memcpy(CMap::s_globalMapObjName, image->globalMapObjName, sizeof(CMap::s_globalMapObjName));
    CMap::s_globalMapObjDef = image->globalMapObjDef;
    // The record's own id is replaced by one from a counter that runs downward: a counter at -5
    // gives 4294967291 and moves on to -6.
    CMap::s_globalMapObjDef.uniqueId = static_cast<uint32_t>(CMap::s_nextLocalUniqueId--);
    CMap::s_bGlobalMapObj = 1;
  } else if (image->globalMapObjSkipped) {
    WorldLogWrite("%s: global map object left out: %s", CMap::s_wdtFileName, image->globalMapObjSkipped);
  }
  delete image;
  return true;
}

// Old areas and unused objects go before the new tables are read, and the two placement lists must
// be empty by then. A world table that cannot be read gives false; UnloadMap then undoes the
// partial load, including the global light made here.
bool CMap::LoadMap(const char* mapName, int32_t mapId) {
  if (!mapName) SErrDisplayError(BRASK_ERR_ASSERT, "MapLoad", __LINE__, "mapName", 0, 1);
  SetTerrainFlags();
  SStrPrintf(s_mapDirectory, sizeof(s_mapDirectory), "World\\Maps\\%s", mapName);
  SStrCopy(s_mapName, mapName, sizeof(s_mapName));
  SStrPrintf(s_wdtFileName, sizeof(s_wdtFileName), "%s\\%s.wdt", s_mapDirectory, s_mapName);
  s_globalLight = MapLightCreate(1, 0);
  PurgeAllMapAreas();
  CMapObj::PurgeUnused();
  DetailDoodadResetMissing();
  MapFootprintClear();
  if (s_doodadDefLinkList.Head()) SErrDisplayError(BRASK_ERR_ASSERT, "MapLoad", __LINE__, "doodadDef == __null", 0, 1);
  if (s_mapObjDefLinkList.Head()) SErrDisplayError(BRASK_ERR_ASSERT, "MapLoad", __LINE__, "mapObjDef == __null", 0, 1);
  s_mapId = mapId;
  s_bActive = 1;
  // Cleared before the read because ReadWdtFile sets it only when the table has a usable global
  // object.
  s_bGlobalMapObj = 0;
  // Stays set until the load ends; each way out below has to clear it, along with the progress
  // callback.
  s_bSyncLoad = 1;
  ReadWdlFile();
  ReportProgress(0.1f);
  if (!ReadWdtFile()) {
    UnloadMap();
    s_mapId = -1;
    s_bSyncLoad = 0;
    s_loadProgressCallback = nullptr;
    return false;
  }
  ReportProgress(0.25f);
  if (s_bGlobalMapObj) CreateMapObjDefFromFile(s_globalMapObjName, s_globalMapObjDef, nullptr);
  UpdateMapAroundCamera(0);
  // Reads queued by the update must be finished here, since CheckAllLoaded reports anything still
  // outstanding.
  AsyncFileReadWaitAll();
  char lights[MAP_NAME_MAX];
  SStrPrintf(lights, sizeof(lights) - 1, "%s\\%s", s_mapDirectory, "lights.lit");
  DayNightInitialize(lights, s_bGlobalMapObj != 0);
  CheckAllLoaded();
  s_bSyncLoad = 0;
  s_loadProgressCallback = nullptr;
  return true;
}

// Reloads the surroundings of the camera for the map already set: neither table is read again, and
// the names and the global light stay.
void CMap::PreloadMap() {
  PurgeAllMapAreas();
  MapFootprintClear();
  FlushUnused();
  s_bSyncLoad = 1;
  UpdateMapAroundCamera(0);
  AsyncFileReadWaitAll();
  s_bSyncLoad = 0;
  CheckAllLoaded();
}

// Also runs after a failed ReadWdtFile, so it has to cope with a map whose day/night set-up was
// never reached.
void CMap::UnloadMap() {
  WorldSceneForgetMap();
  PurgeAllMapAreas();
  DestroyAllPlacements();
  MapFootprintClear();
  for (CMapAreaLow*& area : s_wdlAreas) {
    if (!area) continue;
    // The block is recorded in the area, so it is given back before the area is freed.
    s_farVertexBlocks.Release(area->m_vertexBlock);
    MapFreeAreaLow(area);
    area = nullptr;
  }
  std::memset(s_wdlOffsets, 0, sizeof(s_wdlOffsets));
  if (s_doodadDefLinkList.Head())
    SErrDisplayError(BRASK_ERR_ASSERT, "MapUnload", __LINE__, "doodadDefLinkList.Head() == __null", 0, 1);
  if (s_mapObjDefLinkList.Head())
    SErrDisplayError(BRASK_ERR_ASSERT, "MapUnload", __LINE__, "mapObjDefLinkList.Head() == __null", 0, 1);
  FlushUnused();
  DayNightShutdown();
  MapLightDestroy(s_globalLight);
  // Cleared so that MapLightUpdateGlobal does nothing until the next load makes a light.
  s_globalLight = nullptr;
  std::memset(s_areaInfo, 0, sizeof(s_areaInfo));
  s_globalMapObjName[0] = '\0';
  s_bActive = 0;
  s_bGlobalMapObj = 0;
}
