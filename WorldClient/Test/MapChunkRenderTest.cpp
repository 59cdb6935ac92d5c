/*
 * Builds a small generated map tile, draws single chunks of it through a recording graphics
 * device, and checks the state each draw was issued with. The fixture sets up device, textures,
 * map and scene; Build then parses the tile and creates nine chunks, and Render returns the draws
 * one chunk made. Because a chunk takes its states down again after drawing, the device samples
 * them inside the draw call, and tests read the live state afterwards to check the clean-up. The
 * map and world settings are static, so a test must run Build before touching chunks, and TearDown
 * resets the switches that SetUp and Build turn on.
 */
#include <gtest/gtest.h>

// Before the map headers: their macros share names with the tile format's enumerators.
#include "MapAreaLoad.h"
#include "MapChunkFormat.h"

#include <cstring>
#include <string>
#include <vector>

#include "ChunkLayer.h"
#include "Gx/CGxDevice/CGxShader.h"
#include "Map.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapChunkBuf.h"
#include "MapChunkCreate.h"
#include "MapChunkRender.h"
#include "MapChunkTex.h"
#include "MapChunkTexMatrix.h"
#include "MapLod.h"
#include "MapSceneObjs.h"
#include "MapStream.h"
#include "MapTerrainWriter.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestGxDevice.h"
#include "TestTextureFiles.h"
#include "TestTgaWriter.h"
#include "World.h"
#include "WorldScene.h"
#include "WorldSceneView.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CImVector;

