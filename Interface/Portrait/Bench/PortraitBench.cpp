// A portrait render beside its reference in the same run, on the OpenGL device
// (llvmpipe under Xvfb): a written model posed, drawn through its portrait camera
// with the portrait lights into the window's top-left 64 x 64 pixels, read back
// and masked; against a bare clear of that square and its read-back.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "BenchCompare.h"
#include "Gx/GxApi/GxApi.h"
#include "Model/Render/ModelRender.h"
#include "Portrait.h"
#include "PortraitInternal.h"
#include "PortraitTestModel.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestGlDevice.h"
#include "TestTextureFiles.h"
#include "TestTgaWriter.h"

namespace {

// Times a full portrait render with its mask against a bare clear and read-back of the same
// square. Both benchmarks share one device and one loaded model, set up by the first call of
// Device outside the timed loops. Start-up goes from the device through file reading and textures
// to models, and the destructor takes them down in the opposite order after releasing the camera
// and the model. When set-up fails, ok is false and both benchmarks report an error instead of
// timing anything.
struct BenchDevice {
  BenchDevice() {
    ok = gltest::CreateDevice(128, 128) != nullptr;
    if (!ok) return;
    install = new TestInstall();
    AsyncFileReadStart();
    TextureInitialize();
    ModelInitialize();
    TgaSpec spec;
    spec.width = spec.height = 8;
    // An 8 x 8 picture has 64 pixels; Targa stores blue first, so these bytes are red.
    for (int i = 0; i < 64; ++i) spec.data.insert(spec.data.end(), {0, 0, 255});
    install->Write("red.tga", TgaBytes(spec));
    const std::string model = PortraitTestModel("red.tga");
    install->Write("Portrait.mdx", Bytes(model.begin(), model.end()));
    CStatus status;
    handle = ModelCreate("Portrait.mdx", nullptr, &status);
    // Polls up to 2000 times with a sleep of 1 ms, at least 2 seconds if the load never ends; a
    // null handle skips the loop and makes ok false below.
    for (int i = 0; handle && i < 2000 && !ModelIsLoaded(handle, 1); ++i) {
      AsyncFileReadPoll();
      usleep(1000);
    }
    ok = handle && ModelWaitForLoad(handle, 1);
    camera = ok ? ModelGetCamera(handle, 0) : nullptr;
    ok = ok && camera;
  }
  ~BenchDevice() {
    if (camera) HandleRelease(camera);
    if (handle) HandleRelease(handle);
    // No install means the device was never created, so nothing below was started.
    if (!install) return;
    ModelShutdown();
    // Reads still under way have to end before the textures and the reader go.
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
    delete install;
    GxDevDestroy(g_theGxDevicePtr);
  }
  bool ok = false;
  TestInstall* install = nullptr;
  HMODEL handle = nullptr;
  HCAMERA camera = nullptr;
};

BenchDevice& Device() {
  static BenchDevice device;
  return device;
}

void BM_PortraitRender(benchmark::State& state) {
  BenchDevice& d = Device();
  if (!d.ok) {
    state.SkipWithError("no OpenGL device or model");
    return;
  }
  PORTRAITPIXELS pixels;
  for (auto _ : state) {
    if (PortraitRenderModel(d.handle, d.camera, pixels) != PORTRAIT_RENDERED) {
      state.SkipWithError("render failed");
      break;
    }
    PortraitApplyMask(pixels);
    benchmark::DoNotOptimize(pixels.Ptr());
  }
}
// Software rendering may spread over several threads, so the CPU time of the whole process is
// counted, while wall time decides the number of iterations.
BENCHMARK(BM_PortraitRender)->MeasureProcessCPUTime()->UseRealTime();

void BM_ClearAndRead(benchmark::State& state) {
  BenchDevice& d = Device();
  if (!d.ok) {
    state.SkipWithError("no OpenGL device or model");
    return;
  }
  PORTRAITPIXELS pixels;
  CGxIRect rect;
  rect.maxX = rect.maxY = int32_t(PORTRAIT_SIZE_SMALL);
  for (auto _ : state) {
    // Half of the 128 pixel window each way, the left half and the upper one: the same 64 x 64
    // pixels the portrait uses.
    GxXformSetViewport(0.0f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f);
    GxSceneSetClearColor(NQuorrel::CImVector(0, 0, 0, 0));
    GxSceneClear(3);
    GxSceneReadRect(rect, pixels);
    GxSceneClear(3);
    benchmark::DoNotOptimize(pixels.Ptr());
  }
}
BENCHMARK(BM_ClearAndRead)->MeasureProcessCPUTime()->UseRealTime();

BENCH_COMPARE(BM_PortraitRender, BM_ClearAndRead);

}  // namespace
