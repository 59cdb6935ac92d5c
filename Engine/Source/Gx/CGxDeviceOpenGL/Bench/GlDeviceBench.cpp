// 10,000 small textured draws through the front end, with the state shadow on and off: draws
// per second and the OpenGL calls the device makes per draw. Run under an X server
// (cmake/run-with-xvfb.sh) with LIBGL_ALWAYS_SOFTWARE=1; with KEL_GL_CALLS=1 set, the calls
// of each run are also listed by function on stderr.
#include "Gx/CGxDeviceOpenGL/Bench/GlDeviceCallCount.h"
#include "Gx/CGxDeviceOpenGL/GlExt.h"
#include "TestGlDevice.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace NQuorrel;

namespace {

void Fill(EGxTexCommand command, uint32_t, uint32_t, uint32_t, uint32_t, void* arg, uint32_t& pitch,
          const void*& pixels) {
  pitch = 8 * 4;
  pixels = arg;
}

void BM_TexturedDraws(benchmark::State& state) {
  CGxDeviceOpenGl::DsSetBypass(state.range(0) == 0);
  if (!gltest::CreateDevice(256, 256)) {
    state.SkipWithError("no device");
    return;
  }
  glcount::HookExtensions();
  gltest::PixelProjection(256, 256);
  std::vector<uint32_t> texels(64, 0xFFFF8040u);
  CGxTex* tex = nullptr;
  GxTexCreate(8, 8, GxTex_Argb8888, CGxTexFlags(GxTex_Linear, 0, 0, 0, 0, 0, 0), texels.data(), Fill, &tex);
  GxRsSet(GxRs_Texture0, static_cast<void*>(tex));
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
  const int kDraws = 10000;
  glcount::Reset();
  for (auto _ : state) {
    for (int i = 0; i < kDraws; ++i) {
      float x = float(i % 32) * 8.0f;
      float y = float((i / 32) % 32) * 8.0f;
      gltest::Quad(x, y, x + 8, y + 8, CImVector(0xFF, 0xFF, 0xFF, 0xFF), true);
    }
    glFinish();
  }
  state.counters["draws/s"] = benchmark::Counter(double(kDraws) * state.iterations(), benchmark::Counter::kIsRate);
  // glFinish is not counted: only the device's own calls are.
  if (glcount::Available()) {
    state.counters["GL calls/draw"] = double(glcount::Total()) / (double(kDraws) * double(state.iterations()));
    const char* dump = getenv("KEL_GL_CALLS");
    if (dump && atoi(dump) != 0) {
      fprintf(stderr, "OpenGL calls of %lld draws, shadow %s:\n", static_cast<long long>(kDraws * state.iterations()),
              state.range(0) ? "on" : "off");
      glcount::Dump(stderr);
    }
  }
  GxRsSet(GxRs_Texture0, static_cast<void*>(nullptr));
  GxTexDestroy(tex);
  GxDevDestroy(g_theGxDevicePtr);
  CGxDeviceOpenGl::DsSetBypass(false);
}
BENCHMARK(BM_TexturedDraws)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("shadow")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->MeasureProcessCPUTime();

}  // namespace
