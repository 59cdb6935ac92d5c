/*
 * Runs footprints against a recording graphics device, a small set of test tables and one flat
 * chunk placed in the world's own lists. Each test lays prints with MapFootprintAdd, often through
 * Step, then reads the pool entries or the draws that MapFootprintRender recorded. Time comes from
 * s_now, which a test moves by hand to age the prints. The fixture starts the file reader and
 * textures before the footprints and stops them in the reverse sense, because footprint textures
 * depend on both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "Gx/CGxDevice/CGxBuffer.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapFootprint.h"
#include "MapState.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestChunkGrid.h"
#include "TestClientDB.h"
#include "TestGxDevice.h"
#include "TestTextureFiles.h"
#include "TestTgaWriter.h"
#include "WorldState.h"
#include "WorldTestTables.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;

namespace {

uint32_t s_now = 1000;
uint32_t Now() { return s_now; }

// Textures 1 and 3 (index 2 has no row); terrain type 0 takes footprints, 1 does not.
void LoadTables() {
  // The tables are global and outlive a test, so only the first SetUp fills them.
  if (g_footprintTexturesDB.IsLoaded()) return;
  dbtest::KdbcWriter textures(FootprintTexturesRec::kColumnKinds);
  textures.Row().I32(1).Str("Test\\Foot.tga");
  textures.Row().I32(3).Str("Test\\Foot.tga");
  LoadTestTable(&g_footprintTexturesDB, textures);
  dbtest::KdbcWriter types(TerrainTypeRec::kColumnKinds);
  // The last value is m_col5, whose low bit allows footprints.
  types.Row().I32(0).Str("").I32(0).I32(0).I32(0).I32(1);
  types.Row().I32(0).Str("").I32(0).I32(0).I32(0).I32(0);
  LoadTestTable(&g_terrainTypeDB, types);
}

const C2Vector kFoot(0.5f, 1.0f);

// A flat chunk at height 2 from (0, 0) to (-33.3, -33.3), in the map's chunk list.
class MapFootprintTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    LoadTables();
    AsyncFileReadStart();
    TextureInitialize();
    TgaSpec spec;
    spec.width = spec.height = 8;
    spec.data = TgaPattern(8, 8, 3);
    // Must exist before MapFootprintInitialize, which creates the textures from this path.
    m_install.Write("Data/Test/Foot.tga", TgaBytes(spec));
    for (uint32_t i = 0; i < MAP_CHUNK_VERTEX_COUNT; ++i) {
      const C2Vector p = TestChunkVertexXY(i);
      m_chunk.m_vertices[i] = C3Vector(p.x, p.y, 0.0f);
    }
    // Vertex heights are relative to this position: 0 in the vertices plus 2 here puts the ground
    // at 2.
    m_chunk.m_chunkPosition = C3Vector(0, 0, 2);
    m_chunk.m_terrainBounds = NQuorrel::CAaBox(C3Vector(-33.4f, -33.4f, 2), C3Vector(0, 0, 2));
    CMapState::s_chunkList.LinkNode(&m_chunk, BTPL_LINK_BEFORE);
    // The chunk (512, 512) of area (32, 32), where the world's facet query finds it.
    m_chunk.m_cellX = m_chunk.m_cellY = 512 * 8;
    m_area.m_chunkTable[0] = &m_chunk;
    // The global table only borrows m_area and the chunk list only borrows m_chunk; TearDown must
    // take both out before the fixture is destroyed.
    CMapState::s_areaTable[32 * 64 + 32] = &m_area;
    MapFootprintSetClock(Now);
    s_now = 1000;
    MapFootprintInitialize();
    CWorldState::s_enables |= CWorldState::Enable_Footprints;
    // Drops what setting up recorded, so Draws counts the test's own draws.
    m_device->ClearEvents();
  }
  void TearDown() override {
    // Releases the footprint textures while the texture system is still running.
    MapFootprintShutdown();
    MapFootprintSetClock(nullptr);
    CMapState::s_chunkList.UnlinkNode(&m_chunk);
    CMapState::s_areaTable[32 * 64 + 32] = nullptr;
    m_area.m_chunkTable[0] = nullptr;
    // Reads still under way must finish before the textures they may fill are destroyed.
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
    GxDeviceFixture::TearDown();
  }
  uint32_t Draws() const { return m_device->Count(CGxDeviceRecording::Rec_Draw); }
  // The first entry in use.
  const CMapFootprint& First() const {
    for (uint32_t i = 0; i < MAP_FOOTPRINT_COUNT; ++i)
      if (MapFootprintEntry(i).vertices.Count()) return MapFootprintEntry(i);
    return MapFootprintEntry(0);
  }
  uint32_t Live() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < MAP_FOOTPRINT_COUNT; ++i) n += MapFootprintEntry(i).vertices.Count() ? 1 : 0;
    return n;
  }
  // A step on terrain type 0, unmirrored and facing 0; own picks the ring.
  void Step(int32_t own, C3Vector at = C3Vector(-10, -10, 2), uint32_t texture = 1) {
    MapFootprintAdd(texture, kFoot, at, 0.0f, 0, 0, own);
  }

  TestInstall m_install;
  CMapChunk m_chunk;
  CMapArea m_area;
};

}  // namespace

TEST_F(MapFootprintTest, StepsThatCannotLeaveAPrintConsumeNoEntry) {
  struct Case {
    const char* what;
    uint32_t texture;
    C2Vector size;
    C3Vector at;
    int32_t terrain;
  };
  // Each row fails a different check. The table's highest ID is 3, so index 4 is the first past
  // it, while 2 is in range but has no texture. At height 9 the box spans 8.7 to 9.3 and misses
  // the ground at 2.
  const Case cases[] = {
      {"texture past the table", 4, kFoot, C3Vector(-10, -10, 2), 0},
      {"texture index without a row", 2, kFoot, C3Vector(-10, -10, 2), 0},
      {"negative terrain type", 1, kFoot, C3Vector(-10, -10, 2), -1},
      {"terrain type past the table", 1, kFoot, C3Vector(-10, -10, 2), 2},
      {"terrain type without footprints", 1, kFoot, C3Vector(-10, -10, 2), 1},
      {"no width", 1, C2Vector(0, 1), C3Vector(-10, -10, 2), 0},
      {"no length", 1, C2Vector(1, 0), C3Vector(-10, -10, 2), 0},
      {"no ground under it", 1, kFoot, C3Vector(50, 50, 2), 0},
      {"far above the ground", 1, kFoot, C3Vector(-10, -10, 9), 0},
  };
  for (const Case& c : cases) {
    MapFootprintAdd(c.texture, c.size, c.at, 0.0f, 0, c.terrain, 0);
    EXPECT_EQ(0u, Live()) << c.what;
  }
  // Landing in the ring's first entry shows that none of the refused steps moved the shared
  // cursor.
  Step(0);
  EXPECT_NE(0u, MapFootprintEntry(MAP_FOOTPRINT_OWN).vertices.Count()) << "the shared ring starts at 64";
}

TEST_F(MapFootprintTest, TheSplatCoversTheFacetsUnderTheStep) {
  Step(1);
  const CMapFootprint& fp = MapFootprintEntry(0);
  ASSERT_NE(0u, fp.vertices.Count());
  // Whole triangles only, three vertices to a facet.
  EXPECT_EQ(0u, fp.vertices.Count() % 3);
  EXPECT_EQ(1u, fp.textureIndex);
  EXPECT_EQ(1000u, fp.creationTime);
  for (uint32_t i = 0; i < fp.vertices.Count(); ++i) EXPECT_FLOAT_EQ(2.0f, fp.vertices[i].p.z);
  // The step's point maps to the middle of the footprint and the fade.
  NQuorrel::CAaBox box = MapFootprintBounds(kFoot, C3Vector(-10, -10, 2));
  // About 0.56, half the diagonal of a 0.5 by 1.0 foot.
  float r = std::sqrt(0.25f + 1.0f) * 0.5f;
  EXPECT_FLOAT_EQ(-10.0f - r, box.min.x);
  EXPECT_FLOAT_EQ(2.3f, box.max.z);
}

TEST_F(MapFootprintTest, TheActivePlayersRingOf64IsItsOwn) {
  for (int i = 0; i < 64; ++i) Step(1, C3Vector(-10, -10, 2), 1);
  // The first 64 steps fill entries 0 to 63 and wrap the cursor to 0. A different texture and
  // place make the overwrite visible.
  Step(1, C3Vector(-20, -20, 2), 3);
  EXPECT_EQ(3u, MapFootprintEntry(0).textureIndex) << "the 65th overwrote the first";
  EXPECT_EQ(1u, MapFootprintEntry(1).textureIndex);
  // One more than the shared ring holds: the last wraps to entry 64 and must not spill into the
  // player's entries.
  for (int i = 0; i < 513; ++i) Step(0, C3Vector(-10, -10, 2), 3);
  EXPECT_EQ(576u, Live()) << "64 own and 512 shared";
  for (uint32_t i = 1; i < MAP_FOOTPRINT_OWN; ++i) EXPECT_EQ(1u, MapFootprintEntry(i).textureIndex) << i;
  MapFootprintClear();
  EXPECT_EQ(0u, Live());
  // The player's cursor stood at 1 after the 65th step, so this print goes to entry 1 even though
  // entry 0 is free.
  Step(1, C3Vector(-10, -10, 2), 3);
  EXPECT_NE(0u, MapFootprintEntry(1).vertices.Count()) << "clearing keeps the cursors";
}

TEST_F(MapFootprintTest, TheTexMatrixFlipsForOneFootAndStretchesTheShorterSide) {
  struct Case {
    int32_t mirror;
    C2Vector size;
    float a0, b1;
  };
  // With no turn, a0 and b1 are the plain x and y factors. Mirrored 2 by 4 gives -1 and 4 / 2 = 2.
  for (const Case& c : {Case{0, C2Vector(1, 1), 1, 1}, Case{1, C2Vector(1, 1), -1, 1}, Case{0, C2Vector(1, 2), 1, 2},
                        Case{0, C2Vector(3, 1), 3, 1}, Case{1, C2Vector(2, 4), -1, 2}}) {
    NQuorrel::C44Matrix m = MapFootprintTexMatrix(c.mirror, 0.0f, c.size);
    EXPECT_FLOAT_EQ(c.a0, m.a0) << c.mirror << " " << c.size.x << "x" << c.size.y;
    EXPECT_FLOAT_EQ(c.b1, m.b1) << c.mirror << " " << c.size.x << "x" << c.size.y;
  }
  // A quarter turn moves the x factor from a0 to a1; fabs leaves the direction of the turn
  // unchecked.
  NQuorrel::C44Matrix turned = MapFootprintTexMatrix(0, 1.5707964f, C2Vector(1, 1));
  EXPECT_NEAR(0.0f, turned.a0, 1e-6f);
  EXPECT_NEAR(1.0f, std::fabs(turned.a1), 1e-6f);
}

TEST_F(MapFootprintTest, FootprintsFadeOverTheirLastThreeOfSixSeconds) {
  struct Case {
    uint32_t created, now;
    int32_t alpha;  // -1: expired
  };
  // An age of 4,500 ms leaves f = 0.25, and 63.75 - 0.5 rounds to 63. The wrapped case is 0x1100 =
  // 4,352 ms old, which gives 70. At 5,999 ms alpha is already 0, yet the print is live and still
  // drawn.
  const Case cases[] = {
      {1000, 1000, 127}, {1000, 4000, 127}, {1000, 5500, 63},
      {1000, 6999, 0},   {1000, 7001, -1},  {0xFFFFF000u, 0x100u, 70},  // across the tick count's wrap
  };
  for (const Case& c : cases) {
    MapFootprintClear();
    s_now = c.created;
    Step(1);
    s_now = c.now;
    m_device->ClearEvents();
    MapFootprintRender();
    if (c.alpha < 0) {
      EXPECT_EQ(0u, Live()) << c.now;
      EXPECT_EQ(0u, Draws());
    } else {
      EXPECT_EQ(uint32_t(c.alpha), First().alpha) << c.now;
      EXPECT_EQ(1u, Draws());
    }
  }
}

TEST_F(MapFootprintTest, WithFootprintsOffNothingIsDrawnOrAged) {
  Step(1);
  CWorldState::s_enables &= ~CWorldState::Enable_Footprints;
  // Ten lifetimes, so the print would be gone if the disabled draw had aged it.
  s_now += 60000;
  MapFootprintRender();
  EXPECT_EQ(0u, Draws());
  EXPECT_NE(0u, MapFootprintEntry(0).vertices.Count());
  CWorldState::s_enables |= CWorldState::Enable_Footprints;
  MapFootprintRender();
  EXPECT_EQ(0u, MapFootprintEntry(0).vertices.Count()) << "expired at the first draw after";
}

TEST_F(MapFootprintTest, OneTexturesPrintsDrawTogetherInBatchesBelow65536Vertices) {
  // Broad steps over the whole chunk: 256 facets each.
  uint32_t total = 0;
  // 300 prints stay within the 512 shared entries, so none is overwritten and print i sits at 64 +
  // i. At 256 facets each they total 230,400 vertices, far more than one batch can take.
  for (int i = 0; i < 300; ++i) {
    MapFootprintAdd(1, C2Vector(40, 40), C3Vector(-16, -16, 2), 0.0f, 0, 0, 0);
    total += MapFootprintEntry(MAP_FOOTPRINT_OWN + uint32_t(i)).vertices.Count();
  }
  // A second texture, which needs a draw of its own however few vertices it has.
  Step(1, C3Vector(-10, -10, 2), 3);
  MapFootprintRender();
  ASSERT_GE(Draws(), 3u);
  uint32_t drawn = 0;
  for (const CGxDeviceRecording::Event& e : m_device->m_events) {
    if (e.kind != CGxDeviceRecording::Rec_Draw) continue;
    EXPECT_LT(uint32_t(e.batch.m_count), 65536u);
    EXPECT_EQ(uint32_t(e.batch.m_count) - 1u, uint32_t(e.batch.m_maxIndex));
    drawn += e.batch.m_count;
  }
  // Equal totals show that splitting neither lost a print nor drew one twice.
  EXPECT_EQ(total + MapFootprintEntry(0).vertices.Count(), drawn);
  uint32_t once = Draws();
  // The clock has not moved, so the same prints are live; the events add up because they are not
  // cleared between draws.
  MapFootprintRender();
  EXPECT_EQ(2u * once, Draws()) << "the draw lists start empty each frame";
}
