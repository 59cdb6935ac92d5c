#include <gtest/gtest.h>

#include "ChunkLayer.h"
#include "Map.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapTestSupport.h"

using MapMemTest = MapTest;
using MapMemDeathTest = MapTest;

TEST_F(MapMemTest, StatsStartAtZero) {
  int32_t stats[2 * MAP_MEMSTAT_KINDS];
  for (int32_t& value : stats) value = -1;
  CMap::GetMemStats(stats);
  for (int32_t value : stats) EXPECT_EQ(value, 0);
}

TEST_F(MapMemTest, LinksCountTheirOwnersReferences) {
  CMapArea* area = CMap::AllocArea();
  CMapChunk* chunk = CMap::AllocChunk();
  EXPECT_EQ(CMap::s_areaList.Head(), area);
  EXPECT_EQ(CMap::s_chunkList.Head(), chunk);
  EXPECT_EQ(chunk->m_type, MAPOBJ_TYPE_BASEOBJ | MAPOBJ_TYPE_CHUNK);
  EXPECT_EQ(area->m_texIdCount, static_cast<uint32_t>(MAP_AREA_MAX_TEXTURES));
  CMapBaseObjLink* first = CMap::AllocBaseObjLink(chunk);
  CMapBaseObjLink* second = CMap::AllocBaseObjLink(chunk);
  first->m_ref = area;
  area->m_chunkLinkList.LinkNode(first, BTPL_LINK_BEFORE);
  EXPECT_EQ(chunk->m_refCount, 2);
  EXPECT_EQ(chunk->m_parentLinkList.Head(), first);
  EXPECT_EQ(chunk->m_parentLinkList.Next(first), second);
  CMap::FreeBaseObjLink(first);
  EXPECT_EQ(chunk->m_refCount, 1);
  EXPECT_EQ(area->m_chunkLinkList.Head(), nullptr);
  EXPECT_EQ(chunk->m_parentLinkList.Head(), second);
  CMap::FreeBaseObjLink(second);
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
  EXPECT_EQ(stats[MAP_MEMSTAT_KINDS + MAP_MEMSTAT_LAYER], 2);
  EXPECT_EQ(CMap::AllocChunkLayer(), b);
  EXPECT_EQ(CMap::AllocChunkLayer(), a);
  CMap::FreeChunkLayer(a);
  CMap::FreeChunkLayer(b);
}

TEST_F(MapMemTest, ChunkLiquidSlotIsClearedOnRelease) {
  CChunkLiquid* slot = CMap::AllocChunkLiquid();
  EXPECT_EQ(CMap::s_chunkLiquidList.Head(), slot);
  CMap::FreeChunkLiquid(&slot);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(CMap::s_chunkLiquidList.Head(), nullptr);
}

// Each release refuses an object that is still referenced or still owns something.
TEST_F(MapMemDeathTest, ReleasesCheckReferencesFirst) {
  struct Case {
    const char* message;
    void (*run)();
  } cases[] = {
      {"area->chunkLinkList.Head\\(\\) == __null",
       [] {
         CMapArea* area = CMap::AllocArea();
         CMapChunk* chunk = CMap::AllocChunk();
         area->m_chunkLinkList.LinkNode(CMap::AllocBaseObjLink(chunk), BTPL_LINK_BEFORE);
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
         chunk->m_shadowGxTexture = reinterpret_cast<CGxTex*>(16);
         CMap::FreeChunk(chunk);
       }},
      {"owner", [] { CMap::AllocBaseObjLink(nullptr); }},
  };
  for (const Case& c : cases) EXPECT_DEATH(c.run(), c.message);
}
