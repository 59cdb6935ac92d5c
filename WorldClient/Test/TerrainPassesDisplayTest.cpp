// The sample's ground at the spawn on the OpenGL device under Mesa's software renderer,
// drawn through the texture combiners in one pass and, on the same device told it has
// no combiners, in a pass per layer plus the shadow pass: the two pictures match, and in
// both the shadow darkens the ground it lies on and leaves the rest as it was. Under
// the same view the sky dome drawn whole and the dome cleared to its lowest ring's
// colour with that ring left out give the same pixels, as do the clouds with and
// without their transparent outer rings, the far terrain whole and without the cells
// the ground before them hides, and the ground with and without the alpha and shadow
// maps of zeros it leaves undrawn.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ChunkLayer.h"
#include "DayNightSkyInternal.h"
#include "FuzzOsFiles.h"
#include "Map.h"
#include "MapArea.h"
#include "MapAreaLow.h"
#include "MapChunk.h"
#include "MapChunkTex.h"
#include "MapChunkTexCreate.h"
#include "MapQueries.h"
#include "MapRender.h"
#include "SFile.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Camera/Camera.h"
#include "Services/DataMgr/DataMgr.h"
#include "Services/Texture/Texture.h"
#include "TestGlDevice.h"
#include "World.h"
#include "WorldModelCalls.h"
#include "WorldScene.h"
#include "WorldSceneDouble.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;
const NQuorrel::C3Vector kSpawn(-266.66666f, -266.66666f, 3.0f);
const NQuorrel::C3Vector kEye(kSpawn.x - 8.0f, kSpawn.y, kSpawn.z + 3.0f);
const NQuorrel::C3Vector kTarget(kSpawn.x, kSpawn.y, kSpawn.z + 1.5f);

using Picture = std::vector<uint8_t>;

class TerrainPassesDisplayTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    namespace fs = std::filesystem;
    FuzzStartOsFiles("TerrainPassesDisplayTest");
    const std::string& install = FuzzScratchDir("TerrainPassesDisplayTest");
    std::error_code error;
    for (const char* archive : {"terrain", "texture"})
      fs::copy(fs::path(KEL_SAMPLE_STAGE) / archive, fs::path(install) / "Data",
               fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << error.message();
    ASSERT_TRUE(SFileSetBaseDir((install + "/").c_str()));
    SFileSetDataDir("Data");
    SFileDisableArchiveDiskSearch();
    SFileInvalidateFileMap();
    ASSERT_NE(nullptr, gltest::CreateDevice(kWidth, kHeight));
    AsyncFileReadStart();
    TextureInitialize();
    CWorld::SetFarClip(350.0f);
    CWorld::SetHorizonFarClip(2112.0f);
    CWorld::Initialize();
    ASSERT_TRUE(CWorld::LoadMap("Sample", &kSpawn, 0));
    s_camera = CameraCreate();
  }

  static void TearDownTestSuite() {
    HandleRelease(s_camera);
    CWorld::UnloadMap();
    CWorld::Destroy();
    TextureDestroy();
    GxDevDestroy(g_theGxDevicePtr);
  }

  void TearDown() override {
    s_eye = kEye;
    s_target = kTarget;
    gltest::Device()->m_caps.m_numTexCombiners = s_combiners;
    CWorld::s_enables |= CWorld::Enable_TerrainShadows;
  }

  // One world frame at a fixed time (the sky stands still), read back. The water is left
  // out: its texture frames follow the real clock, so a slow build drew it anew each frame.
  static Picture Frame() {
    CDataMgr* camera = CameraGetDataMgr(s_camera);
    DataMgrSetVectorMasked(camera, CAMERA_FIELD_POSITION, &s_eye, 0);
    DataMgrSetVectorMasked(camera, CAMERA_FIELD_TARGET, &s_target, 0);
    DataMgrSetFloat(camera, CAMERA_FIELD_FARCLIP, CWorld::s_farClip);
    DataMgrSetFloat(camera, CAMERA_FIELD_NEARCLIP, CWorld::s_nearClip);
    NQuorrel::CRect area;
    area.maxx = 1.0f;
    area.maxy = 1.0f;
    GxSceneClear(3);
    CameraSetupWorldProjection(s_camera, area);
    CWorld::SetFrameTime(0.0f, 1000);
    CWorld::Update(&s_eye, &s_target, &kSpawn);
    AsyncFileReadPoll();
    GxRsPush();
    ModelSceneBegin(s_eye, s_target - s_eye);
    CWorld::ApplyFog();
    CWorld::Render();
    ModelSceneRenderOpaque();
    WorldSceneRenderDetailDoodads();
    ModelSceneRenderTransparent();
    GxRsPop();
    Picture picture = Read();
    GxScenePresent();
    s_batches = g_theGxDevicePtr->m_perfCountersLast[GxPerfCounter_Batches];
    return picture;
  }

  static Picture Read() {
    Picture picture(size_t(kWidth) * kHeight * 3);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, picture.data());
    return picture;
  }

  // Frames until the streaming has brought everything in: five pictures alike. A slow
  // build streams little a frame, so the guard against a hang is a time, not a count.
  static Picture SettledFrame() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    Picture last = Frame();
    int alike = 0;
    while (alike < 4 && std::chrono::steady_clock::now() < until) {
      Picture next = Frame();
      alike = next == last ? alike + 1 : 0;
      last.swap(next);
    }
    EXPECT_EQ(4, alike) << "the view never settled";
    return last;
  }

  static HCAMERA s_camera;
  static NQuorrel::C3Vector s_eye, s_target;  // the view, behind the spawn unless a test turns it
  static uint32_t s_combiners;
  static uint32_t s_batches;  // drawn by the last frame
};