namespace {

constexpr int kAx = 32, kAy = 32;
// Five units cover the widest setups tested: four layers plus the combined alpha texture with
// shaders, or grass, alpha map, rock, shadow mask and shadow colour with combiners.
constexpr uint32_t kUnits = 5;

// What the device was asked to draw with, sampled at each draw.
struct DrawState {
  CGxBatch batch{};
  // The -1 defaults match no value the tests expect, so a state that was not read back cannot pass
  // a comparison by accident.
  int32_t blend = -1, lighting = -1, colorOp1 = -1;
  void* shader = nullptr;
  CImVector diffuse{}, specular{};
  float specularPower = -1.0f;
  void* texture[kUnits] = {};
  int32_t texGen[kUnits] = {}, texTransform[kUnits] = {}, colorOp[kUnits] = {};
  C44Matrix texMatrix[kUnits];
  std::vector<C3Vector> positions;  // from the minimum to the maximum index
};

// Copies the render states before handing the batches on to the recording base class, which
// supplies the vertex positions. Sampling has to happen here, since after Render returns the
// units, transforms and shader are already reset.
class SamplingDevice : public CGxDeviceRecording {
public:
  void PrimRender(const CGxBatch* batches, uint32_t count) override {
    for (uint32_t i = 0; i < count; ++i) {
      DrawState s;
      s.batch = batches[i];
      GxRsGet(GxRs_BlendingMode, &s.blend);
      GxRsGet(GxRs_Lighting, &s.lighting);
      GxRsGet(EGxRenderState(GxRs_ColorOp0 + 1), &s.colorOp1);
      GxRsGet(GxRs_PixelShader, &s.shader);
      GxRsGet(GxRs_MatDiffuse, &s.diffuse);
      GxRsGet(GxRs_MatSpecular, &s.specular);
      GxRsGet(GxRs_MatSpecularExp, &s.specularPower);
      for (uint32_t u = 0; u < kUnits; ++u) {
        GxRsGet(EGxRenderState(GxRs_Texture0 + u), &s.texture[u]);
        GxRsGet(EGxRenderState(GxRs_TexGen0 + u), &s.texGen[u]);
        GxRsGet(EGxRenderState(GxRs_TexTransform0 + u), &s.texTransform[u]);
        GxRsGet(EGxRenderState(GxRs_ColorOp0 + u), &s.colorOp[u]);
        GxXformGet(EGxXform(GxXform_Tex0 + u), &s.texMatrix[u]);
      }
      m_draws.push_back(s);
    }
    // Render in the fixture clears m_draws but not the base class's position lists, so the two
    // vectors do not share indices. Remembering the old size finds the lists that belong to this
    // call.
    size_t before = m_drawPositions.size();
    CGxDeviceRecording::PrimRender(batches, count);
    // The last count entries of m_draws are this call's. With one earlier draw and count 2,
    // m_draws holds 3 entries, and the first new position list goes to 3 - 2 + 0 = 1.
    for (size_t d = before; d < m_drawPositions.size(); ++d)
      m_draws[m_draws.size() - count + (d - before)].positions = m_drawPositions[d];
  }
  std::vector<DrawState> m_draws;
};

// SetUp casts the created device to SamplingDevice without a check, which holds because this
// factory is installed before GxDevCreate runs.
CGxDevice* SamplingDeviceCreate(uint32_t) { return new SamplingDevice(); }

bool SameColor(const CImVector& a, const CImVector& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

const CImVector kWhite = {0xFF, 0xFF, 0xFF, 0xFF};

// Three by three chunks of area (32, 32) written by the map writer: grass, then rock
// through an alpha map, and a shadow map on each; chunk (2, 2) has a hole in its first
// 2 x 2 block. Heights rise along each chunk's rows.
MapTileRec ThreeByThreeTile() {
  MapTileRec tile;
  tile.textures = {"Tileset\\Sample\\Grass.tga", "Tileset\\Sample\\Rock.tga"};
  tile.chunks.resize(256);
  for (int i = 0; i < 256; ++i) {
    // Chunks are stored row by row, sixteen to a row, so i % 16 is the column and i / 16 the row;
    // entry 18 is chunk (2, 1).
    MapChunkRec& chunk = tile.chunks[size_t(i)];
    MapChunkCorner(kAx, kAy, i % 16, i / 16, &chunk.position[0], &chunk.position[1]);
    for (int v = 0; v < MapFormat::kChunkVertices; ++v) {
      // A row of 9 corner vertices is followed by 8 cell centres, 17 in all, so v / 17 is the row:
      // vertices 0 to 16 get height 0 and vertex 144 gets 8. Centres share the height of the
      // corner row before them.
      chunk.heights[size_t(v)] = float(v / 17);
      chunk.normals[size_t(v)] = {0, 0, 127};
    }
    // Chunks outside the 3 x 3 block keep their position, heights and normals but get no layers,
    // alpha map or shadow.
    if (i % 16 > 2 || i / 16 > 2) continue;
    chunk.layers.resize(2);
    chunk.layers[1].textureId = 1;
    chunk.layers[1].alpha.assign(MapFormat::kAlphaMapSize, 0x7F);
    chunk.shadow.assign(MapFormat::kShadowMapSize, 0xF0);
  }
  // Row 2, column 2 is entry 34. Bit 0 of the hole mask stands for the first 2 x 2 block of cells.
  tile.chunks[2 * 16 + 2].holes = 1;
  return tile;
}

// Each test gets a new device, so capabilities a test overrides do not reach the next one. The map
// and world settings are static and have to be reset by hand.
class MapChunkRenderTest : public ::testing::Test {
protected:
  void SetUp() override {
    GxDevSetFactory(SamplingDeviceCreate);
    m_device = static_cast<SamplingDevice*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    ASSERT_TRUE(m_device);
    m_device->m_caps = GxTestCaps();
    CMap::Initialize();
    TgaSpec spec;
    spec.width = spec.height = 8;
    spec.data = TgaPattern(8, 8, 3);
    // The texture files must be on disk before Build creates the chunks, because that is when the
    // layers ask for them.
    m_install.Write("Data/Tileset/Sample/Grass.tga", TgaBytes(spec));
    m_install.Write("Data/Tileset/Sample/Rock.tga", TgaBytes(spec));
    AsyncFileReadStart();
    TextureInitialize();
    std::strcpy(CMap::s_mapDirectory, "World\\Maps\\Fixture");
    std::strcpy(CMap::s_mapName, "Fixture");
    CMap::s_bActive = 1;
    CWorld::s_enables = CWorld::Enable_TerrainLod | CWorld::Enable_TerrainShadows;
    // A chunk whose distance reaches this value is drawn without textures. One test places a chunk
    // exactly here and one unit nearer to see both sides.
    CWorld::s_fogEnd = 1000.0f;
    CWorld::s_farClip = 350.0f;
    // Room for sixteen chunks' vertices and indices, more than the nine chunks Build creates.
    ResizeChunkBufferPools(16 * CHUNK_VERTEX_BUF_BYTES, 16 * CHUNK_INDEX_BUF_BYTES);
    BuildChunkLodTables();
    WorldSceneInitialize();
  }
  // Users go before what they use: scene and areas first, then the outstanding reads are waited
  // for, then textures, the file reader, the map and last the device.
  void TearDown() override {
    WorldSceneShutdown();
    PurgeAllMapAreas();
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
    CMap::s_bActive = 0;
    CMap::s_enableTerrainShader = 0;
    CMap::s_enableSpecularTerrain = 0;
    // LoadShaders marks these static entries as loaded; clearing the marks keeps a later
    // fixed-function or missing-shader test from finding them usable.
    for (CGxPixelShader* shader : CMap::s_terrainShaders)
      if (shader) shader->m_valid = 0;
    CWorld::s_enables = 0;
    CMap::Destroy();
    GxDevDestroy(g_theGxDevicePtr);
  }

  // Loads the tile and creates its 3 x 3 chunks, the shading flags as given; every
  // chunk at level 3, the camera above chunk (1, 1) looking along +x.
  void Build(bool pixelShading = false, bool specular = false) {
    // Both flags are set before the chunks are created, so creation and drawing see the same
    // shading mode.
    CMap::s_enableTerrainShader = pixelShading;
    CMap::s_enableSpecularTerrain = specular;
    // The area table is 64 wide, so area (32, 32) is entry 32 * 64 + 32 = 2080. Its exists flag is
    // set by hand here, ahead of PrepareMapArea.
    int index = kAy * 64 + kAx;
    CMap::s_areaInfo[index].flags |= SMAreaInfo::FLAG_EXISTS;
    PrepareMapArea(kAx, kAy);
    // The head of the list is the area just prepared: TearDown purges all areas, and a test calls
    // Build once.
    m_area = static_cast<CMapArea*>(CMap::s_areaLinkList.Head()->m_owner);
    std::vector<uint8_t> bytes = MapWriteAdt(ThreeByThreeTile());
    // The tile's bytes are copied into a block from the map's own allocator, since the local
    // vector is gone once Build returns while the area lives on.
    m_area->m_rawAreaData = static_cast<uint8_t*>(CMap::AllocAreaData(uint32_t(bytes.size())));
    m_area->m_rawAreaSize = uint32_t(bytes.size());
    std::memcpy(m_area->m_rawAreaData, bytes.data(), bytes.size());
    ASSERT_TRUE(ParseAdtFile(m_area));
    for (int cy = 0; cy < 3; ++cy)
      for (int cx = 0; cx < 3; ++cx) ASSERT_TRUE(PrepareMapChunk(m_area, cx, cy));
    // Finishes the reads that creating the chunks has queued, so the layer textures are available
    // when a test draws.
    AsyncFileReadWaitAll();
    // Level 3 is full detail. Tests that need a coarser chunk lower m_lod themselves, and since
    // every neighbour starts at 3, such a chunk has finer neighbours until those are lowered too.
    for (int i = 0; i < 9; ++i) Chunk(i % 3, i / 3)->m_lod = 3;
    C3Vector camera = Chunk(1, 1)->m_chunkPosition + C3Vector(0.0f, 0.0f, 40.0f);
    C3Vector target = camera + C3Vector(1.0f, 0.0f, 0.0f);
    WorldSceneUpdateCamera(&camera, &target);
  }
  // Valid after Build, and for columns and rows 0 to 2, the chunks it creates.
  CMapChunk* Chunk(int cx, int cy) const { return m_area->m_chunkTable[cy * 16 + cx]; }
  CGxTex* LayerTex(CMapChunk* chunk, uint32_t i) const {
    return TextureGetGxTex(chunk->m_layerList[i]->m_texture, 0, nullptr);
  }
  // Returns a copy, so draws kept from one call survive the next call's clear. The device's own
  // list still holds the latest draws.
  std::vector<DrawState> Render(CMapChunk* chunk, bool untextured = false) {
    m_device->m_draws.clear();
    chunk->Render(untextured);
    return m_device->m_draws;
  }
  // Makes the terrain shaders count as loaded (the files are not installed).
  void LoadShaders() {
    // Tests call this again to undo a mark they cleared; it touches the static shader table, not
    // the chunks.
    for (CGxPixelShader* shader : CMap::s_terrainShaders) shader->m_valid = 1;
  }

  TestInstall m_install;
  SamplingDevice* m_device = nullptr;
  CMapArea* m_area = nullptr;
};

}  // namespace

TEST_F(MapChunkRenderTest, BufferKeyCountsOnlyFinerNeighboursWithLodOn) {
  Build();
  CMapChunk* centre = Chunk(1, 1);
  // Neighbour 0 is one row up and neighbour 1 one column on. The expected keys below depend on
  // this numbering.
  ASSERT_EQ(Chunk(1, 0), centre->m_neighbours[0]);
  ASSERT_EQ(Chunk(2, 1), centre->m_neighbours[1]);
  // The key holds the chunk's level from bit 16 up and one hex digit per edge below it, filled in
  // where that neighbour is finer. Level 2 with finer neighbours 0 and 2 gives 0x20303. The mask
  // spreads the same edges over one byte each: 0x00030003. A coarser neighbour leaves its digit 0,
  // as the last case shows.
  struct Case {
    int32_t lod;
    int32_t neighbours[4];
    uint32_t enables;
    uint32_t key, mask;
  } cases[] = {
      {3, {3, 3, 3, 3}, CWorld::Enable_TerrainLod, 0x30000, 0},
      {2, {2, 2, 2, 2}, CWorld::Enable_TerrainLod, 0x20000, 0},
      {2, {3, 2, 3, 2}, CWorld::Enable_TerrainLod, 0x20303, 0x030003},
      {2, {2, 3, 2, 3}, CWorld::Enable_TerrainLod, 0x23030, 0x03000300},
      {2, {3, 3, 3, 3}, CWorld::Enable_TerrainLod, 0x23333, 0x03030303},
      {2, {3, 3, 3, 3}, 0, 0x20000, 0},
      {3, {2, 2, 2, 2}, CWorld::Enable_TerrainLod, 0x30000, 0},
  };
  for (const Case& c : cases) {
    centre->m_lod = c.lod;
    for (uint32_t i = 0; i < 4; ++i) centre->m_neighbours[i]->m_lod = c.neighbours[i];
    CHUNKBUFFERKEY key = MapChunkBufferKey(centre, c.enables);
    EXPECT_EQ(c.key, key.key) << c.lod << " " << c.neighbours[0] << c.neighbours[1] << " " << c.enables;
    EXPECT_EQ(c.mask, key.neighbourMask) << c.lod << " " << c.neighbours[0] << c.neighbours[1];
    // The neighbour bits are non-zero exactly when the key is more than the plain level, which is
    // what separates a stitched chunk from one using the shared mesh.
    EXPECT_EQ(c.key != (uint32_t(c.lod) << 16), (key.key & CHUNK_KEY_NEIGHBOUR_MASK) != 0);
  }
  // At the loaded area's edge a missing neighbour counts as not finer.
  Chunk(0, 0)->m_lod = 2;
  // Chunk (0, 0) has neighbours on edges 1 and 2 alone. Both are finer and give the digits 0x0330,
  // while the missing edges 0 and 3 stay 0.
  Chunk(1, 0)->m_lod = 3;
  Chunk(0, 1)->m_lod = 3;
  EXPECT_EQ(0x20330u, MapChunkBufferKey(Chunk(0, 0), CWorld::Enable_TerrainLod).key);
}

// A chunk shares its level's mesh until a neighbour is drawn finer, uploads its own
// stitched list then, and gets the shared mesh back when the neighbour coarsens again;
// buffers are written only when the key changes.
TEST_F(MapChunkRenderTest, StitchingFollowsTheNeighboursAndUploadsOnlyOnKeyChanges) {
  Build();
  CMapChunk* centre = Chunk(1, 1);
  centre->m_lod = 2;
  // All four neighbours go down to the centre's level first; left at 3 they would make the first
  // draw a stitched one.
  for (CMapChunk* n : centre->m_neighbours) n->m_lod = 2;
  const CHUNKLOD& level2 = ChunkLod(2);
  std::vector<DrawState> draws = Render(centre);
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(level2.batch.m_count, draws[0].batch.m_count);
  EXPECT_EQ(level2.batch.m_maxIndex, draws[0].batch.m_maxIndex);
  ASSERT_EQ(level2.vertexCount, draws[0].positions.size());
  // The shared mesh uploads just the vertices its level uses: slot k holds grid vertex
  // vertexMap[k], so slot 0 is compared with that vertex and not with grid vertex 0.
  EXPECT_EQ(centre->m_vertices[level2.vertexMap[0]].z, draws[0].positions[0].z) << "slot order";

  // Same key: nothing is written again, so a changed height is not seen.
  float height = centre->m_vertices[level2.vertexMap[0]].z;
  // The raised height is a marker. It reaches the device when the vertex buffer is filled again,
  // so each later draw shows whether an upload took place.
  centre->m_vertices[level2.vertexMap[0]].z = height + 50.0f;
  draws = Render(centre);
  EXPECT_EQ(height, draws[0].positions[0].z);

  // The neighbour across edge 1 goes finer: the edge's four blocks split their side.
  centre->m_neighbours[1]->m_lod = 3;
  draws = Render(centre);
  EXPECT_EQ(0x20030u, centre->m_bufferKey);
  // Each of the edge's four blocks gains one triangle where its side is split, so the list grows
  // by 4 * 3 = 12 indices.
  EXPECT_EQ(level2.batch.m_count + 4u * 3u, draws[0].batch.m_count);
  EXPECT_EQ(0u, draws[0].batch.m_start);
  EXPECT_EQ(uint32_t(GxPrim_Triangles), draws[0].batch.m_primType);
  EXPECT_EQ(0u, draws[0].batch.m_minIndex);
  // The stitched list indexes the whole grid, vertices 0 to 144, because the split sides use
  // vertices that the level 2 mesh leaves out.
  EXPECT_EQ(144u, draws[0].batch.m_maxIndex);
  ASSERT_EQ(145u, draws[0].positions.size());
  EXPECT_EQ(height + 50.0f, draws[0].positions[level2.vertexMap[0]].z)
      << "all 145 vertices in grid order, written again";

  centre->m_neighbours[1]->m_lod = 2;
  // The stitched upload carried height + 50, so finding the old height in the next draw proves
  // another write after the key fell back.
  centre->m_vertices[level2.vertexMap[0]].z = height;
  draws = Render(centre);
  EXPECT_EQ(0x20000u, centre->m_bufferKey);
  EXPECT_EQ(level2.batch.m_count, draws[0].batch.m_count);
  EXPECT_EQ(height, draws[0].positions[0].z) << "the shared mesh is uploaded again";

  // With level of detail off the neighbours do not matter.
  CWorld::s_enables &= ~uint32_t(CWorld::Enable_TerrainLod);
  // The chunk keeps level 2 and a finer neighbour appears, yet the key stays 0x20000, so the
  // shared mesh is drawn.
  centre->m_neighbours[1]->m_lod = 3;
  draws = Render(centre);
  EXPECT_EQ(level2.batch.m_count, draws[0].batch.m_count);
}

TEST_F(MapChunkRenderTest, WithLodOffEveryChunkIsDrawnAtFullDetail) {
  Build();
  CWorld::s_enables &= ~uint32_t(CWorld::Enable_TerrainLod);
  // A distance this short would otherwise send the chunk to a coarser level, so level 3 after the
  // update comes from the switch being off.
  CWorld::s_lodDist = 1.0f;
  CMapChunk* corner = Chunk(0, 0);
  MapChunkUpdate(corner);
  EXPECT_EQ(3, corner->m_lod);
  // TearDown calls this a second time, so shutting the scene down must be repeatable.
  WorldSceneShutdown();
  std::vector<DrawState> draws = Render(corner);
  // 8 x 8 cells of four triangles each: 64 * 12 = 768 indices.
  EXPECT_EQ(768u, draws[0].batch.m_count);
}

// A chunk in view files its doodad placements that are complete, not a map object's
// own and have something to draw.
// The level of detail follows the view plane's distance at the near corner vertex of
// the created chunk, and a chunk in view is filed at its far corner's, whichever way
// the camera looks.
TEST_F(MapChunkRenderTest, UpdateMeasuresFromTheCornerVerticesEveryWayTheCameraLooks) {
  Build();
  CWorld::s_enables |= uint32_t(CWorld::Enable_TerrainLod);
  CWorld::s_nearLod = 3;
  CWorld::s_farLod = 2;
  // The grid vertices at the chunk's four corners: 0 and 8 end the first row, 136 = 8 * 17 and 144
  // end the last. The view's nearCorner and farCorner index this table, so its order must agree
  // with theirs.
  static const uint16_t corners[4] = {0, 8, 136, 144};
  const C3Vector camera = Chunk(1, 1)->m_chunkPosition + C3Vector(-20.0f, 10.0f, 40.0f);
  // One look mainly along each of +x, -x, +y and -y, turned slightly off the axis so that the
  // corners lie at different distances from the view plane.
  const C3Vector looks[4] = {{1.0f, 0.3f, -0.2f}, {-1.0f, 0.2f, -0.2f}, {0.3f, 1.0f, -0.2f}, {0.2f, -1.0f, -0.2f}};
  for (const C3Vector& look : looks) {
    C3Vector target = camera + look;
    WorldSceneUpdateCamera(&camera, &target);
    // Signed distance of a corner vertex from the view plane, negative behind it. Vertices are
    // relative to the chunk's position, which has to be added first.
    auto distance = [](const CMapChunk* chunk, uint32_t corner) {
      const C3Vector p = chunk->m_chunkPosition + chunk->m_vertices[corners[corner & 3]];
      return NQuorrel::Dot(p, g_worldSceneView.planeNormal) + g_worldSceneView.planeOffset;
    };
    for (int i = 0; i < 9; ++i) {
      CMapChunk* chunk = Chunk(i % 3, i / 3);
      const float nearest = distance(chunk, g_worldSceneView.nearCorner);
      for (float beyond : {-0.5f, 0.5f}) {
        // Puts the limit half a unit to either side of the near corner. With the corner at 30, a
        // limit of 29.5 leaves the chunk beyond it at level 2, and 30.5 brings it inside at level
        // 3. A different corner being measured would shift the result.
        CWorld::s_lodDist = nearest + beyond;
        MapChunkUpdate(chunk);
        EXPECT_EQ(beyond < 0.0f ? 2 : 3, chunk->m_lod) << look.x << "," << look.y << " chunk " << i;
        EXPECT_FLOAT_EQ(distance(chunk, g_worldSceneView.farCorner), chunk->m_distance);
        // Takes the chunk out of the scene again, so the next update starts with it unfiled.
        chunk->m_sceneLink.Unlink();
      }
    }
  }
}

TEST_F(MapChunkRenderTest, UpdateFilesTheChunksDrawableDoodads) {
  Build();
  CMapChunk* chunk = Chunk(1, 1);
  chunk->m_bounds = NQuorrel::CAaBox(chunk->m_chunkPosition - C3Vector(40.0f, 40.0f, 10.0f),
                                     chunk->m_chunkPosition + C3Vector(10.0f, 10.0f, 10.0f));
  int32_t model = 0;
  // The first entry meets every condition. Each of the others breaks one: excluded by its flag,
  // not complete, and without a render callback.
  struct Case {
    uint16_t flags;
    bool drawn;
    bool filed;
  } cases[] = {
      {MAPOBJ_FLAG_COMPLETE, true, true},
      {MAPOBJ_FLAG_COMPLETE | MAPOBJ_FLAG_NOSCENE, true, false},
      {0, true, false},
      {MAPOBJ_FLAG_COMPLETE, false, false},
  };
  // The definitions live on the stack, so they must be out of the scene and their links freed
  // before the test returns.
  CMapDoodadDef defs[4];
  CMapBaseObjLink* links[4];
  for (uint32_t i = 0; i < 4; ++i) {
    defs[i].m_flags = cases[i].flags;
    // The address just has to be non-null; the callback on the next line does nothing with it.
    if (cases[i].drawn) defs[i].m_renderUser = &model;
    if (cases[i].drawn) defs[i].m_renderCB = [](void*, const C44Matrix&) {};
    defs[i].m_sphereCenter = chunk->m_chunkPosition;
    defs[i].m_sphereRadius = 1.0f;
    links[i] = CMap::AllocBaseObjLink(&defs[i]);
    chunk->m_doodadDefLinkList.LinkNode(links[i], BTPL_LINK_BEFORE);
  }
  MapChunkUpdate(chunk);
  EXPECT_TRUE(chunk->m_sceneLink.IsLinked());
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(cases[i].filed, defs[i].m_sceneLink.IsLinked()) << i;
    defs[i].m_sceneLink.Unlink();
    CMap::FreeBaseObjLink(links[i]);
  }
  chunk->m_sceneLink.Unlink();
}

