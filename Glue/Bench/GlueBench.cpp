// Frames per second of the login screen against an empty frame loop, on the OpenGL
// device at 1024 x 768 (Mesa's software renderer under Xvfb), in the same run: the
// sample's glue interface is loaded by the glue manager, and one frame is the glue
// idle, the frame root's paint and the present; the reference frame only clears and
// presents. A second reference is the least any login screen draws: its background,
// one full-screen opaque textured pass, and nothing else. Each reports its fill beside
// its time: the fragments one frame shades, in screens (the device's own count; 0
// where the driver cannot count). Run it under cmake/run-with-xvfb.sh with
// LIBGL_ALWAYS_SOFTWARE=1.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchCompare.h"
#include "CGlueMgr.h"
#include "CSimpleTop.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleVar.h"
#include "FrameScript.h"
#include "FrameWidgets.h"
#include "FrameXML.h"
#include "GlueScriptEvents.h"
#include "Gx/Font/GxuFont.h"
#include "Gx/GxApi/GxApi.h"
#include "SFile.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestConsole.h"
#include "TestGlDevice.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
const char kBackground[] = "Interface\\Glues\\LoginScreen\\LoginBackground.tga";

HTEXTURE s_background = nullptr;

// The sample's interface and font files as loose files of a temporary installation.
bool PrepareFiles() {
  namespace fs = std::filesystem;
  const std::string& install = ConsoleTestInstallPath();
  std::error_code error;
  for (const char* archive : {"interface", "fonts"}) {
    fs::copy(fs::path(KEL_SAMPLE_STAGE) / archive, install,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) {
      std::fprintf(stderr, "GlueBench: cannot copy the sample's %s files: %s\n", archive, error.message().c_str());
      return false;
    }
  }
  fs::create_directories(ConsoleTestPrefPath() + "/Logs");
  if (!SFileSetBaseDir((install + "/").c_str())) return false;
  SFileSetDataDir("Data");
  SFileDisableArchiveDiskSearch();
  SFileEnableFileMap(0);
  return true;
}

bool StartGlue() {
  if (!PrepareFiles() || !gltest::CreateDevice(kWidth, kHeight)) return false;
  GxSceneSetClearColor(NQuorrel::CImVector(0, 0, 0, 0xFF));
  AsyncFileReadStart();
  TextureInitialize();
  GxuFontInitialize();
  CVar* readTOS = CVar_Register("readTOS", "terms read", 0, "1", nullptr, 0, false, 0);
  CVar_Set(readTOS, "1", true, false, false);
  FrameScript_Initialize();
  FrameWidgets_Install();
  FrameXMLRegisterBuiltins();
  ClientServices_Initialize(nullptr);
  GlueScriptEventsInitialize();
  CGlueMgr::Initialize();
  CGlueMgr::SetScreen("login");
  AsyncFileReadWaitAll();
  if (!CSimpleTop::s_instance) return false;
  // Timing a screen that draws nothing would be no measure: its background must show
  // (the sample's login background is blue, the clear colour black).
  GxSceneClear(3);
  CSimpleTop::PaintFrames(CSimpleTop::s_instance, nullptr, nullptr, 0.0f);
  gltest::Rgb corner = gltest::Pixel(8, 8);
  if (corner.b <= corner.r || corner.b < 40) {
    std::fprintf(stderr, "GlueBench: the login screen was not drawn (%d, %d, %d)\n", corner.r, corner.g, corner.b);
    return false;
  }
  CStatus status;
  s_background = TextureCreate(kBackground, CGxTexFlags(GxTex_Linear, 0, 0, 0, 0, 0, 1), &status, 0);
  AsyncFileReadWaitAll();
  return TextureGetGxTex(s_background, 1, nullptr) != nullptr;
}

void StopGlue() {
  if (s_background) HandleRelease(s_background);
  CGlueMgr::Destroy();
  ClientServices_Destroy();
  GxuFontDestroy();
  AsyncFileReadWaitAll();
  TextureDestroy();
  AsyncFileReadStop();
  GxDevDestroy(g_theGxDevicePtr);
}

// Set up on first use (the benchmarks' main is the shared one) and torn down at exit.
bool GlueReady(benchmark::State& state) {
  static const bool s_ready = [] {
    bool ready = StartGlue();
    if (ready) std::atexit(StopGlue);
    return ready;
  }();
  if (!s_ready) state.SkipWithError("the login screen could not be set up (is there a display?)");
  return s_ready;
}

void LoginScreenFrame() {
  CGlueMgr::Idle(nullptr, nullptr);
  GxSceneClear(3);
  CSimpleTop::PaintFrames(CSimpleTop::s_instance, nullptr, nullptr, 0.016f);
  GxScenePresent();
}

void EmptyFrame() {
  GxSceneClear(3);
  GxScenePresent();
}

// The background alone, as the login screen's own texture draws it: stretched over the
// window, opaque, with no depth test.
void LeastLoginFrame() {
  static const NQuorrel::C3Vector kCorners[4] = {
      {0, 0, 0}, {float(kWidth), 0, 0}, {float(kWidth), float(kHeight), 0}, {0, float(kHeight), 0}};
  static const NQuorrel::C3Vector kNormals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  static const NQuorrel::CImVector kWhite(0xFF, 0xFF, 0xFF, 0xFF);
  static const NQuorrel::CImVector kColors[4] = {kWhite, kWhite, kWhite, kWhite};
  static const NQuorrel::C2Vector kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  GxSceneClear(3);
  GxRsPush();
  gltest::PixelProjection(float(kWidth), float(kHeight));
  GxRsSet(GxRs_Lighting, 0);
  GxRsSet(GxRs_Culling, 0);
  GxRsSet(GxRs_Fog, 0);
  GxRsSet(GxRs_DepthTest, 0);
  GxRsSet(GxRs_DepthWrite, 0);
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Opaque));
  GxRsSet(GxRs_Texture0, static_cast<void*>(TextureGetGxTex(s_background, 1, nullptr)));
  gltest::DrawQuad(kCorners, kNormals, kColors, kUv);
  GxRsPop();
  GxScenePresent();
}

// The fill of one frame, counted over two more: the count a present closes is of the
// frame before it.
double FrameFill(void (*frame)()) {
  if (!GxFillCountEnable(1)) return 0.0;
  frame();
  frame();
  uint32_t whole = 0, world = 0;
  GxFillCountGet(GxFillCount_Shaded, &whole, &world);
  GxFillCountEnable(0);
  frame();
  return double(whole) / double(kWidth * kHeight);
}

// One frame kind timed, with its frame rate and its fill in screens.
void RunFrames(benchmark::State& state, void (*frame)()) {
  if (!GlueReady(state)) return;
  for (auto _ : state) frame();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["screens"] = FrameFill(frame);
}

void BM_LoginScreenFrame(benchmark::State& state) { RunFrames(state, LoginScreenFrame); }
BENCHMARK(BM_LoginScreenFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, EmptyFrame); }
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_LeastLoginFrame(benchmark::State& state) { RunFrames(state, LeastLoginFrame); }
BENCHMARK(BM_LeastLoginFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

BENCH_COMPARE(BM_LoginScreenFrame, BM_EmptyFrame);
BENCH_COMPARE(BM_LoginScreenFrame, BM_LeastLoginFrame);

}  // namespace
