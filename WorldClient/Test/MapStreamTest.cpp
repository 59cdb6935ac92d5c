#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Base/Handle.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapObj.h"
#include "MapObjFixture.h"
#include "MapPlace.h"
#include "MapStream.h"
#include "MapTestSupport.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "World.h"
#include "WorldScene.h"
#include "WorldSceneView.h"

using NQuorrel::C3Vector;
using NQuorrel::CAaBox;

namespace {

// The streaming budget's clock: each chunk created costs a millisecond, and a spent
// budget adds 10 ms to every reading. s_lastSeen is the newest chunk counted.
uint32_t s_now;
bool s_spent;
CMapBaseObj* s_lastSeen;
uint32_t TestClock() {
  if (s_spent) return s_now += 10;
  CMapBaseObj* node = s_lastSeen ? CMap::s_chunkList.Next(s_lastSeen) : CMap::s_chunkList.Head();
  for (; node; node = CMap::s_chunkList.Next(node)) {
    ++s_now;
    s_lastSeen = node;
  }
  return s_now;
}
// Counts from the newest chunk on, or from the first when the list is empty.
void ResetClockCount() {
  s_lastSeen = nullptr;
  for (CMapBaseObj* node = CMap::s_chunkList.Head(); node; node = CMap::s_chunkList.Next(node)) s_lastSeen = node;
}

// The X of the fixture map's middle row of areas, and the Y of a chunk column.
const float kRowX = -266.67f;
float ColumnY(int32_t gx) { return MAP_HALF_SIZE - (static_cast<float>(gx) + 0.5f) * MAP_CHUNK_EDGE; }

bool AreaExists(int32_t gx, int32_t gy) {
  return CMap::s_areaInfo[(gy >> 4) * MAP_AREAS_PER_SIDE + (gx >> 4)].flags & SMAreaInfo::FLAG_EXISTS;
}

CMapChunk* ChunkAt(int32_t gx, int32_t gy) {
  CMapArea* area = CMap::s_areaTable[(gy >> 4) * MAP_AREAS_PER_SIDE + (gx >> 4)];
  return area ? area->m_chunkTable[(gy & 15) * MAP_CHUNKS_PER_AREA_SIDE + (gx & 15)] : nullptr;
}

// What must hold after every streaming pass.
void CheckFrame(int frame) {
  SCOPED_TRACE(frame);
  const CiRect& visible = CWorld::s_chunkRect;
  const CiRect& prepare = CWorld::s_prepareRect;
  for (int32_t gy = visible.miny; gy <= visible.maxy; ++gy) {
    for (int32_t gx = visible.minx; gx <= visible.maxx; ++gx) {
      if (AreaExists(gx, gy)) {
        ASSERT_NE(ChunkAt(gx, gy), nullptr) << gx << "," << gy;
      }
    }
  }
  // Every area of the prepare rectangle has been started.
  for (int32_t gy = prepare.miny; gy <= prepare.maxy; ++gy) {
    for (int32_t gx = prepare.minx; gx <= prepare.maxx; ++gx) {
      if (AreaExists(gx, gy)) {
        ASSERT_TRUE(CMap::s_areaInfo[(gy >> 4) * MAP_AREAS_PER_SIDE + (gx >> 4)].flags & SMAreaInfo::FLAG_PREPARED);
      }
    }
  }
  for (CMapBaseObjLink* link = CMap::s_areaLinkList.Head(); link; link = CMap::s_areaLinkList.Next(link)) {
    auto* area = static_cast<CMapArea*>(link->m_owner);
    ASSERT_TRUE(area->m_ax >= prepare.minx >> 4 && area->m_ax <= prepare.maxx >> 4 && area->m_ay >= prepare.miny >> 4 &&
                area->m_ay <= prepare.maxy >> 4)
        << area->m_ax << "," << area->m_ay;
  }
  const int32_t step[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (CMapBaseObj* obj = CMap::s_chunkList.Head(); obj; obj = CMap::s_chunkList.Next(obj)) {
    auto* chunk = static_cast<CMapChunk*>(obj);
    ASSERT_TRUE(MapRectContains(prepare, chunk->m_gx, chunk->m_gy)) << chunk->m_gx << "," << chunk->m_gy;
    for (int32_t i = 0; i < 4; ++i) {
      CMapChunk* neighbour = chunk->m_neighbours[i];
      EXPECT_EQ(neighbour, ChunkAt(chunk->m_gx + step[i][0], chunk->m_gy + step[i][1]));
      if (neighbour) {
        ASSERT_EQ(neighbour->m_neighbours[(i + 2) & 3], chunk);
      }
    }
  }
}

uint32_t ChunksOutside(const CiRect& rect) {
  uint32_t count = 0;
  for (CMapBaseObj* obj = CMap::s_chunkList.Head(); obj; obj = CMap::s_chunkList.Next(obj)) {
    auto* chunk = static_cast<CMapChunk*>(obj);
    if (!MapRectContains(rect, chunk->m_gx, chunk->m_gy)) ++count;
  }
  return count;
}

// The steps of one map update as its seams see them: the streaming pass's first clock
// reading and the two progress reports, each with a building group's unload timer and
// whether a doodad placement has been completed.
std::vector<std::string> s_steps;
bool s_streaming;
float* s_groupTimer;
const CMapDoodadDef* s_doodad;
void RecordStep(const char* step) {
  char line[64];
  std::snprintf(line, sizeof(line), "%s %.1f%s", step, double(*s_groupTimer),
                s_doodad ? (s_doodad->m_flags & MAPOBJ_FLAG_COMPLETE ? " done" : " pending") : "");
  s_steps.push_back(line);
}
uint32_t RecordingClock() {
  if (!s_streaming) RecordStep("stream");
  s_streaming = true;
  return 0;
}
void RecordProgress(float progress, void*) {
  s_streaming = false;
  RecordStep(progress < 1.0f ? "0.5" : "1.0");
}

}  // namespace

class MapStreamTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    AsyncFileReadStart();
    WriteMapFile(".wdt", MapWriteWdt(MapTestWdt(31, 33)));
    for (int ay = 31; ay <= 33; ++ay) {
      for (int ax = 31; ax <= 33; ++ax) {
        MapTileRec tile;
        tile.chunks.resize(256);
        for (int i = 0; i < 256; ++i) {
          MapChunkCorner(ax, ay, i % 16, i / 16, &tile.chunks[i].position[0], &tile.chunks[i].position[1]);
          tile.chunks[i].heights.fill(static_cast<float>(i % 7));
        }
        m_install.Write(MAP_TEST_DIR MAP_TEST_NAME "_" + std::to_string(ax) + "_" + std::to_string(ay) + ".adt",
                        MapWriteAdt(tile));
      }
    }
    // A far clip of 350 yards.
    CWorld::s_chunkRadius[0] = CWorld::s_chunkRadius[1] = 11;
    s_now = 0;
    s_spent = false;
    s_lastSeen = nullptr;
    MapStreamSetClock(TestClock);
  }
  void TearDown() override {
    CMap::UnloadMap();
    AsyncFileReadWaitAll();
    AsyncFileReadStop();
    MapStreamSetClock(nullptr);
    CMap::s_loadProgressCallback = nullptr;
    MapTest::TearDown();
  }
  // One frame of the world: the rectangles around the camera, then streaming, with
  // the loader's completions delivered by hand.
  void Frame(const C3Vector& position) {
    ResetClockCount();
    CWorld::SetFrameTime(0.5f, s_now);
    CWorld::Update(&position, &position, &position);
    AsyncFileReadPoll();
  }
};