TEST_F(MapChunkRenderTest, HolesGiveTheChunkItsOwnBatch) {
  Build();
  std::vector<DrawState> draws = Render(Chunk(2, 2));
  ASSERT_FALSE(draws.empty());
  // The full chunk has sixteen blocks of 4 * 12 = 48 indices. Dropping one leaves 768 - 48 = 720.
  EXPECT_EQ(15u * 4u * 12u, draws[0].batch.m_count) << "fifteen blocks of four cells";
  // Vertex 2 is the hole's top right corner. The next block along the row uses it as well, which
  // makes it the lowest index still drawn.
  EXPECT_EQ(2u, draws[0].batch.m_minIndex) << "grid vertices 0, 1, 9, 10 and 17 belong to the hole alone";
  EXPECT_EQ(144u, Chunk(2, 2)->m_batch.m_maxIndex);
  // Every block a hole (the buffers dropped, as by the device): nothing is drawn.
  SMChunk header = {};
  header.holes = 0xFFFF;
  Chunk(2, 2)->m_header = &header;
  // Both buffers are dropped together: the key has not changed, so valid buffers would be reused
  // with the old hole mask, and dropping one alone trips the assertion in Render.
  GxBufInvalidate(Chunk(2, 2)->m_vtxBuf);
  GxBufInvalidate(Chunk(2, 2)->m_idxBuf);
  EXPECT_TRUE(Render(Chunk(2, 2)).empty());
}

