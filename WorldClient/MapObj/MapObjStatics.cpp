/*
 * Holds what all map objects share for drawing: the pixel shaders, the vertex and index buffer
 * lists and a 256-entry alpha table. MapObjInitialize must run before groups can take blocks from
 * the lists, and MapObjShutdown releases the shaders and lists.
 */
#include "Gx/GxApi/GxApi.h"
#include "MapObj.h"
#include "MapPools.h"
#include "MapTexture.h"

uint8_t g_mapObjDepthAlpha[256];
CGxPixelShader* g_mapObjShaders[MAPOBJ_SHADER_COUNT];

namespace {

const char* const kShaderFiles[MAPOBJ_SHADER_COUNT] = {
    "Shaders\\Pixel\\MapObjOverbright.bls",   "Shaders\\Pixel\\MapObjSpecular.bls",
    "Shaders\\Pixel\\MapObjMetal.bls",        "Shaders\\Pixel\\MapObjExtWater0.bls",
    "Shaders\\Pixel\\MapObjTransDiffuse.bls", "Shaders\\Pixel\\MapObjTransSpecular.bls",
};

VBBList s_vertexList;
VBBList s_indexList;

}  // namespace

HTEXTURE MapObjLoadTexture(const char* fileName) { return g_mapPools.created ? LoadMapTexture(fileName) : nullptr; }

VBBList* MapObjVertexBufferList() { return &s_vertexList; }
VBBList* MapObjIndexBufferList() { return &s_indexList; }

void MapObjInitialize() {
  for (uint32_t i = 0; i < MAPOBJ_SHADER_COUNT; ++i) {
    GxPixelShaderCreate(&g_mapObjShaders[i], kShaderFiles[i]);
  }
  for (uint32_t i = 0; i < 256; ++i) {
    // The integer halving maps 0 to 128 and 255 to 255, so no entry is below 128.
    g_mapObjDepthAlpha[i] = uint8_t(128 + i / 2);
  }
  s_vertexList.Create(GxPoolTarget_Vertex, GxPoolUsage_Dynamic, 4194304);
  s_indexList.Create(GxPoolTarget_Index, GxPoolUsage_Dynamic, 699050);
}

void MapObjShutdown() {
  // Purging comes first, while the lists whose blocks groups may hold still exist.
  CMapObj::PurgeUnused();
  s_vertexList.Destroy();
  s_indexList.Destroy();
  for (uint32_t i = 0; i < MAPOBJ_SHADER_COUNT; ++i) {
    GxPixelShaderRelease(&g_mapObjShaders[i]);
    g_mapObjShaders[i] = nullptr;
  }
}