// 200 frames across the map at a walk and at a run, then a jump: the visible chunks
// are always there, nothing outlives the prepare rectangle, neighbours agree.
TEST_F(MapStreamTest, StreamsAcrossTheMapAndJumps) {
  for (float speed : {7.0f, 14.0f}) {
    SCOPED_TRACE(speed);
    C3Vector position(kRowX, ColumnY(16 * 31 + 2), 0.0f);
    ResetClockCount();
    ASSERT_TRUE(CWorld::LoadMap(MAP_TEST_NAME, &position, 0));
    CheckFrame(-1);
    for (int frame = 0; frame < 200 && !HasFatalFailure(); ++frame) {
      position.y -= speed * 0.5f;
      Frame(position);
      EXPECT_EQ(CWorld::s_prepareRectJumped, 0);
      CheckFrame(frame);
    }
    CMap::UnloadMap();
    EXPECT_EQ(CMap::s_areaLinkList.Head(), nullptr);
    EXPECT_EQ(CMap::s_chunkList.Head(), nullptr);
  }

  // A jump to a prepare rectangle that shares no cell with the old one purges every
  // area before preparing any, even an area that lies in both.
  C3Vector position(kRowX, ColumnY(487), 0.0f);
  ResetClockCount();
  ASSERT_TRUE(CWorld::LoadMap(MAP_TEST_NAME, &position, 0));
  const int32_t kept = 32 * MAP_AREAS_PER_SIDE + 31;
  ASSERT_NE(CMap::s_areaTable[kept], nullptr);
  for (CMapBaseObjLink* link = CMap::s_areaLinkList.Head(); link; link = CMap::s_areaLinkList.Next(link))
    link->m_owner->m_flags |= 0x4000;
  position.y = ColumnY(514);
  // The purge frees the chunks the test clock counts from.
  MapStreamSetClock(nullptr);
  Frame(position);
  EXPECT_EQ(CWorld::s_prepareRectJumped, 1);
  CheckFrame(0);
  ASSERT_NE(CMap::s_areaTable[kept], nullptr);
  for (CMapBaseObjLink* link = CMap::s_areaLinkList.Head(); link; link = CMap::s_areaLinkList.Next(link))
    EXPECT_EQ(link->m_owner->m_flags & 0x4000, 0);
}