// Fixed function: the grass opaque, the rock through its alpha texture, both lit, then
// the shadow pass in the world's shadow colour as it stands (unlit, blended by its
// alpha), lighting back on after it; texture coordinates generated from the
// camera-relative position through the detail and alpha matrices, all taken down after.
TEST_F(MapChunkRenderTest, FixedFunctionDrawsEachLayerThenTheShadow) {
  Build();
  CWorld::s_shadowColor = CImVector{0x10, 0x20, 0x30, 0x80};
  CMapChunk* chunk = Chunk(1, 1);
  ASSERT_EQ(2u, chunk->m_nLayers);
  ASSERT_NE(nullptr, chunk->m_layerList[1]->m_alphaTexture);
  ASSERT_NE(nullptr, chunk->m_shadowGxTexture);
  std::vector<DrawState> draws = Render(chunk);
  ASSERT_EQ(3u, draws.size());
  // Unit 0 carries the colour texture and unit 1 the mask. The shadow pass fits the same scheme,
  // with the shared shadow texture in unit 0, the chunk's own shadow map in unit 1 and the shadow
  // colour as the diffuse colour.
  struct Expect {
    int32_t blend;
    void* tex0;
    void* tex1;
    CImVector diffuse;
    int32_t lighting;
  } expect[3] = {
      {GxBlend_Opaque, LayerTex(chunk, 0), nullptr, kWhite, 1},
      {GxBlend_Alpha, LayerTex(chunk, 1), chunk->m_layerList[1]->m_alphaTexture, kWhite, 1},
      {GxBlend_Alpha, CWorld::s_shadowTexture, chunk->m_shadowGxTexture, CWorld::s_shadowColor, 0},
  };
  const C3Vector& camera = WorldSceneCameraPosition();
  C44Matrix detail = MapChunkTexMatrix(chunk, camera, 1.0f);
  C44Matrix alpha = MapChunkTexMatrix(chunk, camera, CHUNK_ALPHA_SCALE);
  for (uint32_t d = 0; d < 3; ++d) {
    const DrawState& s = draws[d];
    EXPECT_EQ(expect[d].blend, s.blend) << d;
    EXPECT_EQ(expect[d].tex0, s.texture[0]) << d;
    EXPECT_EQ(expect[d].tex1, s.texture[1]) << d;
    EXPECT_TRUE(SameColor(expect[d].diffuse, s.diffuse)) << d;
    EXPECT_EQ(expect[d].lighting, s.lighting) << d;
    EXPECT_EQ(nullptr, s.shader);
    for (uint32_t u = 0; u < 2; ++u) {
      EXPECT_EQ(int32_t(GxTexGen_EyeLinearView), s.texGen[u]) << d;
      EXPECT_EQ(int32_t(GxTS_Transform), s.texTransform[u]) << d;
    }
    EXPECT_EQ(detail, s.texMatrix[0]);
    EXPECT_EQ(alpha, s.texMatrix[1]);
    EXPECT_EQ(ChunkLod(3).batch.m_count, s.batch.m_count);
  }
  EXPECT_NE(nullptr, draws[0].texture[0]);
  EXPECT_EQ(int32_t(GxTexBlend_Modulate), draws[1].colorOp1);
  int32_t lighting = -1;
  GxRsGet(GxRs_Lighting, &lighting);
  EXPECT_EQ(1, lighting);
  int32_t texGen = -1, transform = -1;
  GxRsGet(EGxRenderState(GxRs_TexGen0 + 1), &texGen);
  GxRsGet(GxRs_TexTransform0, &transform);
  EXPECT_EQ(0, texGen);
  EXPECT_EQ(0, transform);
  // Starts as a non-null address, so reading null below shows that the query really wrote it.
  void* unit1 = &texGen;
  GxRsGet(EGxRenderState(GxRs_Texture0 + 1), &unit1);
  EXPECT_EQ(nullptr, unit1);
  C44Matrix after;
  GxXformGet(GxXform_Tex0, &after);
  EXPECT_EQ(C44Matrix(), after);
  GxXformGet(EGxXform(GxXform_Tex0 + 1), &after);
  EXPECT_EQ(C44Matrix(), after);

  // Without the terrain-shadows switch the shadow pass goes.
  CWorld::s_enables &= ~uint32_t(CWorld::Enable_TerrainShadows);
  EXPECT_EQ(2u, Render(chunk).size());
}