HCAMERA TerrainPassesDisplayTest::s_camera = nullptr;
NQuorrel::C3Vector TerrainPassesDisplayTest::s_eye = kEye;
NQuorrel::C3Vector TerrainPassesDisplayTest::s_target = kTarget;
uint32_t TerrainPassesDisplayTest::s_combiners = 0;
uint32_t TerrainPassesDisplayTest::s_batches = 0;

// The fragments one frame shades (the driver's count; 0 when it cannot count them).
GLuint Fragments(const std::function<void()>& frame) {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  GLuint query = 0, fragments = 0;
  glGenQueries(1, &query);
  glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
  frame();
  glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
  if (glGetError() == GL_NO_ERROR) glGetQueryObjectuiv(query, GL_QUERY_RESULT, &fragments);
  glDeleteQueries(1, &query);
  return fragments;
}

int Brightness(const Picture& p, size_t pixel) { return p[3 * pixel] + p[3 * pixel + 1] + p[3 * pixel + 2]; }

// The shadow's mark on a picture against the same view without shadows: the ground
// pixels it darkened, those it left alone, those it made brighter, and those it darkened
// so far that the ground no longer shows through (the shadow's opacity is a half).
struct ShadowMark {
  size_t darkened = 0, unchanged = 0, brightened = 0, replaced = 0;
};

ShadowMark Mark(const Picture& shadowed, const Picture& plain) {
  ShadowMark m;
  for (size_t pixel = 0; pixel < shadowed.size() / 3; ++pixel) {
    int before = Brightness(plain, pixel), after = Brightness(shadowed, pixel);
    m.unchanged += after - before > -3 && after - before < 3;
    m.brightened += after - before >= 6;
    if (after - before > -24) continue;
    ++m.darkened;
    m.replaced += after * 10 < before * 4;
  }
  return m;
}

TEST_F(TerrainPassesDisplayTest, OnePassMatchesThePassPerLayer) {
  s_combiners = gltest::Device()->m_caps.m_numTexCombiners;
  // The sample's chunks take five units: two layers with one alpha map, the shadow.
  if (s_combiners < 5) GTEST_SKIP() << "the renderer combines " << s_combiners << " texture units";
  Picture onePass = SettledFrame();
  uint32_t onePassBatches = s_batches;
  gltest::Device()->m_caps.m_numTexCombiners = 0;
  Picture passes = Frame();
  // A pass for each layer and shadow that shows in place of one a chunk: the hills
  // beyond the plateau have rock and shadows.
  EXPECT_GT(s_batches, onePassBatches);

  size_t far = 0, differ = 0;
  int worst = 0;
  for (size_t i = 0; i < onePass.size(); ++i) {
    int d = std::abs(int(onePass[i]) - int(passes[i]));
    worst = std::max(worst, d);
    differ += d > 2;
    far += d > 8;
  }
  // The passes round to the framebuffer's bytes after every layer, one pass only once.
  EXPECT_LE(differ, onePass.size() / 200) << "worst channel difference " << worst;
  EXPECT_EQ(0u, far) << "worst channel difference " << worst;

  // Both forms show the shadow by darkening the ground under it and only there.
  CWorld::s_enables &= ~CWorld::Enable_TerrainShadows;
  Picture plain = Frame();
  gltest::Device()->m_caps.m_numTexCombiners = s_combiners;
  Picture plainOnePass = Frame();
  EXPECT_EQ(plainOnePass.size(), plain.size());
  for (const Picture* shadowed : {&onePass, &passes}) {
    ShadowMark m = Mark(*shadowed, shadowed == &onePass ? plainOnePass : plain);
    size_t pixels = shadowed->size() / 3;
    const char* form = shadowed == &onePass ? "one pass" : "passes";
    EXPECT_GT(m.darkened, pixels / 100) << form;
    EXPECT_GT(m.unchanged, pixels / 2) << form;
    EXPECT_EQ(0u, m.brightened) << form;
    EXPECT_EQ(0u, m.replaced) << form;
  }
}

