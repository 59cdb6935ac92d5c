// Tearing the map state down: a map still loaded is unloaded, then every
// collection must be empty; anything left is a reference the purges missed.
#include "DetailDoodad.h"
#include "Map.h"
#include "MapChunkBuf.h"
#include "MapChunkRenderCombined.h"
#include "MapDoodadDef.h"
#include "MapFootprint.h"
#include "MapLight.h"
#include "MapLiquidBuf.h"
#include "MapMemInternal.h"
#include "MapObj.h"
#include "MapWater.h"
#include "Ripple.h"
#include "SErr.h"

#define MAP_CHECK_EMPTY(list, text) \
  if ((list).Head() != nullptr) SErrDisplayError(BRASK_ERR_ASSERT, "Map", __LINE__, text, 0, 1)

void CMap::Destroy() {
  if (s_bActive) UnloadMap();
  MAP_CHECK_EMPTY(s_areaList, "areaList.Head() == __null");
  MAP_CHECK_EMPTY(s_chunkList, "chunkList.Head() == __null");
  MAP_CHECK_EMPTY(s_entityList, "entityList.Head() == __null");
  MAP_CHECK_EMPTY(s_mapObjDefHash, "mapObjDefHash.Head() == __null");
  MAP_CHECK_EMPTY(s_mapObjDefGroupList, "mapObjDefGroupList.Head() == __null");
  MAP_CHECK_EMPTY(s_doodadDefHash, "doodadDefHash.Head() == __null");
  MAP_CHECK_EMPTY(s_chunkLiquidList, "chunkLiquidList.Head() == __null");
  MAP_CHECK_EMPTY(s_areaLinkList, "areaLinkList.Head() == __null");
  MAP_CHECK_EMPTY(s_doodadDefLinkList, "doodadDefLinkList.Head() == __null");
  MAP_CHECK_EMPTY(s_mapObjDefLinkList, "mapObjDefLinkList.Head() == __null");
  MAP_CHECK_EMPTY(g_doodadDefUpdateList, "doodadDefUpdateList.Head() == __null");
  // The water's and the ripples' textures and the water's shader, the liquid buffers,
  // then the chunks' shadow colour, buffers and recycled textures.
  MapObjShutdown();
  DetailDoodadShutdown();
  MapFootprintShutdown();
  MapLightShutdown();
  WaterReleaseTextures();
  WaterRipplesReleaseTextures();
  WaterReleaseShader();
  DestroyLiquidBufferPool();
  MapChunkShadowColorTextureDestroy();
  DestroyChunkBufferPools();
  MapMemDestroyPools();
  MapReleaseSharedResources();
}