// With the budget spent, a pass still starts the reads of every area of the prepare
// rectangle but creates only the chunks of the chunk rectangle; later frames fill in
// the rest a few chunks at a time.
TEST_F(MapStreamTest, SpentBudgetCreatesOnlyVisibleChunks) {
  s_spent = true;
  C3Vector position(kRowX, ColumnY(16 * 32 + 8), 0.0f);
  ASSERT_TRUE(CWorld::LoadMap(MAP_TEST_NAME, &position, 0));
  CheckFrame(0);
  EXPECT_EQ(ChunksOutside(CWorld::s_chunkRect), 0u);
  Frame(position);
  EXPECT_EQ(ChunksOutside(CWorld::s_chunkRect), 0u);
  // Within the budget, chunks outside the chunk rectangle cost a millisecond each:
  // five fit in 4 ms, the fifth one overrunning it.
  s_spent = false;
  Frame(position);
  EXPECT_EQ(ChunksOutside(CWorld::s_chunkRect), MAP_STREAM_BUDGET_MS + 1);
  for (int frame = 0; frame < 40; ++frame) Frame(position);
  // 27 × 27 prepared cells, all on existing areas, less the 23 × 23 visible.
  EXPECT_EQ(ChunksOutside(CWorld::s_chunkRect), 27u * 27u - 23u * 23u);
  CheckFrame(1);
}

// Map objects age first, on load passes too, before anything is streamed; doodads are
// completed after the half-way report and before the chunks they raise are tested
// against the view.
TEST_F(MapStreamTest, UpdateAgesMapObjectsFirstAndCompletesDoodadsBeforeChunks) {
  const char kHall[] = "World\\wmo\\Test\\Hall.wmo";
  const char kHallFile[] = "Data/World/wmo/Test/Hall.wmo";
  const WmoRootRec root = MapObjFixtureRoot();
  m_install.Write(kHallFile, MapWriteWmoRoot(root));
  m_install.Write(MapWmoGroupFileName(kHallFile, 0), MapWriteWmoGroup(MapObjFixtureGroup(root, 0)));
  const C3Vector position(kRowX, ColumnY(16 * 32 + 8), 0.0f);
  ASSERT_TRUE(CWorld::LoadMap(MAP_TEST_NAME, &position, 0));
  // A building a game object holds outlives the preload's purge.
  CMap::s_bSyncLoad = 1;
  CMapObj* hall = CMapObj::Create(kHall);
  hall->LoadGroup(0, true);
  CMap::s_bSyncLoad = 0;
  ASSERT_TRUE(hall->IsGroupLoaded(0));
  s_groupTimer = &hall->GetGroup(0)->m_unloadTimer;
  ASSERT_EQ(*s_groupTimer, 30.0f);
  MapStreamSetClock(RecordingClock);
  CMap::s_loadProgressCallback = RecordProgress;
  s_steps.clear();
  s_streaming = false;
  s_doodad = nullptr;
  CWorld::SetFrameTime(0.5f, 1000);
  CWorld::PreloadMapAt(&position);
  EXPECT_EQ(s_steps, (std::vector<std::string>{"stream 29.5", "0.5 29.5", "1.0 29.5"}));

  // A doodad of the chunk under the camera, high above the terrain where the view is.
  const int32_t gx = 16 * 32 + 8;
  const int32_t gy = 520;  // the row of kRowX
  CMapChunk* chunk = ChunkAt(gx, gy);
  ASSERT_NE(chunk, nullptr);
  SMDoodadDef record = {};
  record.uniqueId = 77;
  record.scale = 1024;
  CMapDoodadDef* doodad = CreateDoodadDefFromFile("World\\Missing.mdx", record, nullptr);
  if (doodad->m_model) {
    HandleRelease(doodad->m_model);
    doodad->m_model = nullptr;
  }
  const C3Vector top(MAP_HALF_SIZE - (float(gy) + 0.5f) * MAP_CHUNK_EDGE, ColumnY(gx), 550.0f);
  PlaceDoodadDef(doodad, top, 0.0f);
  ASSERT_LT(chunk->m_bounds.max.z, 540.0f);
  g_worldSceneView.viewBox = CAaBox(top - C3Vector(1, 1, 10), top + C3Vector(1, 1, 10));
  g_worldSceneView.planeNormal = C3Vector(0, 0, 0);
  g_worldSceneView.planeOffset = 0.0f;
  CWorld::s_prepareRectJumped = 0;
  *s_groupTimer = 10.0f;
  s_steps.clear();
  s_doodad = doodad;
  UpdateMapAroundCamera(1);
  EXPECT_EQ(s_steps, (std::vector<std::string>{"stream 9.5 pending", "0.5 9.5 pending", "1.0 9.5 done"}));
  EXPECT_EQ(chunk->m_idleSeconds, 0.0f) << "seen through its doodad";
  EXPECT_EQ(WorldSceneChunkCount(), 1u);
  // The map's unload empties the scene's lists and frees the building.
  hall->Release();
}
