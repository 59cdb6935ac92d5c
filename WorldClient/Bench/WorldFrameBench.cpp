// Frames per second of the sample's map on the OpenGL device at 1024 x 768 (Mesa's
// software renderer under Xvfb) against the least a world frame must draw, in the same
// run. One frame is what the world view does: the world's update around a camera 8
// yards behind and 3 above the spawn, its fog, its render with the detail doodads and
// the water, and the present. The reference draws one pass over the whole screen with
// a terrain texture of the sample (trilinear, wrapped, as the terrain's layers), the
// fog and the depth test, then presents; a frame that only clears and presents
// follows as a second row. The aim is 30 frames a second. The sample's frame also runs
// on the same device told it has no texture combiners (the terrain then takes a pass
// per layer and one for the shadow), and without the horizon's culls; each reports
// its fill: the fragments shaded in one frame, in screens (the driver's count of
// fragment shader runs, which counts the helpers of 2 x 2 quads at triangle edges
// too; llvmpipe counts 16 for every 4 x 4 block a triangle touches, before the depth
// test), and the shares of the terrain, the far terrain, the water, the buildings,
// the detail doodads, the doodads and the sky in it: each the fill a frame loses
// without that part. Run it under cmake/run-with-xvfb.sh with LIBGL_ALWAYS_SOFTWARE=1;
// the renderer draws on the thread count stated in the output's context, and the CPU
// times are the process's, its threads included. The sample's frames also report their
// draws and their texture bindings (the OpenGL calls, where the build counts them).
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchCompare.h"
#include "DayNight.h"
#include "FuzzOsFiles.h"
#include "Gx/CGxDeviceOpenGL/Bench/GlDeviceCallCount.h"
#include "Map.h"
#include "MapTexture.h"
#include "Ripple.h"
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

