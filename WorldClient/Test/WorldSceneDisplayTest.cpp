// The world scene on the OpenGL device under Mesa's software renderer: a chunk seen from
// above shows its first layer's texture repeated once per cell, around it the fog colour.
#include <gtest/gtest.h>

#include "ChunkLayer.h"
#include "DayNight.h"
#include "DetailDoodad.h"
#include "Gx/Gxu.h"
#include "MapChunk.h"
#include "MapChunkBuf.h"
#include "MapGrid.h"
#include "Services/Texture/Texture.h"
#include "TestGlDevice.h"
#include "World.h"
#include "WorldScene.h"
#include "WorldSceneDouble.h"

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

constexpr int kSize = 128;
constexpr float kHalfView = 20.0f;  // yards either side of the camera

// Left half red, right half green: u below 0.5 is red.
uint32_t s_texels[8 * 8];

void FillHalves(EGxTexCommand command, uint32_t width, uint32_t, uint32_t, uint32_t, void*, uint32_t& pitch,
                const void*& pixels) {
  if (command != GxTex_Latch) return;
  for (uint32_t i = 0; i < 64; ++i) s_texels[i] = (i % 8) < 4 ? 0xFFFF0000u : 0xFF00FF00u;
  pitch = width * 4;
  pixels = s_texels;
}

class WorldSceneDisplayTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(gltest::CreateDevice(kSize, kSize), nullptr);
    TextureInitialize();
    m_texture = TextureCreateUnique(8, 8, GxTex_Argb8888, PIXEL_ARGB8888, CGxTexFlags(GxTex_Nearest, 1, 1, 0, 0, 0, 1),
                                    nullptr, FillHalves, "halves", 0);
    // Camera-relative drawing seen straight down: eye space is the camera-relative world.
    NQuorrel::C44Matrix projection;
    GxuXformCreateOrtho(-kHalfView, kHalfView, -kHalfView, kHalfView, -100.0f, 100.0f, &projection);
    GxXformSetProjection(projection);
    NQuorrel::C44Matrix view;
    GxuXformCreateLookAt(C3Vector(0.0f, 0.0f, 0.0f), C3Vector(0.0f, 0.0f, -1.0f), C3Vector(0.0f, 1.0f, 0.0f), &view);
    GxXformSetView(view);
    GxXformSetViewport(0, 1, 0, 1, 0, 1);
    // The scene's own clear without the sky over it.
    WORLDSCENEDOUBLE calls{};
    calls.dayNightRender = [] {};
    WorldSceneDoubleSet(&calls);
    WorldSceneInitialize();
  }
  void TearDown() override {
    WorldSceneShutdown();
    WorldSceneDoubleSet(nullptr);
    // The chunk pass gave the chunk its ground cover; a map's purge would take it.
    DetailDoodadChunkDestroy(&m_chunk);
    ReleaseChunkBuffers(&m_chunk.m_vtxBuf, &m_chunk.m_idxBuf);
    m_layer.m_texture = nullptr;
    HandleRelease(m_texture);
    TextureDestroy();
    GxDevDestroy(g_theGxDevicePtr);
  }

  // The pixel showing a camera-relative position.
  gltest::Rgb At(float relX, float relY) {
    return gltest::Pixel(int((relX + kHalfView) / (2 * kHalfView) * kSize),
                         int((relY + kHalfView) / (2 * kHalfView) * kSize));
  }

  HTEXTURE m_texture = nullptr;
  CMapChunk m_chunk;
  CChunkLayer m_layer;
};

}  // namespace

TEST_F(WorldSceneDisplayTest, ChunkShowsItsTextureOncePerCellInsideTheFog) {
  for (uint32_t i = 0; i < MAP_CHUNK_VERTEX_COUNT; ++i) {
    uint32_t r = i / 17, c = i % 17;
    float x = c < 9 ? float(r) : float(r) + 0.5f;
    float y = c < 9 ? float(c) : float(c - 9) + 0.5f;
    m_chunk.m_vertices[i] = C3Vector(-x * MAP_CELL_EDGE, -y * MAP_CELL_EDGE, 0.0f);
    m_chunk.m_normals[i] = C3Vector(0.0f, 0.0f, 1.0f);
  }
  m_chunk.m_chunkPosition = C3Vector(1000.0f, -2000.0f, 50.0f);
  m_chunk.m_bounds = NQuorrel::CAaBox(m_chunk.m_chunkPosition - C3Vector(MAP_CHUNK_EDGE, MAP_CHUNK_EDGE, 0.0f),
                                      m_chunk.m_chunkPosition);
  m_chunk.m_lod = 3;
  m_layer.m_texture = m_texture;
  m_chunk.m_layerList[0] = &m_layer;
  m_chunk.m_nLayers = 1;
  // Above the chunk's middle.
  const C3Vector camera = m_chunk.m_chunkPosition - C3Vector(4 * MAP_CELL_EDGE, 4 * MAP_CELL_EDGE, -10.0f);
  const C3Vector below = camera - C3Vector(0.0f, 0.0f, 1.0f);
  WorldSceneUpdateCamera(&camera, &below);
  WorldSceneAddChunk(&m_chunk, 10.0f);
  // The scene clears to the day/night fog colour.
  DayNightGetState()->fog.color = CImVector(0xFF, 0, 0, 0xFF);
  // Inside the fog: the chunk shows its layers.
  CWorld::s_fogEnd = 350.0f;
  CWorld::s_enables = CWorld::Enable_Initial;
  RenderWorld();
  WorldSceneRenderDetailDoodads();

  EXPECT_TRUE(gltest::Near(At(-18.0f, -18.0f), {0, 0, 255})) << "outside the chunk: the fog colour";
  // Texture u follows the chunk's columns (world y), a quarter and three quarters into cell 2.
  for (float row : {-1.5f, 0.5f, 2.5f}) {
    float relX = row * MAP_CELL_EDGE;
    EXPECT_TRUE(gltest::Near(At(relX, (2.0f - 4.0f + 0.25f) * -MAP_CELL_EDGE), {255, 0, 0})) << row;
    EXPECT_TRUE(gltest::Near(At(relX, (2.0f - 4.0f + 0.75f) * -MAP_CELL_EDGE), {0, 255, 0})) << row;
  }
}
