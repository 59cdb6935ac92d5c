// 10,000 small textured draws through the front end, with the state shadow on and off.
// Run under an X server (xvfb-run -a) with LIBGL_ALWAYS_SOFTWARE=1.
#include "Gx/CGxDeviceOpenGL/GlExt.h"
#include "Gx/CGxDeviceOpenGL/Test/GlDeviceTestUtil.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace NQuorrel;

namespace {

// Ignores the command: a row is 8 texels of 4 bytes, 32 bytes, and pixels points into the caller's
// vector, which must outlive any fill.
void Fill(EGxTexCommand command, uint32_t, uint32_t, uint32_t, uint32_t, void* arg, uint32_t& pitch,
          const void*& pixels) {
  pitch = 8 * 4;
  pixels = arg;
}

void BM_TexturedDraws(benchmark::State& state) {
  // Argument 0 turns the bypass on, before the device is created, so creation runs in the same
  // mode as the draws.
  CGxDeviceOpenGl::DsSetBypass(state.range(0) == 0);
  if (!gltest::CreateDevice(256, 256)) {
    state.SkipWithError("no device");
    return;
  }
  gltest::PixelProjection(256, 256);
  std::vector<uint32_t> texels(64, 0xFFFF8040u);
  CGxTex* tex = nullptr;
  GxTexCreate(8, 8, GxTex_Argb8888, CGxTexFlags(GxTex_Linear, 0, 0, 0, 0, 0, 0), texels.data(), Fill, &tex);
  GxRsSet(GxRs_Texture0, static_cast<void*>(tex));
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
  const int kDraws = 10000;
  for (auto _ : state) {
    for (int i = 0; i < kDraws; ++i) {
      // Cells of 8 pixels tile the 256 x 256 window: i = 33 lands at (8, 8), i = 1024 is back at
      // the origin.
      float x = float(i % 32) * 8.0f;
      float y = float((i / 32) % 32) * 8.0f;
      gltest::Quad(x, y, x + 8, y + 8, CImVector(0xFF, 0xFF, 0xFF, 0xFF), true);
    }
    // Waits until the queued draws complete, so each iteration times rendering as well as
    // submission.
    glFinish();
  }
  state.counters["draws/s"] = benchmark::Counter(double(kDraws) * state.iterations(), benchmark::Counter::kIsRate);
  GxRsSet(GxRs_Texture0, static_cast<void*>(nullptr));
  GxTexDestroy(tex);
  GxDevDestroy(g_theGxDevicePtr);
  CGxDeviceOpenGl::DsSetBypass(false);
}
BENCHMARK(BM_TexturedDraws)->Arg(1)->Arg(0)->ArgName("shadow")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