namespace {

constexpr int kWidth = 1024, kHeight = 768;
const NQuorrel::C3Vector kSpawn(-266.66666f, -266.66666f, 3.0f);

HCAMERA s_camera = nullptr;
HTEXTURE s_ground = nullptr;

// The sample's terrain and texture files as loose files of a scratch installation.
bool PrepareFiles() {
  namespace fs = std::filesystem;
  FuzzStartOsFiles("WorldFrameBench");
  const std::string& install = FuzzScratchDir("WorldFrameBench");
  std::error_code error;
  for (const char* archive : {"terrain", "texture"}) {
    fs::copy(fs::path(KEL_SAMPLE_STAGE) / archive, fs::path(install) / "Data",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) {
      std::fprintf(stderr, "WorldFrameBench: cannot copy the sample's %s files: %s\n", archive,
                   error.message().c_str());
      return false;
    }
  }
  if (!SFileSetBaseDir((install + "/").c_str())) return false;
  SFileSetDataDir("Data");
  SFileDisableArchiveDiskSearch();
  SFileInvalidateFileMap();
  return true;
}

bool StartWorld() {
  if (!PrepareFiles() || !gltest::CreateDevice(kWidth, kHeight)) return false;
  // Face culling on, as the device starts and the program draws the world: the test
  // device turns it off for its pixel tests. Lighting stays off, as the bench has no
  // world frame to set the day's lights (lit, the ground would be black).
  GxRsSet(GxRs_Culling, 1);
  AsyncFileReadStart();
  TextureInitialize();
  // The video options' defaults that shape the world's drawing, which the program's
  // console registers first: the far clips, the terrain's level of detail and its
  // distance, the small-object cull and triangle strips.
  CWorld::SetFarClip(350.0f);
  CWorld::SetHorizonFarClip(2112.0f);
  CWorld::s_enables |= CWorld::Enable_TerrainLod | CWorld::Enable_TriangleStrips;
  CWorld::SetLodDistance(100.0f);
  CWorld::s_smallCull = 0.04f;
  CWorld::Initialize();
  if (!CWorld::LoadMap("Sample", &kSpawn, 0)) return false;
  glcount::HookExtensions();
  s_camera = CameraCreate();
  s_ground = LoadMapTexture("Tileset\\Sample\\Grass.tga");
  return TextureGetGxTex(s_ground, 1, nullptr) != nullptr;
}

void StopWorld() {
  HandleRelease(s_ground);
  HandleRelease(s_camera);
  CWorld::UnloadMap();
  CWorld::Destroy();
  TextureDestroy();
  GxDevDestroy(g_theGxDevicePtr);
}

bool WorldReady(benchmark::State& state) {
  static const bool s_ready = [] {
    bool ready = StartWorld();
    if (ready) std::atexit(StopWorld);
    return ready;
  }();
  if (!s_ready) state.SkipWithError("the sample's map could not be set up (is there a display?)");
  return s_ready;
}

void SampleMapFrame(uint32_t now) {
  const NQuorrel::C3Vector eye(kSpawn.x - 8.0f, kSpawn.y, kSpawn.z + 3.0f);
  const NQuorrel::C3Vector target(kSpawn.x, kSpawn.y, kSpawn.z + 1.5f);
  CDataMgr* camera = CameraGetDataMgr(s_camera);
  DataMgrSetVectorMasked(camera, CAMERA_FIELD_POSITION, &eye, 0);
  DataMgrSetVectorMasked(camera, CAMERA_FIELD_TARGET, &target, 0);
  DataMgrSetFloat(camera, CAMERA_FIELD_FARCLIP, CWorld::s_farClip);
  DataMgrSetFloat(camera, CAMERA_FIELD_NEARCLIP, CWorld::s_nearClip);
  NQuorrel::CRect area;
  area.minx = 0.0f;
  area.miny = 0.0f;
  area.maxx = 1.0f;
  area.maxy = 1.0f;
  GxSceneClear(3);
  CameraSetupWorldProjection(s_camera, area);
  CWorld::SetFrameTime(0.033f, now);
  CWorld::Update(&eye, &target, &kSpawn);
  AsyncFileReadPoll();
  GxRsPush();
  ModelSceneBegin(eye, target - eye);
  CWorld::ApplyFog();
  CWorld::Render();
  GxRsSet(GxRs_TexLodBias0, -1.0f);
  ModelSceneRenderOpaque();
  WorldSceneRenderDetailDoodads();
  WorldSceneRenderWater();
  RenderWaterRipples();
  ModelSceneRenderTransparent();
  GxRsPop();
}

// The fragments one more frame of draw shades, in screens; 0 when the driver cannot
// count them.
double FrameFill(uint32_t now, void (*draw)(uint32_t) = SampleMapFrame) {
  // Errors the frames left behind would be taken for the query's.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  GLuint query = 0;
  glGenQueries(1, &query);
  glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
  draw(now);
  glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
  GLuint fragments = 0;
  if (glGetError() == GL_NO_ERROR) glGetQueryObjectuiv(query, GL_QUERY_RESULT, &fragments);
  glDeleteQueries(1, &query);
  GxScenePresent();
  return double(fragments) / double(kWidth * kHeight);
}

// The fill of a frame drawn without the parts of the world in enables, and without its
// sky when sky is false.
double FillWithout(uint32_t now, uint32_t enables, bool sky = true) {
  uint32_t saved = CWorld::s_enables;
  int32_t shown = DayNightGetState()->skyShown;
  CWorld::s_enables &= ~enables;
  if (!sky) DayNightGetState()->skyShown = 0;
  double fill = FrameFill(now);
  CWorld::s_enables = saved;
  DayNightGetState()->skyShown = shown;
  return fill;
}

void RunSampleMap(benchmark::State& state) {
  uint32_t now = 0;
  for (auto _ : state) {
    now += 33;
    SampleMapFrame(now);
    GxScenePresent();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  glcount::Reset();
  double whole = FrameFill(now + 33);
  state.counters["screens"] = whole;
  state.counters["draws"] = double(g_theGxDevicePtr->m_perfCountersLast[GxPerfCounter_Batches]);
  if (glcount::Available()) state.counters["binds"] = double(glcount::Count("glBindTexture"));
  const struct {
    const char* name;
    uint32_t enables;
    bool sky;
  } parts[] = {
      {"terrain", CWorld::Enable_Terrain, true},
      {"far", CWorld::Enable_LowDetail, true},
      {"water", CWorld::Enable_Water, true},
      {"buildings", CWorld::Enable_MapObjects, true},
      {"detail", CWorld::Enable_DetailDoodads, true},
      {"doodads", CWorld::Enable_Doodads, true},
      {"sky", 0, false},
  };
  double rest = whole;
  for (const auto& part : parts) {
    double share = whole - FillWithout(now + 33, part.enables, part.sky);
    state.counters[part.name] = share;
    rest -= share;
  }
  // Whatever else the frame draws.
  state.counters["other"] = rest;
}

void BM_SampleMapFrame(benchmark::State& state) {
  if (!WorldReady(state)) return;
  RunSampleMap(state);
}
BENCHMARK(BM_SampleMapFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_SampleMapFrameMultiPass(benchmark::State& state) {
  if (!WorldReady(state)) return;
  CGxCaps& caps = g_theGxDevicePtr->m_caps;
  uint32_t combiners = caps.m_numTexCombiners;
  caps.m_numTexCombiners = 0;
  RunSampleMap(state);
  caps.m_numTexCombiners = combiners;
}
BENCHMARK(BM_SampleMapFrameMultiPass)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The horizon's culls (the far cells, the chunks, the doodads and buildings behind
// the terrain) left out: what they save, against what the frame spends on them.
void BM_SampleMapFrameUnculled(benchmark::State& state) {
  if (!WorldReady(state)) return;
  uint32_t saved = CWorld::s_enables;
  CWorld::s_enables &= ~CWorld::Enable_TerrainCull;
  RunSampleMap(state);
  CWorld::s_enables = saved;
}
BENCHMARK(BM_SampleMapFrameUnculled)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCH_COMPARE(BM_SampleMapFrame, BM_SampleMapFrameUnculled);

void BM_EmptyFrame(benchmark::State& state) {
  if (!WorldReady(state)) return;
  for (auto _ : state) {
    GxSceneClear(3);
    GxScenePresent();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// One full-screen pass: the quad half way into the fog, its texture repeated eight
// times across as the ground's layers are, written through the depth test.
void LeastWorldFrame(uint32_t) {
  static const NQuorrel::C3Vector kCorners[4] = {
      {0, 0, -0.5f}, {float(kWidth), 0, -0.5f}, {float(kWidth), float(kHeight), -0.5f}, {0, float(kHeight), -0.5f}};
  static const NQuorrel::C3Vector kNormals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  static const NQuorrel::CImVector kWhite(0xFF, 0xFF, 0xFF, 0xFF);
  static const NQuorrel::CImVector kColors[4] = {kWhite, kWhite, kWhite, kWhite};
  static const NQuorrel::C2Vector kUv[4] = {{0, 0}, {8, 0}, {8, 6}, {0, 6}};
  GxSceneClear(3);
  GxRsPush();
  gltest::PixelProjection(float(kWidth), float(kHeight));
  GxRsSet(GxRs_Lighting, 0);
  GxRsSet(GxRs_Culling, 0);
  GxRsSet(GxRs_Fog, 1);
  GxRsSet(GxRs_FogStart, 0.0f);
  GxRsSet(GxRs_FogEnd, 1.0f);
  GxRsSet(GxRs_FogColor, NQuorrel::CImVector(0x80, 0x90, 0xA0, 0xFF));
  GxRsSet(GxRs_DepthTest, 1);
  GxRsSet(GxRs_DepthWrite, 1);
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Opaque));
  GxRsSet(GxRs_Texture0, static_cast<void*>(TextureGetGxTex(s_ground, 1, nullptr)));
  gltest::DrawQuad(kCorners, kNormals, kColors, kUv);
  GxRsPop();
}

void BM_LeastWorldFrame(benchmark::State& state) {
  if (!WorldReady(state)) return;
  for (auto _ : state) {
    LeastWorldFrame(0);
    GxScenePresent();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["screens"] = FrameFill(0, LeastWorldFrame);
}
BENCHMARK(BM_LeastWorldFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

BENCH_COMPARE(BM_SampleMapFrame, BM_LeastWorldFrame);
BENCH_COMPARE(BM_SampleMapFrame, BM_EmptyFrame);

}  // namespace
