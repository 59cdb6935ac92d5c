/*
 * Exercises the way from a tile's bytes to an area and its chunks. Bytes arrive by hand through
 * Load, by a synchronous read or by a queued one; a tile that parses puts its area in
 * CMap::s_areaTable, and PrepareMapChunk then builds chunks from the raw bytes the area keeps.
 * Placements and sound emitters go to a double and to hooks, which record them in statics for the
 * tests to compare. Damage is made by patching bytes at the offsets the tile writer reports,
 * before parsing or between parsing and chunk creation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ChunkLiquid.h"
#include "ChunkPlacementDouble.h"
#include "Map.h"
#include "MapArea.h"
#include "MapAreaFormat.h"
#include "MapAreaLoad.h"
#include "MapChunk.h"
#include "MapChunkCreate.h"
#include "MapChunkFormat.h"
#include "MapChunkHooks.h"
#include "MapLight.h"
#include "MapSoundEmitter.h"
#include "MapStream.h"
#include "MapTestSupport.h"
#include "MapTileFixture.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "World.h"
#include "WorldLog.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Static, like the two below, because the callbacks that fill it capture nothing; SetUp empties
// all three, as they outlive a single test.
std::vector<std::string> s_placed;
uint32_t s_emitters;
std::vector<uint32_t> s_removedEmitters;

// Overwrites four bytes in the machine's byte order. It copies because the place need not be
// aligned, and it checks no bounds: four bytes must remain from there on.
void PutU32(Bytes& bytes, size_t at, uint32_t value) { memcpy(&bytes[at], &value, 4); }

class MapTileTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    AsyncFileReadStart();
    TextureInitialize();
    // No test here calls LoadMap, so the directory and name that lead to the tile files are set by
    // hand.
    strcpy(CMap::s_mapDirectory, "World\\Maps\\" MAP_TEST_NAME);
    strcpy(CMap::s_mapName, MAP_TEST_NAME);
    CMap::s_bActive = 1;
    s_placed.clear();
    s_emitters = 0;
    s_removedEmitters.clear();
    // Zeroed first, so a callback that is not set below is null and not garbage.
    CHUNKPLACEMENTDOUBLE calls = {};
    calls.placeDoodad = [](CMapChunk*, const char* name, const SMDoodadDef& record) {
      s_placed.push_back("doodad " + std::string(name) + " " + std::to_string(record.uniqueId));
    };
    calls.placeMapObj = [](CMapChunk*, const char* name, const SMMapObjDef& record) {
      s_placed.push_back("mapobj " + std::string(name) + " " + std::to_string(record.uniqueId));
    };
    ChunkPlacementDoubleSet(&calls);
    MAPCHUNKHOOKS hooks = {};
    hooks.soundEmitterAdded = [](const SMSoundEmitterRecord*) { ++s_emitters; };
    hooks.soundEmitterRemoved = [](uint32_t firstWord) { s_removedEmitters.push_back(firstWord); };
    MapChunkSetHooks(&hooks);
  }
  void TearDown() override {
    // Areas go first, while the hooks are still set and the textures they hold still have their
    // system; outstanding reads are then waited for before the reader stops.
    PurgeAllMapAreas();
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
    CMap::s_bActive = 0;
    // These are globals that single tests switch on; left set, they would change the tests that
    // follow.
    CMap::s_enableSpecularTerrain = 0;
    CWorld::s_enables = 0;
    CMap::s_bSyncLoad = 0;
    ChunkPlacementDoubleSet(nullptr);
    MapChunkSetHooks(nullptr);
    MapTest::TearDown();
  }
  // Prepares area (ax, ay), whose tile is not in any archive, then hands it the bytes
  // as a read would; answers the area, in the area table when the tile parsed.
  CMapArea* Load(int ax, int ay, const Bytes& tile) {
    int index = ay * 64 + ax;
    CMap::s_areaInfo[index].flags |= SMAreaInfo::FLAG_EXISTS;
    // With no file to read, this leaves the area in the link list but its table slot empty, which
    // is the state a pending read would leave too. The check below makes sure of it before the
    // bytes are handed over.
    PrepareMapArea(ax, ay);
    CMapArea* area = CMap::s_areaLinkList.Head() ? LastArea() : nullptr;
    EXPECT_TRUE(area && !CMap::s_areaTable[index]);
    // The parser releases this buffer when it refuses the tile, so it has to come from the map's
    // own allocator, and a test must not hold on to the pointer.
    area->m_rawAreaData = static_cast<uint8_t*>(CMap::AllocAreaData(uint32_t(tile.size())));
    area->m_rawAreaSize = uint32_t(tile.size());
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!tile.empty()) memcpy(area->m_rawAreaData, tile.data(), tile.size());
    ParseAdtFile(area);
    return area;
  }
  // Walks to the tail of the list, where the area prepared last is expected. The list must not be
  // empty, or the final line reads through null; Load tests the head for that reason.
  static CMapArea* LastArea() {
    CMapBaseObjLink* last = nullptr;
    for (CMapBaseObjLink* link = CMap::s_areaLinkList.Head(); link; link = CMap::s_areaLinkList.Next(link)) last = link;
    return static_cast<CMapArea*>(last->m_owner);
  }
  // Asks for the chunks row by row (i = 17 is column 1, row 1) and counts the successes, so 254
  // means that two were left out.
  static uint32_t CreateAll(CMapArea* area) {
    uint32_t created = 0;
    for (int i = 0; i < 256; ++i) created += PrepareMapChunk(area, i % 16, i / 16) ? 1 : 0;
    return created;
  }
};

TEST_F(MapTileTest, MissingTileLeavesThePreparedAreaWithoutTerrain) {
  CMap::s_areaInfo[7 * 64 + 3].flags = SMAreaInfo::FLAG_EXISTS;
  // The log count runs on from earlier work, so the tests compare differences and not totals.
  uint32_t lines = WorldLogLineCount();
  PrepareMapArea(3, 7);
  EXPECT_EQ(CMap::s_areaTable[7 * 64 + 3], nullptr);
  EXPECT_EQ(CMap::s_areaInfo[7 * 64 + 3].flags, SMAreaInfo::FLAG_EXISTS | SMAreaInfo::FLAG_PREPARED)
      << "still prepared: streaming does not ask again";
  EXPECT_EQ(CMap::s_areaReads[7 * 64 + 3], nullptr);
  ASSERT_NE(CMap::s_areaLinkList.Head(), nullptr);
  CMapArea* area = LastArea();
  EXPECT_EQ(area->m_texIdCount, 0u);
  EXPECT_EQ(WorldLogLineCount(), lines + 1);
}

// Misuse by the program stays fatal: an area prepared twice, a chunk made twice.
TEST_F(MapTileTest, PreparingTwiceIsFatal) {
  CMapArea* area = Load(31, 32, MapTileFixture(31, 32));
  // The death test runs its statement in a child process, so the area is untouched here and the
  // test can go on. The text is a regular expression, hence the escaped brackets.
  EXPECT_DEATH(PrepareMapArea(31, 32), "areaTable\\[index\\] == __null");
  ASSERT_TRUE(PrepareMapChunk(area, 2, 2));
  EXPECT_DEATH(PrepareMapChunk(area, 2, 2), "area->chunkTable\\[index\\] == __null");
}

TEST_F(MapTileTest, TileGivesEveryChunkItsParts) {
  MapTileLayout written;
  Bytes tile = MapTileFixture(31, 32, &written);
  // Has to be set before the chunks are created, since that is when a chunk decides whether to
  // keep its shadow map.
  CWorld::s_enables = 0x40;  // terrain shadows
  CMapArea* area = Load(31, 32, tile);
  ASSERT_EQ(CMap::s_areaTable[32 * 64 + 31], area);
  EXPECT_EQ(area->m_texIdCount, 2u);
  EXPECT_NE(area->m_texIdTable[0], nullptr);
  EXPECT_NE(area->m_texIdTable[1], nullptr);
  EXPECT_EQ(CreateAll(area), 256u);
  CMapChunk* first = area->m_chunkTable[0];
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_flags, MAPOBJ_FLAG_RELIGHT | MAPOBJ_FLAG_COMPLETE);
  // Map-wide coordinates are the area's times 16 plus the place in the area: chunk 0 of area (31,
  // 32) is at (496, 512).
  EXPECT_EQ(first->m_gx, 31 * 16);
  EXPECT_EQ(first->m_gy, 32 * 16);
  EXPECT_EQ(first->m_nLayers, 2u);
  EXPECT_EQ(first->m_areaId, 12u);
  // The shadow map points at the chunk's own tile data and is not a copy, so it is good only as
  // long as those bytes are.
  EXPECT_EQ(first->m_shadowMap, first->m_mcsh);
  EXPECT_NE(first->m_shadowGxTexture, nullptr);
  // Flags 0x14: water and magma, their records 804 bytes apart in MCLQ.
  ASSERT_NE(first->m_liquids[0], nullptr);
  // Slots follow the flag bits from 4 upward: 0x14 is 4 + 16, which fills slots 0 and 2, while 8
  // and 32 are clear and leave 1 and 3 null.
  ASSERT_NE(first->m_liquids[2], nullptr);
  EXPECT_EQ(first->m_liquids[1], nullptr);
  EXPECT_EQ(first->m_liquids[3], nullptr);
  // Vertices are used in place, 8 bytes into each liquid's record.
  EXPECT_EQ(first->m_liquids[0]->m_verts, first->m_mclq + 8);
  EXPECT_EQ(first->m_liquids[2]->m_verts, first->m_mclq + 804 + 8);
  EXPECT_EQ(first->m_liquids[0]->m_minHeight, 1.0f);
  EXPECT_EQ(first->m_liquids[2]->m_minHeight, 3.0f);
  EXPECT_EQ(first->m_liquids[2]->m_owner, first);
  // All 256 chunks were created, yet each placement appears once: only the first chunk refers to
  // them. Doodads come before map objects, and the comparison fixes that order.
  EXPECT_EQ(s_placed, (std::vector<std::string>{"doodad World\\Rock.mdx 7", "doodad World\\Bush.mdx 8",
                                                "mapobj World\\Hut.wmo 9"}));
  EXPECT_EQ(s_emitters, 2u);
  // Every chunk links its four neighbours inside the area, both ways.
  CMapChunk* inner = area->m_chunkTable[5 * 16 + 5];
  // The four slots are the rows and columns around (5, 5) in the order up, right, down, left.
  EXPECT_EQ(inner->m_neighbours[0], area->m_chunkTable[4 * 16 + 5]);
  EXPECT_EQ(inner->m_neighbours[1], area->m_chunkTable[5 * 16 + 6]);
  EXPECT_EQ(inner->m_neighbours[2], area->m_chunkTable[6 * 16 + 5]);
  EXPECT_EQ(inner->m_neighbours[3], area->m_chunkTable[5 * 16 + 4]);
  EXPECT_EQ(first->m_neighbours[0], nullptr) << "area (31, 32) above is not loaded";
}

// The sound layer hears of every emitter of a purged chunk, by its record's first word.
TEST_F(MapTileTest, PurgingAChunkRemovesItsSoundEmitters) {
  CMapArea* area = Load(31, 32, MapTileFixture(31, 32));
  ASSERT_EQ(CreateAll(area), 256u);
  EXPECT_TRUE(s_removedEmitters.empty());
  PurgeAllMapAreas();
  // Sorted because the order in which chunks are purged is not part of what is checked.
  std::sort(s_removedEmitters.begin(), s_removedEmitters.end());
  EXPECT_EQ(s_removedEmitters, (std::vector<uint32_t>{0, 5}));
}

TEST_F(MapTileTest, VerticesRunFromTheCornerTowardSmallerXAndY) {
  // Vertices lie in strips of 17, nine corners and then eight cell centres. Vertex 17 is thus the
  // first corner of row 1, vertex 9 the first centre, and 144 = 8 × 17 + 8 the last corner of row
  // 8.
  CMapArea* area = Load(31, 32, MapTileFixture(31, 32));
  ASSERT_TRUE(PrepareMapChunk(area, 1, 0));
  CMapChunk* chunk = area->m_chunkTable[1];
  // The step is the difference of two chunk edges from the map's corner, in floats:
  // about -4.1666665, a little off where the edges are large.
  const float step = chunk->m_vertices[17].x;
  EXPECT_NEAR(step, -4.1666665f, 0.001f);
  EXPECT_NEAR(chunk->m_vertices[1].y, step, 0.001f);
  EXPECT_FLOAT_EQ(chunk->m_vertices[0].x, 0.0f);
  EXPECT_FLOAT_EQ(chunk->m_vertices[8].x, 0.0f) << "corner row 0, column 8";
  EXPECT_FLOAT_EQ(chunk->m_vertices[9].x, 0.5f * step) << "the first cell centre";
  EXPECT_FLOAT_EQ(chunk->m_vertices[9].y, 0.5f * chunk->m_vertices[1].y);
  EXPECT_FLOAT_EQ(chunk->m_vertices[144].x, 8 * step);
  EXPECT_FLOAT_EQ(chunk->m_vertices[144].y, 8 * chunk->m_vertices[1].y);
  EXPECT_FLOAT_EQ(chunk->m_vertices[16].z, 8.0f) << "heights of the file: index % 17 × 0.5";
  EXPECT_FLOAT_EQ(chunk->m_normals[3].z, 1.0f);
  // Vertices are relative to the chunk's position, which is its corner with the largest x and y;
  // the far corner's negative offsets therefore give the smallest bounds.
  EXPECT_FLOAT_EQ(chunk->m_bounds.max.x, chunk->m_chunkPosition.x);
  EXPECT_FLOAT_EQ(chunk->m_bounds.min.y, chunk->m_chunkPosition.y + chunk->m_vertices[144].y);
  EXPECT_FLOAT_EQ(chunk->m_bounds.min.z, chunk->m_chunkPosition.z);
  // The file's heights run from 0 to 8 and are added to the chunk's base of 1, so the box goes
  // from 1 to 9.
  EXPECT_FLOAT_EQ(chunk->m_bounds.max.z, chunk->m_chunkPosition.z + 8.0f);
  EXPECT_EQ(chunk->m_chunkPosition.z, 1.0f);
}

// Heights that are not numbers leave the bounds to the others: the highest and lowest
// column of every row made NaN (heights are index % 17 × 0.5).
TEST_F(MapTileTest, HeightsThatAreNotNumbersLeaveTheBoundsToTheOthers) {
  CMapArea* area = Load(31, 32, MapTileFixture(31, 32));
  // The patch is made after the tile has parsed and before the chunk is created, because chunk
  // creation is what reads the heights. The offset counts from the start of the tile.
  uint8_t* block = area->m_rawAreaData + area->m_chunkInfo[1].offset;
  SMChunk header;
  // The first 8 bytes are the chunk's tag and size. The header is copied out because the block
  // need not be aligned for the struct.
  memcpy(&header, block + 8, sizeof(header));
  // The height offset counts from the start of the block and leads to another 8-byte tag and size.
  uint8_t* heights = block + header.ofsHeight + 8;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Column 0 holds the lowest height, 0, and column 16 the highest, 8, so the numbers left run
  // from 0.5 to 7.5. Vertex 0 is among the NaNs: bounds that started from it would never recover,
  // since every ordered comparison with NaN is false.
  for (uint32_t v = 0; v < MAP_CHUNK_VERTEX_COUNT; ++v)
    if (v % 17 == 0 || v % 17 == 16) memcpy(heights + 4 * v, &nan, 4);
  ASSERT_TRUE(PrepareMapChunk(area, 1, 0));
  CMapChunk* chunk = area->m_chunkTable[1];
  EXPECT_FLOAT_EQ(chunk->m_bounds.min.z, chunk->m_chunkPosition.z + 0.5f);
  EXPECT_FLOAT_EQ(chunk->m_bounds.max.z, chunk->m_chunkPosition.z + 7.5f);
  EXPECT_FLOAT_EQ(chunk->m_bounds.max.x, chunk->m_chunkPosition.x);
}

// Chunk (15, 5) of area (3, 7) and chunk (0, 5) of area (4, 7) are neighbours 1 and 3
// of each other, whichever is created first.
TEST_F(MapTileTest, NeighboursLinkAcrossAreas) {
  // The right-hand area is made first, so creating the left chunk must fill in both ends of the
  // link, including the one in a chunk that already exists.
  CMapArea* right = Load(4, 7, MapTileFixture(4, 7));
  ASSERT_TRUE(PrepareMapChunk(right, 0, 5));
  CMapArea* left = Load(3, 7, MapTileFixture(3, 7));
  ASSERT_TRUE(PrepareMapChunk(left, 15, 5));
  CMapChunk* a = left->m_chunkTable[5 * 16 + 15];
  CMapChunk* b = right->m_chunkTable[5 * 16];
  EXPECT_EQ(a->m_neighbours[1], b);
  EXPECT_EQ(b->m_neighbours[3], a);
  CMapArea* edge = Load(3, 0, MapTileFixture(3, 0));
  // Row 0 of area row 0 has nothing above it: the neighbour's row would be -1, which must give
  // null and not a lookup outside the table.
  ASSERT_TRUE(PrepareMapChunk(edge, 2, 0));
  EXPECT_EQ(edge->m_chunkTable[2]->m_neighbours[0], nullptr) << "the map's edge";
}

// Light 0 is the map's global light; lights 1 to 3 the enabled ones linked to the
// chunk, in list order; the slots left over are switched off.
TEST_F(MapTileTest, ChunkLightsAreTheGlobalOneAndItsEnabledLinks) {
  CMapArea* area = Load(31, 32, MapTileFixture(31, 32));
  ASSERT_TRUE(PrepareMapChunk(area, 0, 0));
  CMapChunk* chunk = area->m_chunkTable[0];
  CMap::s_globalLight = MapLightCreate(1, 0);
  CMap::s_globalLight->m_light.m_isEnabled = 1;
  CMapLight* lights[2] = {MapLightCreate(1, 0), MapLightCreate(1, 0)};
  // Only the second light is switched on. The first stays in the list ahead of it, to show that a
  // disabled light is passed over without using up a slot.
  lights[1]->m_light.m_isEnabled = 1;
  for (CMapLight* light : lights) {
    CMapBaseObjLink* link = CMap::AllocBaseObjLink(light);
    // The link's owner is the light and its reference the chunk, the same shape the chunk's list
    // has when creation links a light.
    link->m_ref = chunk;
    chunk->m_lightLinkList.LinkNode(link, BTPL_LINK_BEFORE);
  }
  // All four device lights start on, so a zero in slots 2 and 3 afterwards proves that SetupLights
  // switched them off.
  for (uint32_t i = 0; i < 4; ++i) GxLightEnable(i, 1);
  chunk->SetupLights(0);
  // The flag says the lights need choosing again: SetupLights clears it and InvalidateLights sets
  // it.
  EXPECT_FALSE(chunk->m_flags & MAPOBJ_FLAG_RELIGHT);
  EXPECT_EQ(m_device->m_lights[0].m_enable, 1u);
  EXPECT_EQ(m_device->m_lights[1].m_enable, 1u) << "the enabled light";
  EXPECT_EQ(m_device->m_lights[2].m_enable, 0u);
  EXPECT_EQ(m_device->m_lights[3].m_enable, 0u);
  chunk->InvalidateLights();
  EXPECT_TRUE(chunk->m_flags & MAPOBJ_FLAG_RELIGHT);
  while (CMapBaseObjLink* link = chunk->m_lightLinkList.Head()) CMap::FreeBaseObjLink(link);
  // The loop above frees the links first, while the lights they point at still exist.
  for (CMapLight* light : lights) MapLightDestroy(light);
  MapLightDestroy(CMap::s_globalLight);
  // Cleared so that no later code finds a pointer to the destroyed light.
  CMap::s_globalLight = nullptr;
}

// A new chunk takes the point lights whose reach meets it; directional lights have
// no reach, whatever their box says.
TEST_F(MapTileTest, ANewChunkLinksThePointLightsMeetingIt) {
  // The map reaches about 17067 from its centre, so a box of 20000 each way meets every chunk.
  const NQuorrel::CAaBox everywhere(NQuorrel::C3Vector(-20000, -20000, -20000),
                                    NQuorrel::C3Vector(20000, 20000, 20000));
  // Both lights must exist before the chunk does, as it is the chunk's creation that looks for
  // them.
  CMapLight* point = MapLightCreate(1, 0);
  point->m_light.m_isPoint = 1;
  point->m_bounds = everywhere;
  CMapLight* directional = MapLightCreate(1, 0);
  directional->m_bounds = everywhere;
  CMapArea* area = Load(31, 32, MapTileFixture(31, 32));
  ASSERT_TRUE(PrepareMapChunk(area, 0, 0));
  const CMapChunk* chunk = area->m_chunkTable[0];
  ASSERT_NE(chunk->m_lightLinkList.Head(), nullptr);
  EXPECT_EQ(chunk->m_lightLinkList.Head()->m_owner, point);
  // The list ends after one link, so the directional light was not taken although it has the same
  // box.
  EXPECT_EQ(chunk->m_lightLinkList.Next(chunk->m_lightLinkList.Head()), nullptr);
  MapLightDestroy(point);
  MapLightDestroy(directional);
}

TEST_F(MapTileTest, WithoutTerrainShadowsNoShadowMapIsKept) {
  CMapArea* area = Load(31, 32, MapTileFixture(31, 32));
  ASSERT_TRUE(PrepareMapChunk(area, 0, 0));
  // The tile carries the same shadow data as in the test with shadows on; only the unset enable
  // bit makes the difference.
  EXPECT_EQ(area->m_chunkTable[0]->m_shadowMap, nullptr);
  EXPECT_EQ(area->m_chunkTable[0]->m_shadowGxTexture, nullptr);
}

// An MDDF of 40 bytes holds one placement: the chunk's second doodad reference then
// names no record and is left out with one line; the rest is placed.
TEST_F(MapTileTest, ReferencesPastTheirRecordsAreLeftOut) {
  MapTileLayout written;
  Bytes tile = MapTileFixture(31, 32, &written);
  // Four bytes past the chunk's start is its size field. The second record's bytes are still in
  // the tile, but no longer count as part of the chunk.
  PutU32(tile, written.offset[MapTileLayout::MDDF] + 4, 40);
  CMapArea* area = Load(31, 32, tile);
  EXPECT_EQ(area->m_doodadDefCount, 1u);
  // Counted after the load, so the line about the missing tile file is not in the difference.
  uint32_t lines = WorldLogLineCount();
  ASSERT_TRUE(PrepareMapChunk(area, 0, 0));
  EXPECT_EQ(s_placed, (std::vector<std::string>{"doodad World\\Rock.mdx 7", "mapobj World\\Hut.wmo 9"}));
  EXPECT_EQ(WorldLogLineCount(), lines + 1);
}

TEST_F(MapTileTest, ANameIdPastItsOffsetsIsLeftOut) {
  MapTileLayout written;
  Bytes tile = MapTileFixture(31, 32, &written);
  // Eight bytes past the chunk's start is the first word of its first record. The only valid name
  // id is 0, so 1 is the first one past the end.
  PutU32(tile, written.offset[MapTileLayout::MODF] + 8, 1);  // nameId of the only map object
  CMapArea* area = Load(31, 32, tile);
  ASSERT_TRUE(PrepareMapChunk(area, 0, 0));
  EXPECT_EQ(s_placed.size(), 2u);
  // Both doodads are placed and the hut is missing: one bad map object does not stop the rest.
  EXPECT_EQ(s_placed.back(), "doodad World\\Bush.mdx 8");
}

TEST_F(MapTileTest, SpecularTerrainLoadsEveryTexture) {
  MapTileRec record = MapTileFixtureRecord(31, 32);
  record.textures = {"Tileset\\Grass.qep", "Tileset\\Grass"};
  // Set before Load because textures are made while the tile is parsed, not when chunks are
  // created.
  CMap::s_enableSpecularTerrain = 1;
  uint32_t lines = WorldLogLineCount();
  CMapArea* area = Load(31, 32, MapWriteAdt(record));
  ASSERT_EQ(area->m_texIdCount, 2u);
  EXPECT_NE(area->m_texIdTable[1], nullptr) << "no '.': the plain texture";
  EXPECT_EQ(WorldLogLineCount(), lines + 2) << "the missing tile file and the plain texture";
}

TEST_F(MapTileTest, TexturesPast96AreLeftOut) {
  MapTileRec record = MapTileFixtureRecord(31, 32);
  // Repeated names are not merged: 97 equal entries ask for 97 slots, and the last finds none.
  record.textures.assign(97, "Tileset\\T.tga");
  uint32_t lines = WorldLogLineCount();
  CMapArea* area = Load(31, 32, MapWriteAdt(record));
  EXPECT_EQ(area->m_texIdCount, 96u);
  EXPECT_EQ(WorldLogLineCount(), lines + 2) << "the missing tile file and the textures";
}

TEST_F(MapTileTest, ADamagedChunkIsLeftOutOnceAndTheAreaLoads) {
  MapTileLayout written;
  Bytes tile = MapTileFixture(31, 32, &written);
  // Chunk 5 now claims column 9, which contradicts its place in the table.
  PutU32(tile, written.chunkOffset[5] + 8 + 4, 9);  // indexX
  // Entries here are 16 bytes and start with the chunk's offset. The value is far past the tile,
  // and adding 256 to it in 32 bits wraps round to 0, so a bounds check that adds first would let
  // it through.
  PutU32(tile, written.offset[MapTileLayout::MCIN] + 8 + 16 * 6, 0xFFFFFF00u);
  CMapArea* area = Load(31, 32, tile);
  uint32_t lines = WorldLogLineCount();
  EXPECT_EQ(CreateAll(area), 254u);
  EXPECT_EQ(WorldLogLineCount(), lines + 2);
  // A chunk that failed is remembered: asking again answers false and writes no second line.
  EXPECT_FALSE(PrepareMapChunk(area, 5, 0));
  EXPECT_FALSE(PrepareMapChunk(area, 6, 0));
  EXPECT_EQ(WorldLogLineCount(), lines + 2) << "not asked for again";
  EXPECT_EQ(area->m_chunkTable[5], nullptr);
  // The gap shows in the neighbour too, whose right-hand link stays null.
  EXPECT_EQ(area->m_chunkTable[4]->m_neighbours[1], nullptr);
}

TEST_F(MapTileTest, ADamagedTileIsRefusedAndReleased) {
  MapTileLayout written;
  Bytes tile = MapTileFixture(31, 32, &written);
  // Spoils the second word of the tile's main header, an offset, so the whole tile is refused and
  // not just one chunk.
  PutU32(tile, written.offset[MapTileLayout::MHDR] + 8 + 4, 0x7FFFFFFFu);
  CMapArea* area = Load(31, 32, tile);
  EXPECT_EQ(CMap::s_areaTable[32 * 64 + 31], nullptr);
  // The bytes are released, but the area itself stays linked and readable until it is purged.
  EXPECT_EQ(area->m_rawAreaData, nullptr);
  EXPECT_EQ(area->m_texIdCount, 0u);
}

TEST_F(MapTileTest, ASynchronousLoadReadsTheTileFromTheInstallation) {
  WriteMapFile("_31_32.adt", MapTileFixture(31, 32));
  CMap::s_areaInfo[32 * 64 + 31].flags = SMAreaInfo::FLAG_EXISTS;
  // With this set, PrepareMapArea returns only after the tile is read and parsed, so the table can
  // be looked at on the next line.
  CMap::s_bSyncLoad = 1;
  PrepareMapArea(31, 32);
  CMapArea* area = CMap::s_areaTable[32 * 64 + 31];
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->m_adtFile, nullptr);
  EXPECT_EQ(area->m_asyncObject, nullptr);
  // Rows run along x and columns along y: ay 32 gives about 0 and ax 31 about 533.33.
  EXPECT_NEAR(area->m_corner.x, -0.00001, 0.001);
  EXPECT_NEAR(area->m_corner.y, 533.3333, 0.001);
  EXPECT_EQ(CreateAll(area), 256u);
}

TEST_F(MapTileTest, AQueuedReadIsParsedWhenItCompletes) {
  WriteMapFile("_31_32.adt", MapTileFixture(31, 32));
  int index = 32 * 64 + 31;
  CMap::s_areaInfo[index].flags = SMAreaInfo::FLAG_EXISTS;
  PrepareMapArea(31, 32);
  ASSERT_NE(CMap::s_areaReads[index], nullptr);
  // The area is not in the table until its read completes, so it is taken from the link list.
  CMapArea* area = LastArea();
  EXPECT_EQ(area->m_asyncObject, CMap::s_areaReads[index]);
  // The completion runs inside this wait: when it returns, the tile is parsed, the area is in the
  // table and the read's slot is empty again.
  AsyncFileReadWait(CMap::s_areaReads[index]);
  EXPECT_EQ(CMap::s_areaTable[index], area);
  EXPECT_EQ(CMap::s_areaReads[index], nullptr);
  EXPECT_EQ(area->m_asyncObject, nullptr);
  EXPECT_EQ(area->m_adtFile, nullptr);
  EXPECT_TRUE(PrepareMapChunk(area, 3, 3));
}

// Damaged copies of a written tile: each is parsed and every chunk asked for; each
// loads, loses chunks or is refused, and nothing reads outside its bytes (run under
// AddressSanitizer in the sanitized build).
class MapTileDamageTest : public MapTileTest {
protected:
  void Survive(const Bytes& tile) {
    CMapArea* area = Load(31, 32, tile);
    // A refused tile leaves the slot null, and chunks may only be asked for when there is tile
    // data to build them from.
    if (CMap::s_areaTable[area->m_index]) CreateAll(area);
    // Empties the slot for the next copy; without it the next Load would prepare the same area
    // twice, which is fatal.
    PurgeAllMapAreas();
  }
};

TEST_F(MapTileDamageTest, EveryTruncationLoadsOrIsRefused) {
  MapTileLayout written;
  Bytes tile = MapTileFixture(31, 32, &written);
  std::vector<size_t> lengths;
  // Every length is tried from nothing to the end of the first chunk's header, which covers all
  // the tables ahead of the chunks.
  for (size_t n = 0; n <= written.chunkOffset[0] + 8 + sizeof(SMChunk); ++n) lengths.push_back(n);
  // Trying all lengths would take too many loads, so past that point 18 chunks are sampled, 0, 15
  // and so on to 255, with 100 cuts each, 7 bytes apart.
  for (uint32_t chunk = 0; chunk < 256; chunk += 15) {
    for (size_t d = 0; d < 700; d += 7) lengths.push_back(written.chunkOffset[chunk] + d);
  }
  lengths.push_back(tile.size() - 1);
  for (size_t n : lengths) {
    // Cuts measured from the last chunks can lie past the end of the tile, where the iterator
    // below would be invalid.
    if (n > tile.size()) continue;
    Survive(Bytes(tile.begin(), tile.begin() + long(n)));
  }
  Survive(tile);
  EXPECT_EQ(CMap::s_areaLinkList.Head(), nullptr);
}

TEST_F(MapTileDamageTest, ByteFlippedCopiesLoadOrAreRefused) {
  Bytes tile = MapTileFixture(31, 32);
  uint32_t state = 12345;
  auto next = [&state]() {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat after a short cycle, so they are dropped.
    return state >> 8;
  };
  for (int copy = 0; copy < 1000; ++copy) {
    Bytes damaged = tile;
    // Most flips land in the headers and the first chunks, where the offsets are.
    size_t span = copy % 2 ? damaged.size() : 4096;
    // Copies get one to four flips in turn. The mask is 1 to 255 and never 0, so a flip does
    // change its byte.
    for (int flips = 1 + copy % 4; flips > 0; --flips) damaged[next() % span] ^= uint8_t(1 + next() % 255);
    Survive(damaged);
  }
}

}  // namespace