// The matrices take a camera-relative position over the chunk to its grid: one unit a
// cell (u along the chunk's columns, v along its rows), or 0.12207 of that.
// Where the device combines enough units the grass, the rock through its alpha map, the
// lighting and the shadow (mask, then the shadow colour) are one draw; with one unit too
// few the passes stay. States and texture transforms are left as found.
TEST_F(MapChunkRenderTest, CombinersDrawLayersAndShadowInOnePassWhereTheUnitsSuffice) {
  Build();
  CMapChunk* chunk = Chunk(1, 1);
  // Without shadows two layers take four units: grass, alpha map, rock and one for the lighting.
  // With shadows the lighting shares the shadow mask's unit and the shadow colour takes another,
  // which makes five. Three units without shadows, or four with them, fall back to separate
  // passes.
  struct Case {
    uint32_t combiners;
    bool shadows;
    size_t draws;
  } cases[] = {{0, true, 3}, {4, true, 3}, {5, true, 1}, {8, true, 1}, {3, false, 2}, {4, false, 1}};
  for (const Case& c : cases) {
    m_device->m_caps.m_numTexCombiners = c.combiners;
    // The separate passes still need two texture units, so that is the floor: 0 combiners gives 2
    // units, 5 gives 5.
    m_device->m_caps.m_numTmus = c.combiners > 2 ? c.combiners : 2;
    CWorld::s_enables = c.shadows ? uint32_t(CWorld::Enable_TerrainShadows) : 0u;
    EXPECT_EQ(c.draws, Render(chunk).size()) << c.combiners << " units, shadows " << c.shadows;
  }
  m_device->m_caps.m_numTexCombiners = 8;
  m_device->m_caps.m_numTmus = 8;
  CWorld::s_enables = CWorld::Enable_TerrainShadows;
  CWorld::s_shadowColor = CImVector{0x10, 0x20, 0x30, 0x80};
  struct UnitStates {
    void* texture;
    int32_t op, texGen;
    C44Matrix matrix;
  };
  // Reads what must survive a one-pass draw, so the same snapshot can be compared before and after
  // it.
  auto unitStates = [] {
    std::vector<UnitStates> states(kUnits);
    for (uint32_t u = 0; u < kUnits; ++u) {
      GxRsGet(EGxRenderState(GxRs_Texture0 + u), &states[u].texture);
      GxRsGet(EGxRenderState(GxRs_ColorOp0 + u), &states[u].op);
      GxRsGet(EGxRenderState(GxRs_TexGen0 + u), &states[u].texGen);
      GxXformGet(EGxXform(GxXform_Tex0 + u), &states[u].matrix);
    }
    return states;
  };
  std::vector<UnitStates> before = unitStates();
  std::vector<DrawState> draws = Render(chunk);
  ASSERT_EQ(1u, draws.size());
  const DrawState& s = draws[0];
  const C3Vector& camera = WorldSceneCameraPosition();
  C44Matrix detail = MapChunkTexMatrix(chunk, camera, 1.0f);
  C44Matrix alpha = MapChunkTexMatrix(chunk, camera, CHUNK_ALPHA_SCALE);
  struct Unit {
    void* texture;
    int32_t blend;
    const C44Matrix* matrix;  // null: no generated coordinates
  } expect[kUnits] = {
      {LayerTex(chunk, 0), GxTexBlend_Opaque, &detail},
      {chunk->m_layerList[1]->m_alphaTexture, GxTexBlend_MaskNext, &alpha},
      {LayerTex(chunk, 1), GxTexBlend_PrevAlphaMix, &detail},
      {chunk->m_shadowGxTexture, GxTexBlend_LitMaskNext, &alpha},
      {s.texture[4], GxTexBlend_PrevAlphaMix, nullptr},
  };
  // The shadow colour's texture is not known beforehand, so the table compares unit 4 with itself
  // and this check for non-null carries the weight. Its handle is used further down to read the
  // texels.
  EXPECT_NE(nullptr, s.texture[4]) << "the shadow colour's texture";
  for (uint32_t u = 0; u < kUnits; ++u) {
    EXPECT_EQ(expect[u].texture, s.texture[u]) << u;
    EXPECT_EQ(expect[u].blend, s.colorOp[u]) << u;
    EXPECT_EQ(int32_t(expect[u].matrix ? GxTexGen_EyeLinearView : GxTexGen_Disable), s.texGen[u]) << u;
    EXPECT_EQ(int32_t(expect[u].matrix ? GxTS_Transform : GxTS_PassThru), s.texTransform[u]) << u;
    if (expect[u].matrix) {
      EXPECT_EQ(*expect[u].matrix, s.texMatrix[u]) << u;
    }
  }
  EXPECT_EQ(int32_t(GxBlend_Opaque), s.blend);
  EXPECT_TRUE(SameColor(kWhite, s.diffuse));
  std::vector<UnitStates> after = unitStates();
  for (uint32_t u = 0; u < kUnits; ++u) {
    EXPECT_EQ(before[u].texture, after[u].texture) << u;
    EXPECT_EQ(before[u].op, after[u].op) << u;
    EXPECT_EQ(before[u].texGen, after[u].texGen) << u;
    EXPECT_EQ(before[u].matrix, after[u].matrix) << u;
  }
  // The shadow colour's texture follows the day's colour.
  CGxTex* colour = static_cast<CGxTex*>(s.texture[4]);
  CWorld::s_shadowColor = CImVector{0x01, 0x02, 0x03, 0x40};
  Render(chunk);
  // Brings the texture's pending contents to the device, so the levels read next hold the colour
  // set above and not the earlier one.
  m_device->TexFlush(colour);
  const std::vector<std::vector<uint8_t>>* levels = m_device->TexLevels(colour);
  ASSERT_TRUE(levels && !levels->empty() && levels->front().size() >= 4);
  // The first texel's first and last bytes are the colour's first and last components; four bytes
  // are enough to check both.
  EXPECT_EQ(0x01, levels->front()[0]);
  EXPECT_EQ(0x40, levels->front()[3]);
}