TEST_F(TerrainPassesDisplayTest, ClearingUnderTheHorizonGivesTheDomesPixels) {
  // A frame sets the camera and the day's sky colours.
  Frame();
  const DNSkyDome& dome = DayNightSky().dome;
  NQuorrel::CImVector below;
  ASSERT_TRUE(DNSkyDomeLowestRingColor(dome, &below));
  GxSceneSetClearColor(NQuorrel::CImVector(0, 0, 0, 255));
  GxSceneClear(3);
  DrawSkyDome(dome, true);
  Picture whole = Read();
  GxScenePresent();
  GxSceneSetClearColor(below);
  GxSceneClear(3);
  DrawSkyDome(dome, false);
  Picture cleared = Read();
  GxScenePresent();

  size_t differ = 0, underHorizon = 0;
  for (size_t i = 0; i < whole.size(); ++i) differ += std::abs(int(whole[i]) - int(cleared[i])) > 1;
  for (size_t pixel = 0; pixel < whole.size() / 3; ++pixel)
    underHorizon += whole[3 * pixel] == below.r && whole[3 * pixel + 1] == below.g && whole[3 * pixel + 2] == below.b;
  EXPECT_EQ(0u, differ);
  // The camera looks down: the lowest ring is most of the picture.
  EXPECT_GT(underHorizon, whole.size() / 3 / 2);
}

TEST_F(TerrainPassesDisplayTest, TheCloudsTransparentRingsChangeNoPixel) {
  Frame();
  Picture rings, without;
  auto clouds = [](bool transparentRings, Picture* picture) {
    return Fragments([&] {
      GxSceneSetClearColor(NQuorrel::CImVector(0x40, 0x80, 0xC0, 255));
      GxSceneClear(3);
      DrawClouds(transparentRings);
      *picture = Read();
      GxScenePresent();
    });
  };
  GLuint ringsFill = clouds(true, &rings), withoutFill = clouds(false, &without);
  if (ringsFill) {
    EXPECT_LT(withoutFill, ringsFill);
  }
  EXPECT_EQ(rings, without);
}

}  // namespace

namespace {

size_t s_farCells = 0, s_farCellsDrawn = 0;

// The far terrain as it is drawn, counting its cells.
void CountFarCells(CMapAreaLow* area) {
  s_farCells += MAP_AREA_LOW_CELLS_PER_SIDE * MAP_AREA_LOW_CELLS_PER_SIDE;
  s_farCellsDrawn += MAP_AREA_LOW_CELLS_PER_SIDE * MAP_AREA_LOW_CELLS_PER_SIDE;
  for (uint16_t row : area->m_hiddenCells)
    for (uint32_t bits = row; bits; bits &= bits - 1) --s_farCellsDrawn;
  WORLDSCENEDOUBLE calls{};
  calls.renderAreaLow = CountFarCells;
  WorldSceneDoubleSet(nullptr);
  RenderAreaLow(area);
  WorldSceneDoubleSet(&calls);
}

// The far terrain drawn whole, whatever the scene left out.
void DrawFarCellsWhole(CMapAreaLow* area) {
  for (uint16_t& row : area->m_hiddenCells) row = 0;
  CountFarCells(area);
}

TEST_F(TerrainPassesDisplayTest, LeavingOutTheHiddenFarCellsKeepsThePixels) {
  // Behind the spawn; and from a hill above the plateau's edge, across the hills.
  const struct {
    NQuorrel::C3Vector eye, target;
  } views[] = {
      {kEye, kTarget},
      {kSpawn + NQuorrel::C3Vector(60.0f, -40.0f, 30.0f), kSpawn + NQuorrel::C3Vector(60.0f, -400.0f, 10.0f)},
  };
  for (const auto& view : views) {
    s_eye = view.eye;
    s_target = view.target;
    SettledFrame();
    WORLDSCENEDOUBLE calls{};
    Picture culled, whole;
    calls.renderAreaLow = CountFarCells;
    WorldSceneDoubleSet(&calls);
    s_farCells = s_farCellsDrawn = 0;
    GLuint culledFill = Fragments([&] { culled = Frame(); });
    size_t cells = s_farCells, drawn = s_farCellsDrawn;
    calls.renderAreaLow = DrawFarCellsWhole;
    WorldSceneDoubleSet(&calls);
    GLuint wholeFill = Fragments([&] { whole = Frame(); });
    WorldSceneDoubleSet(nullptr);

    ASSERT_GT(cells, 0u) << "no far terrain in view";
    // Most far cells lie behind nearer ground or nearer far hills.
    EXPECT_LT(drawn, cells / 2);
    if (wholeFill) {
      EXPECT_LT(culledFill, wholeFill);
    }
    size_t differ = 0;
    for (size_t i = 0; i < culled.size(); ++i) differ += culled[i] != whole[i];
    EXPECT_EQ(0u, differ) << "of " << culled.size() << " channels, from " << s_eye.x << ", " << s_eye.y;
  }
}

// The maps of zeros the loaded chunks hold without textures, given the textures the
// renderer leaves them without, so that it draws them, or given back.
class ZeroMapTextures {
public:
  ZeroMapTextures() {
    for (CMapBaseObjLink* a = CMap::s_areaLinkList.Head(); a; a = CMap::s_areaLinkList.Next(a)) {
      auto* area = static_cast<CMapArea*>(a->m_owner);
      for (CMapBaseObjLink* c = area->m_chunkLinkList.Head(); c; c = area->m_chunkLinkList.Next(c)) {
        auto* chunk = static_cast<CMapChunk*>(c->m_owner);
        for (uint32_t i = 0; i < chunk->m_nLayers; ++i) {
          CChunkLayer* layer = chunk->m_layerList[i];
          if (!layer->m_alphaZero) continue;
          EXPECT_EQ(nullptr, layer->m_alphaTexture);
          layer->m_alphaTexture = Filled(AcquireAlphaTexture(layer, LayerAlphaTexCallback));
          layer->m_alphaZero = false;
          m_layers.push_back(layer);
        }
        if (!chunk->m_shadowMap || chunk->m_shadowGxTexture) continue;
        chunk->m_shadowGxTexture = Filled(AcquireShadowTexture(chunk, ShadowTexCallback));
        m_shadows.push_back(chunk);
      }
    }
  }

