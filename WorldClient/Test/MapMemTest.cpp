/*
 * Checks how the map hands out, counts and takes back its areas, chunks, layers, liquids, links
 * and map objects. Links tie the objects together: one made for an owner raises that owner's
 * reference count until it is freed, so teardown runs from links to the objects they count. The
 * tests read pool state through the memory statistics, the heap report and the reuse of freed
 * addresses. The death tests cover releases that must stop the program, and the last test checks
 * the texture size estimate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChunkLayer.h"
#include "Map.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapObj.h"
#include "MapObjGroup.h"
#include "MapTestSupport.h"
#include "ObjectHeap.h"
#include "World.h"

using MapMemTest = MapTest;
using MapMemDeathTest = MapTest;

TEST_F(MapMemTest, StatsStartAtZero) {
  int32_t stats[2 * MAP_MEMSTAT_KINDS];
  // Filled with -1 so that an entry GetMemStats leaves unwritten fails the test instead of passing
  // as zero by chance.
  for (int32_t& value : stats) value = -1;
  CMap::GetMemStats(stats);
  for (int32_t value : stats) EXPECT_EQ(value, 0);
}

// The map's pools grow by the steps its objects come in: a block of doodad
// placements holds an area's worth.
TEST_F(MapMemTest, ThePoolsGrowByTheirBlocks) {
  // The report takes a plain function, so the lambda cannot capture; a static can be named without
  // capturing. It outlives the test body, hence the clear before use.
  static std::vector<std::string> s_lines;
  s_lines.clear();
  ObjectHeapReport(ObjectHeapGetGlobals(), false, [](const char* text) { s_lines.push_back(text); });
  struct Case {
    const char* name;
    unsigned perBlock;
  } cases[] = {{"WLIGHT", 128}, {"WDOODADDEF", 5000}, {"WENTITY", 128}, {"WMAPOBJDEFGROUP", 128}, {"WCHUNK", 512}};
  for (const Case& c : cases) {
    // The quotes and the space after them match the whole pool name, so a longer name that merely
    // contains this one is not taken for it.
    std::string wanted = std::string("\"") + c.name + "\" ";
    std::string perBlock = std::to_string(c.perBlock) + " objs per block";
    bool found = false;
    for (const std::string& line : s_lines)
      if (line.find(wanted) != std::string::npos) found = line.find(perBlock) != std::string::npos;
    EXPECT_TRUE(found) << c.name;
  }
}

TEST_F(MapMemTest, LinksCountTheirOwnersReferences) {
  CMapArea* area = CMap::AllocArea();
  CMapChunk* chunk = CMap::AllocChunk();
  EXPECT_EQ(CMap::s_areaList.Head(), area);
  EXPECT_EQ(CMap::s_chunkList.Head(), chunk);
  EXPECT_EQ(chunk->m_type, MAPOBJ_TYPE_BASEOBJ | MAPOBJ_TYPE_CHUNK);
  EXPECT_EQ(area->m_texIdCount, static_cast<uint32_t>(MAP_AREA_MAX_TEXTURES));
  // Making a link already counts a reference on the chunk and puts the link in its parent list, in
  // order of creation. The other end, m_ref and the area's list, is joined by hand below.
  CMapBaseObjLink* first = CMap::AllocBaseObjLink(chunk);
  CMapBaseObjLink* second = CMap::AllocBaseObjLink(chunk);
  first->m_ref = area;
  area->m_chunkLinkList.LinkNode(first, BTPL_LINK_BEFORE);
  EXPECT_EQ(chunk->m_refCount, 2);
  EXPECT_EQ(chunk->m_parentLinkList.Head(), first);
  EXPECT_EQ(chunk->m_parentLinkList.Next(first), second);
  // One free undoes both ends: the link leaves the area's list and the chunk's parent list, and
  // the count drops from 2 to 1.
  CMap::FreeBaseObjLink(first);
  EXPECT_EQ(chunk->m_refCount, 1);
  EXPECT_EQ(area->m_chunkLinkList.Head(), nullptr);
  EXPECT_EQ(chunk->m_parentLinkList.Head(), second);
  CMap::FreeBaseObjLink(second);
  // A new area starts with the count at its maximum although no texture was made here, and
  // FreeArea insists on zero.
  area->m_texIdCount = 0;
  CMap::FreeArea(area);
  CMap::FreeChunk(chunk);
  EXPECT_EQ(CMap::s_areaList.Head(), nullptr);
  EXPECT_EQ(CMap::s_chunkList.Head(), nullptr);
}

TEST_F(MapMemTest, LayersComeBackLastInFirstOut) {
  CChunkLayer* a = CMap::AllocChunkLayer();
  CChunkLayer* b = CMap::AllocChunkLayer();
  ASSERT_NE(a, b);
  CMap::FreeChunkLayer(a);
  CMap::FreeChunkLayer(b);
  int32_t stats[2 * MAP_MEMSTAT_KINDS];
  CMap::GetMemStats(stats);
  EXPECT_EQ(stats[MAP_MEMSTAT_LAYER], 0);
  // The first half of the array counts the objects in use and the second half the free ones, so
  // both layers show up there after their release.
  EXPECT_EQ(stats[MAP_MEMSTAT_KINDS + MAP_MEMSTAT_LAYER], 2);
  EXPECT_EQ(CMap::AllocChunkLayer(), b);
  EXPECT_EQ(CMap::AllocChunkLayer(), a);
  CMap::FreeChunkLayer(a);
  CMap::FreeChunkLayer(b);
}

TEST_F(MapMemTest, ChunkLiquidSlotIsClearedOnRelease) {
  CChunkLiquid* slot = CMap::AllocChunkLiquid();
  EXPECT_EQ(CMap::s_chunkLiquidList.Head(), slot);
  // Takes the address of the pointer so that the release can also clear the caller's copy.
  CMap::FreeChunkLiquid(&slot);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(CMap::s_chunkLiquidList.Head(), nullptr);
}

// Map objects and their groups come from the map's heaps, which hand the slot freed
// last out first; a released group leaves its parent's list of loaded groups.
TEST_F(MapMemTest, MapObjectsAndGroupsComeFromTheirHeaps) {
  CMapObjGroup* first = MapObjGroupAlloc();
  CMapObjGroup* second = MapObjGroupAlloc();
  EXPECT_NE(first->m_memHandle, second->m_memHandle);
  CMapObj* mapObj = MapObjAlloc();
  mapObj->m_loadedGroups.LinkNode(second, BTPL_LINK_BEFORE);
  uint32_t handle = second->m_memHandle;
  MapObjGroupFree(second);
  EXPECT_EQ(mapObj->m_loadedGroups.Head(), nullptr);
  CMapObjGroup* again = MapObjGroupAlloc();
  EXPECT_EQ(again, second);
  // The handle belongs to the slot, so it comes back unchanged with the address, while m_loaded
  // must read as in a fresh group.
  EXPECT_EQ(again->m_memHandle, handle);
  EXPECT_FALSE(again->m_loaded);
  // The object owns its groups: its release frees them with it.
  mapObj->m_groupPtrList[0] = first;
  mapObj->m_groupPtrList[1] = again;
  // The groups are entered by hand, so the count has to cover both entries for MapObjFree to
  // release them.
  mapObj->m_groupCount = 2;
  MapObjFree(mapObj);
  CMapObjGroup* reused[2] = {MapObjGroupAlloc(), MapObjGroupAlloc()};
  // Either order is accepted, because the test does not fix the order in which the object frees
  // its groups.
  EXPECT_TRUE((reused[0] == first && reused[1] == again) || (reused[0] == again && reused[1] == first));
  for (CMapObjGroup* group : reused) MapObjGroupFree(group);
}

// A map object made by name lives in the map's object heap until it is purged.
TEST_F(MapMemTest, MapObjectsByNameComeFromTheObjectHeap) {
  // Allocating and freeing once shows which slot the heap gives out next; Create must then return
  // that same slot and handle.
  CMapObj* a = MapObjAlloc();
  uint32_t handle = a->m_memHandle;
  MapObjFree(a);
  CMapObj* named = CMapObj::Create("World\\wmo\\Test\\Missing.wmo");
  EXPECT_EQ(named, a);
  EXPECT_EQ(named->m_memHandle, handle);
  // Release only gives up the reference. The purge that follows is what returns the object to the
  // heap and brings the count to zero.
  named->Release();
  CMapObj::PurgeUnused();
  EXPECT_EQ(CMapObj::Count(), 0u);
  EXPECT_EQ(MapObjAlloc(), a);  // back in the heap
  MapObjFree(a);
}

// Each release refuses an object that is still referenced or still owns something.
TEST_F(MapMemDeathTest, ReleasesCheckReferencesFirst) {
  // The messages are regular expressions, hence the escaped parentheses. They expect __null, the
  // form NULL takes in GCC and Clang once the macro is expanded. The lambdas capture nothing and
  // so convert to plain function pointers.
  struct Case {
    const char* message;
    void (*run)();
  } cases[] = {
      {"area->chunkLinkList.Head\\(\\) == __null",
       [] {
         CMapArea* area = CMap::AllocArea();
         CMapChunk* chunk = CMap::AllocChunk();
         area->m_chunkLinkList.LinkNode(CMap::AllocBaseObjLink(chunk), BTPL_LINK_BEFORE);
         // Cleared so that the link is the only thing left for FreeArea to object to; the next
         // case leaves the count alone and trips that check instead.
         area->m_texIdCount = 0;
         CMap::FreeArea(area);
       }},
      {"area->texIdTable.Count\\(\\) == 0", [] { CMap::FreeArea(CMap::AllocArea()); }},
      {"chunk->nLayers == 0",
       [] {
         CMapChunk* chunk = CMap::AllocChunk();
         chunk->m_nLayers = 1;
         CMap::FreeChunk(chunk);
       }},
      {"chunk->parentLinkList.Head\\(\\) == __null",
       [] {
         CMapChunk* chunk = CMap::AllocChunk();
         CMap::AllocBaseObjLink(chunk);
         CMap::FreeChunk(chunk);
       }},
      {"chunk->shadowGxTexture == __null",
       [] {
         CMapChunk* chunk = CMap::AllocChunk();
         // Any non-null value will do, since the check compares the pointer and stops before the
         // texture is used.
         chunk->m_shadowGxTexture = reinterpret_cast<CGxTex*>(16);
         CMap::FreeChunk(chunk);
       }},
      {"owner", [] { CMap::AllocBaseObjLink(nullptr); }},
      {"mapObj", [] { MapObjFree(nullptr); }},
      {"group", [] { MapObjGroupFree(nullptr); }},
  };
  // Each case runs in a child process, so the objects it leaves behind never reach this process's
  // pools.
  for (const Case& c : cases) EXPECT_DEATH(c.run(), c.message);
}

// Chunks with a combined shader texture count it alone; others their shadow and
// alpha textures, at the sizes the settings give.
TEST_F(MapMemTest, TerrainTextureEstimate) {
  CMapArea* area = CMap::AllocArea();
  CMapBaseObjLink* areaLink = CMap::AllocBaseObjLink(area);
  CMap::s_areaLinkList.LinkNode(areaLink, BTPL_LINK_BEFORE);
  CMapChunk* chunks[2] = {CMap::AllocChunk(), CMap::AllocChunk()};
  CChunkLayer* layers[2] = {CMap::AllocChunkLayer(), CMap::AllocChunkLayer()};
  for (CMapChunk* chunk : chunks) area->m_chunkLinkList.LinkNode(CMap::AllocBaseObjLink(chunk), BTPL_LINK_BEFORE);
  CGxTex* fake = reinterpret_cast<CGxTex*>(16);
  // Only this layer carries the alpha flag, so chunk 1 adds one alpha texture for its two layers.
  // Chunk 0 has neither shadow nor layers and adds nothing until it gets a shader texture.
  layers[1]->m_flags = CHUNK_LAYER_FLAG_ALPHA;
  chunks[1]->m_shadowGxTexture = fake;
  chunks[1]->m_layerList[0] = layers[0];
  chunks[1]->m_layerList[1] = layers[1];
  chunks[1]->m_nLayers = 2;
  struct Case {
    uint32_t shaderChunks;  // how many of the two chunks hold a shader texture
    int32_t shadowLevel, alphaLevel;
    uint32_t bytes;
  } cases[] = {
      {0, 0, 0, 8192 + 8192},         {0, 1, 0, 2048 + 8192}, {0, 0, 1, 8192 + 2048},
      {1, 0, 0, 16384 + 8192 + 8192}, {2, 0, 0, 2 * 16384},   {2, 1, 1, 2 * 4096},
  };
  // With one shader texture at level 0, chunk 0 adds 16384 and chunk 1 its shadow and alpha, 8192
  // each: 32768 in all. With two, chunk 1's shadow and alpha drop out, leaving 2 * 16384. Raising
  // a level from 0 to 1 quarters the size, as in 8192 to 2048.
  for (const Case& c : cases) {
    chunks[0]->m_shaderGxTexture = c.shaderChunks > 0 ? fake : nullptr;
    chunks[1]->m_shaderGxTexture = c.shaderChunks > 1 ? fake : nullptr;
    CWorld::s_shadowMapLevel = c.shadowLevel;
    CWorld::s_alphaMapLevel = c.alphaLevel;
    EXPECT_EQ(CMap::GetTerrainTextureBytes(), c.bytes) << c.shaderChunks << c.shadowLevel << c.alphaLevel;
  }
  // The made-up pointers and the layer count must be gone before FreeChunk, which refuses a chunk
  // that still holds a shadow texture or layers.
  chunks[0]->m_shaderGxTexture = chunks[1]->m_shaderGxTexture = nullptr;
  chunks[1]->m_shadowGxTexture = nullptr;
  chunks[1]->m_nLayers = 0;
  for (CChunkLayer* layer : layers) CMap::FreeChunkLayer(layer);
  while (CMapBaseObjLink* link = area->m_chunkLinkList.Head()) CMap::FreeBaseObjLink(link);
  for (CMapChunk* chunk : chunks) CMap::FreeChunk(chunk);
  CMap::FreeBaseObjLink(areaLink);
  area->m_texIdCount = 0;
  CMap::FreeArea(area);
}