// The shadow pass hands the lighting back as it found it: a frame drawn unlit stays
// unlit for the chunks after.
TEST_F(MapChunkRenderTest, ShadowPassLeavesLightingAsFound) {
  Build();
  GxRsSet(GxRs_Lighting, 0);
  // Two chunks are needed: if the first one's shadow pass simply turned lighting on at its end,
  // the second one's layer draws would show 1.
  for (int cx = 0; cx < 2; ++cx) {
    std::vector<DrawState> draws = Render(Chunk(cx, 1));
    ASSERT_EQ(3u, draws.size());
    for (const DrawState& s : draws) EXPECT_EQ(0, s.lighting) << cx;
  }
  int32_t lighting = -1;
  GxRsGet(GxRs_Lighting, &lighting);
  EXPECT_EQ(0, lighting);
}

TEST_F(MapChunkRenderTest, TextureMatricesMapTheChunkOntoItsGrids) {
  Build();
  CMapChunk* chunk = Chunk(2, 1);
  const C3Vector camera(chunk->m_chunkPosition.x - 20.0f, chunk->m_chunkPosition.y + 10.0f, 60.0f);
  C44Matrix detail = MapChunkTexMatrix(chunk, camera, 1.0f);
  C44Matrix alpha = MapChunkTexMatrix(chunk, camera, CHUNK_ALPHA_SCALE);
  EXPECT_LT(detail.a0 + detail.b1, 1.0f) << "u from y, v from x";
  for (uint32_t i : {0u, 8u, 9u, 136u, 144u}) {
    // Vertex 9 has r = 0 and c = 9, a cell centre, so u and v are both 0.5. Vertex 136 has r = 8
    // and c = 0, giving u = 0 and v = 8, and vertex 144 gives 8 and 8.
    uint32_t r = i / 17, c = i % 17;
    float u = c < 9 ? float(c) : float(c - 9) + 0.5f;
    float v = c < 9 ? float(r) : float(r) + 0.5f;
    C3Vector relative = chunk->m_vertices[i] + chunk->m_chunkPosition - camera;
    C3Vector d = relative * detail, a = relative * alpha;
    EXPECT_NEAR(u, d.x, 1e-3f) << i;
    EXPECT_NEAR(v, d.y, 1e-3f) << i;
    // Over the whole chunk the alpha coordinate reaches 8 * 0.12207, about 0.977, so it stays just
    // short of a full repeat.
    EXPECT_NEAR(u * CHUNK_ALPHA_SCALE, a.x, 1e-4f) << i;
    EXPECT_NEAR(v * CHUNK_ALPHA_SCALE, a.y, 1e-4f) << i;
  }
}