  ~ZeroMapTextures() {
    for (CChunkLayer* layer : m_layers) {
      ReleaseAlphaTexture(layer->m_alphaTexture);
      layer->m_alphaTexture = nullptr;
      layer->m_alphaZero = true;
    }
    for (CMapChunk* chunk : m_shadows) {
      ReleaseShadowTexture(chunk->m_shadowGxTexture);
      chunk->m_shadowGxTexture = nullptr;
    }
  }

  size_t Layers() const { return m_layers.size(); }
  size_t Shadows() const { return m_shadows.size(); }

private:
  static CGxTex* Filled(CGxTex* texture) {
    GxTexUpdate(texture, 0, 0, int32_t(texture->m_width), int32_t(texture->m_height), 1);
    return texture;
  }

  std::vector<CChunkLayer*> m_layers;
  std::vector<CMapChunk*> m_shadows;
};

size_t Differing(const Picture& a, const Picture& b) {
  size_t differ = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) differ += a[i] != b[i];
  return differ;
}

// The ground at the spawn is flat and unshadowed: its rock layers' alpha maps and its
// shadow maps are zeros, which mix nothing in. Drawn after all, they change no pixel, in
// the passes (which they cost fill) or in one pass.
TEST_F(TerrainPassesDisplayTest, LeavingOutTheMapsOfZerosKeepsThePixels) {
  uint32_t combiners = gltest::Device()->m_caps.m_numTexCombiners;
  gltest::Device()->m_caps.m_numTexCombiners = 0;
  Picture passes = SettledFrame();
  GLuint passesFill = Fragments([] { Frame(); });
  uint32_t passesBatches = s_batches;
  gltest::Device()->m_caps.m_numTexCombiners = combiners;
  Picture onePass = Frame();

  ZeroMapTextures drawn;
  ASSERT_GT(drawn.Layers(), 0u) << "no alpha map of zeros in the loaded ground";
  ASSERT_GT(drawn.Shadows(), 0u) << "no shadow map of zeros in the loaded ground";
  EXPECT_EQ(0u, Differing(onePass, Frame())) << "one pass, of " << onePass.size() << " channels";
  gltest::Device()->m_caps.m_numTexCombiners = 0;
  Picture drawnPasses;
  GLuint drawnFill = Fragments([&] { drawnPasses = Frame(); });
  EXPECT_EQ(0u, Differing(passes, drawnPasses)) << "passes, of " << passes.size() << " channels";
  EXPECT_GT(s_batches, passesBatches);
  if (passesFill) {
    EXPECT_LT(passesFill, drawnFill);
  }
  gltest::Device()->m_caps.m_numTexCombiners = combiners;
}

}  // namespace