TEST_F(MapChunkRenderTest, AnimatedLayersMoveByTheOffsetOverTheSpeedDivisor) {
  const float divisors[8] = {64, 48, 32, 16, 8, 4, 2, 1};
  for (uint32_t s = 0; s < 8; ++s) EXPECT_EQ(divisors[s], MapChunkAnimDivisor(s)) << s;
  Build();
  CMapChunk* chunk = Chunk(1, 1);
  CWorld::s_texAnimOffsets[5][0] = 8.0f;
  CWorld::s_texAnimOffsets[5][1] = 4.0f;
  // The low three bits pick the offset pair and the next three the speed, here index 3 of the
  // divisor table.
  uint16_t flags = uint16_t(CHUNK_LAYER_FLAG_ANIMATED | (3u << 3) | 5u);  // direction 5, divisor 16
  // The new bits are added to the layer's flags, because dropping its alpha flag would change how
  // the layer is drawn.
  chunk->m_layerList[1]->m_flags = uint16_t(chunk->m_layerList[1]->m_flags | flags);
  C3Vector offset = MapChunkLayerAnimOffset(chunk, flags);
  EXPECT_NEAR(8.0f * MAP_CELL_EDGE / 16.0f, offset.x, 1e-4f);
  EXPECT_NEAR(4.0f * MAP_CELL_EDGE / 16.0f, offset.y, 1e-4f);
  std::vector<DrawState> draws = Render(chunk);
  ASSERT_EQ(3u, draws.size());
  // The rock's texture has moved by offset / divisor repeats: half a cell along u, a
  // quarter along v (the matrix's k is -1 / cell edge).
  C44Matrix still = MapChunkTexMatrix(chunk, WorldSceneCameraPosition(), 1.0f);
  C3Vector p(3.0f, -7.0f, 0.0f);
  // The matrices differ by a translation alone, so p cancels out and could be any point. A
  // position's x drives v and its y drives u: the x offset of 8 / 16 cell appears as -0.5 in
  // moved.y, and the y offset of 4 / 16 as -0.25 in moved.x.
  C3Vector moved = p * draws[1].texMatrix[0] - p * still;
  EXPECT_NEAR(-0.25f, moved.x, 1e-4f);
  EXPECT_NEAR(-0.5f, moved.y, 1e-4f);
  EXPECT_EQ(still, draws[0].texMatrix[0]);
  EXPECT_EQ(still, draws[2].texMatrix[0]) << "popped after the layer";
  // The offsets are static and TearDown does not reset them.
  CWorld::s_texAnimOffsets[5][0] = CWorld::s_texAnimOffsets[5][1] = 0.0f;
}

TEST_F(MapChunkRenderTest, UnlitLayerSwitchesLightingOffForItsPassAlone) {
  Build(true);
  LoadShaders();
  // Eight units are far more than the three that one pass over two layers needs, so the separate
  // passes must come from the unlit flag. Lighting is one state for a whole draw and cannot differ
  // between layers inside it.
  m_device->m_caps.m_numTmus = 8;
  CMapChunk* chunk = Chunk(1, 1);
  chunk->m_layerList[1]->m_flags = uint16_t(chunk->m_layerList[1]->m_flags | CHUNK_LAYER_FLAG_UNLIT);
  GxRsSet(GxRs_Lighting, 1);
  std::vector<DrawState> draws = Render(chunk);
  ASSERT_EQ(2u, draws.size()) << "multi-pass although a one-pass shader fits; no shadow pass with shaders";
  EXPECT_EQ(1, draws[0].lighting);
  EXPECT_EQ(0, draws[1].lighting);
  int32_t lighting = 0;
  GxRsGet(GxRs_Lighting, &lighting);
  EXPECT_EQ(1, lighting);
  // The multi-pass shader picks the layer's alpha from the combined texture.
  for (const DrawState& s : draws) {
    EXPECT_EQ(CMap::s_terrainShaders[MAP_SHADER_TERRAINP], s.shader);
    EXPECT_EQ(chunk->m_shaderGxTexture, s.texture[1]);
  }
  EXPECT_EQ(int32_t(GxBlend_Opaque), draws[0].blend);
  EXPECT_EQ(int32_t(GxBlend_Alpha), draws[1].blend);
  void* shader = &lighting;
  GxRsGet(GxRs_PixelShader, &shader);
  EXPECT_EQ(nullptr, shader);
}

// One pass needs a unit per layer plus one for the combined alpha texture, and the
// mode's own one-pass shader: the specular mode never borrows the plain one.
TEST_F(MapChunkRenderTest, OnePassNeedsTheModesShaderAndLayerCountPlusOneUnits) {
  // Four layers need 4 + 1 = 5 units. The one-pass shaders are ordered by layer count, so four
  // layers use the first one's index + 3. The last case has units to spare but lacks that shader,
  // and has to fall back to its own mode's multi-pass shader.
  struct Case {
    bool specular;
    uint32_t units;
    int32_t unloaded;  // a shader marked not loaded, or -1
    uint32_t draws;
    int32_t shader;
  } cases[] = {
      {true, 5, -1, 1, MAP_SHADER_TERRAIN1_S + 3},
      {true, 4, -1, 4, MAP_SHADER_TERRAINP_S},
      {false, 5, -1, 1, MAP_SHADER_TERRAIN1 + 3},
      {false, 4, -1, 4, MAP_SHADER_TERRAINP},
      {true, 8, MAP_SHADER_TERRAIN1_S + 3, 4, MAP_SHADER_TERRAINP_S},
  };
  Build(true, true);
  CMapChunk* chunk = Chunk(1, 1);
  // Four layers: the rock twice more.
  for (uint32_t i = 2; i < 4; ++i)
    MapChunkCreateLayer(chunk, m_area, 1, CHUNK_LAYER_FLAG_ALPHA, MapFormat::kNoEffect, chunk->m_layerList[1]->m_alpha);
  ASSERT_EQ(4u, chunk->m_nLayers);
  const C3Vector& camera = WorldSceneCameraPosition();
  C44Matrix detail = MapChunkTexMatrix(chunk, camera, 1.0f);
  C44Matrix alpha = MapChunkTexMatrix(chunk, camera, CHUNK_ALPHA_SCALE);
  for (const Case& c : cases) {
    CMap::s_enableSpecularTerrain = c.specular;
    // Restores the mark the previous case may have cleared, so it has to come before the line that
    // clears this case's shader.
    LoadShaders();
    if (c.unloaded >= 0) CMap::s_terrainShaders[c.unloaded]->m_valid = 0;
    m_device->m_caps.m_numTmus = c.units;
    std::vector<DrawState> draws = Render(chunk);
    ASSERT_EQ(c.draws, draws.size()) << c.specular << " " << c.units;
    for (const DrawState& s : draws) EXPECT_EQ(CMap::s_terrainShaders[c.shader], s.shader);
    const DrawState& s = draws[0];
    // White specular is expected in specular mode and must be absent in plain mode, hence the
    // comparison with the flag itself.
    EXPECT_EQ(c.specular, SameColor(kWhite, s.specular));
    EXPECT_EQ(c.specular ? 20.0f : 0.0f, s.specularPower);
    if (c.draws == 1) {
      // Units 0 to 3 hold the layers in order, all with the detail matrix. The combined alpha
      // texture takes the unit after the last layer, with the alpha matrix.
      for (uint32_t u = 0; u < 4; ++u) {
        EXPECT_EQ(LayerTex(chunk, u), s.texture[u]) << u;
        EXPECT_EQ(detail, s.texMatrix[u]) << u;
      }
      EXPECT_EQ(chunk->m_shaderGxTexture, s.texture[4]);
      EXPECT_EQ(alpha, s.texMatrix[4]);
      EXPECT_EQ(int32_t(GxBlend_Opaque), s.blend);
      for (uint32_t u = 0; u < 5; ++u) {
        EXPECT_EQ(int32_t(GxTexGen_EyeLinearView), s.texGen[u]) << u;
        EXPECT_EQ(int32_t(GxTS_Transform), s.texTransform[u]) << u;
      }
    }
    // Every unit, transform and the specular colour are taken down again.
    for (uint32_t u = 0; u < 5; ++u) {
      int32_t texGen = -1, transform = -1;
      void* texture = &texGen;
      C44Matrix m;
      GxRsGet(EGxRenderState(GxRs_TexGen0 + u), &texGen);
      GxRsGet(EGxRenderState(GxRs_TexTransform0 + u), &transform);
      GxXformGet(EGxXform(GxXform_Tex0 + u), &m);
      EXPECT_EQ(0, texGen) << u;
      EXPECT_EQ(0, transform) << u;
      EXPECT_EQ(C44Matrix(), m) << u;
      // Unit 0's texture is left out, as nothing is required of it after the draw; its generated
      // coordinates and transform are still checked.
      if (u) {
        GxRsGet(EGxRenderState(GxRs_Texture0 + u), &texture);
        EXPECT_EQ(nullptr, texture) << u;
      }
    }
    CImVector specular = kWhite;
    float power = -1.0f;
    void* shader = &power;
    GxRsGet(GxRs_MatSpecular, &specular);
    GxRsGet(GxRs_MatSpecularExp, &power);
    GxRsGet(GxRs_PixelShader, &shader);
    EXPECT_EQ(0, specular.r);
    EXPECT_EQ(0.0f, power);
    EXPECT_EQ(nullptr, shader);
  }
}

// A layer whose texture is missing is left out of the passes, but spoils the one pass.
TEST_F(MapChunkRenderTest, MissingLayerTextureSkipsThePassOrDrawsUntextured) {
  Build(true);
  LoadShaders();
  CMapChunk* chunk = Chunk(1, 1);
  // Kept so the chunk can get its own texture handle back before TearDown purges the area.
  HTEXTURE rock = chunk->m_layerList[1]->m_texture;
  chunk->m_layerList[1]->m_texture = nullptr;
  m_device->m_caps.m_numTmus = 2;
  std::vector<DrawState> draws = Render(chunk);
  ASSERT_EQ(1u, draws.size()) << "the grass pass alone";
  EXPECT_EQ(LayerTex(chunk, 0), draws[0].texture[0]);
  // Two layers plus the alpha texture fit three units, so one pass is attempted. It cannot leave
  // out a layer, and the missing texture turns it into a plain draw, where the separate passes
  // above could simply skip the rock.
  m_device->m_caps.m_numTmus = 3;
  draws = Render(chunk);
  ASSERT_EQ(1u, draws.size());
  EXPECT_EQ(nullptr, draws[0].texture[0]);
  EXPECT_EQ(nullptr, draws[0].shader);
  EXPECT_EQ(0, draws[0].texGen[0]) << "unit 0 taken down before the plain draw";
  C44Matrix m;
  GxXformGet(GxXform_Tex0, &m);
  EXPECT_EQ(C44Matrix(), m);
  chunk->m_layerList[1]->m_texture = rock;
}

TEST_F(MapChunkRenderTest, LayerMasksSelectTheCombinedTexturesChannels) {
  // Layer i takes its alpha from channel i - 1, so layer 2 selects y. Layer 0 is the opaque base
  // and selects none.
  const float masks[4][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  for (uint32_t i = 0; i < 4; ++i) {
    const NQuorrel::C4Vector& m = MapChunkLayerMask(i);
    EXPECT_EQ(masks[i][0], m.x) << i;
    EXPECT_EQ(masks[i][1], m.y) << i;
    EXPECT_EQ(masks[i][2], m.z) << i;
    EXPECT_EQ(masks[i][3], m.w) << i;
  }
}

namespace {

// One opaque white pass without textures or shader.
void ExpectOnePlainWhitePass(const std::vector<DrawState>& draws) {
  // Ends the helper when the count is wrong, so draws[0] is not read from an empty list.
  ASSERT_EQ(1u, draws.size());
  EXPECT_EQ(nullptr, draws[0].texture[0]);
  EXPECT_EQ(nullptr, draws[0].texture[1]);
  EXPECT_EQ(nullptr, draws[0].shader);
  EXPECT_EQ(int32_t(GxBlend_Opaque), draws[0].blend);
  EXPECT_TRUE(SameColor(kWhite, draws[0].diffuse));
}

}  // namespace

TEST_F(MapChunkRenderTest, BeyondTheFogEndAChunkIsDrawnUntextured) {
  Build(true);
  LoadShaders();
  m_device->m_caps.m_numTmus = 8;
  CMapChunk* chunk = Chunk(1, 1);
  // A distance equal to the fog end already counts as beyond it; one unit less brings the textures
  // back below.
  chunk->m_distance = CWorld::s_fogEnd;
  // A shader is left bound on purpose: the plain pass must unbind it and not rely on finding none.
  GxRsSet(GxRs_PixelShader, static_cast<void*>(CMap::s_terrainShaders[0]));
  std::vector<DrawState> draws = Render(chunk);
  ExpectOnePlainWhitePass(draws);
  chunk->m_distance = CWorld::s_fogEnd - 1.0f;
  EXPECT_EQ(1u, Render(chunk).size()) << "one pass";
  EXPECT_NE(nullptr, m_device->m_draws[0].texture[0]);
}

// The zone-boundary display's ground outside the player's zone: one plain white pass,
// whatever the chunk's layers and the shaders loaded.
TEST_F(MapChunkRenderTest, AnUntexturedChunkIsOnePlainWhitePass) {
  Build(true);
  LoadShaders();
  m_device->m_caps.m_numTmus = 8;
  CMapChunk* chunk = Chunk(1, 1);
  std::vector<DrawState> draws = Render(chunk, true);
  ExpectOnePlainWhitePass(draws);
  // The untextured request holds for one call and leaves nothing behind in the chunk.
  EXPECT_NE(nullptr, Render(chunk).at(0).texture[0]) << "textured again";
}

using MapChunkRenderDeathTest = MapChunkRenderTest;

TEST_F(MapChunkRenderDeathTest, MismatchedBuffersAndOversizedIndexListsAreFatal) {
  Build();
  CMapChunk* chunk = Chunk(1, 1);
  // The first draw fills both buffers; without it both would be invalid, which counts as matching.
  chunk->Render(false);
  GxBufInvalidate(chunk->m_idxBuf);
  // The expected message is a regular expression, so its parentheses and caret are escaped. The
  // statement runs in a child process, and the test carries on here with the chunk as it was.
  EXPECT_DEATH(chunk->Render(false), "GxBufValid\\(m_vtxBuf\\) \\^ GxBufValid\\(m_idxBuf\\)");
  // 0x10000 is the smallest count refused, one more than 16 bits can hold. The list really has
  // that many entries, so nothing but the count is wrong.
  std::vector<uint16_t> indices(0x10000, 0);
  EXPECT_DEATH(chunk->FillIndexBuffer(indices.data(), 0x10000), "count < 0x10000");
}
