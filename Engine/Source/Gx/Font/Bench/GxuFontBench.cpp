// Text layout against a plain FreeType loop over the same text, and batched strings
// drawn through the OpenGL device (run under cmake/run-with-xvfb.sh for the latter).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/CGxDeviceOpenGL/GxApiOpenGl.h"
#include "Gx/Font/CGxString.h"
#include "Gx/Font/GxuFont.h"
#include "Gx/GxApi/GxApi.h"
#include "Os/OsFile.h"
#include "SFile.h"

// Allocations counted through the linker's --wrap=malloc (this executable only).
static uint64_t g_mallocs = 0;
#if GXUFONT_BENCH_COUNT_MALLOC
// Linking with --wrap=malloc sends the malloc calls of the linked objects to __wrap_malloc and
// binds __real_malloc to the C library's function. Calling malloc inside the wrapper would
// recurse. Without the macro g_mallocs stays 0, and both allocation counters below report 0.
extern "C" void* __real_malloc(size_t bytes);
extern "C" void* __wrap_malloc(size_t bytes) {
  ++g_mallocs;
  return __real_malloc(bytes);
}
#endif

namespace {
const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Repeats the nine words until there are at least n bytes, then cuts to exactly n, so the item
// counts below hold. One round is 43 bytes, so Text(40) stops after "dog. " and is cut to end in
// "do".
std::string Text(size_t n) {
  static const char* words[] = {"the ", "quick ", "brown ", "fox ", "jumps ", "over ", "a ", "lazy ", "dog. "};
  std::string text;
  for (size_t i = 0; text.size() < n; ++i) text += words[i % 9];
  text.resize(n);
  return text;
}

// Runs its body once per process, however many benchmarks call it. The process id in the directory
// name keeps two simultaneous runs apart.
void StartFiles() {
  static bool started = false;
  if (started) return;
  started = true;
  const char* tmp = getenv("TMPDIR");
  // Static because the exit handler uses it without a capture. The handler is registered after the
  // string is constructed, so it runs before the string is destroyed.
  static std::string root = std::string(tmp && *tmp ? tmp : "/tmp") + "/GxuFontBench_" + std::to_string(getpid()) + "/";
  std::string mk = "mkdir -p " + root + "home";
  if (system(mk.c_str()) != 0) abort();
  atexit([] { std::filesystem::remove_all(root); });
  setenv("HOME", (root + "home").c_str(), 1);
  // argv points into this buffer, so it is static too and the pointers stay valid after the
  // function returns.
  static std::string program = root + "game";
  static char* argv[] = {&program[0], nullptr};
  OsFileInitialize(argv, false, false);
  SFileSetBaseDir(root.c_str());
}

// 14 pixels on a 480-pixel screen.
const float kHeight = 14.0f / 480.0f;

// Times Rebuild alone on one string of 1,000 characters, with a recording device in place of a
// real one.
void BM_LayoutRebuild(benchmark::State& state) {
  StartFiles();
  GxDevSetFactory(GxDeviceRecordingCreate);
  CGxDevice* device = GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat());
  static_cast<CGxDeviceRecording*>(device)->m_caps.m_pixelCenterOnEdge = 1;
  GxuFontInitialize();
  CGxFont* font = nullptr;
  GxuFontCreateFont(kSans, kHeight, &font, 0);
  std::string text = Text(1000);
  CGxString* s = nullptr;
  NQuorrel::C3Vector pos(0.0f, 1.0f, 0.0f);
  GxuFontCreateString(font, text.c_str(), kHeight, &pos, 1.0f, 1.0f, 0.0f, &s, GxVJ_Top, GxHJ_Left, 0, nullptr);
  s->Rebuild();  // warm-up: pools and arrays at their size
  // Read after the warm-up, so that the difference taken below covers only the timed loop.
  uint64_t before = g_mallocs;
  for (auto _ : state) {
    s->Rebuild();
    benchmark::DoNotOptimize(s->m_lines.size());
  }
  state.counters["allocs_per_layout"] = double(g_mallocs - before) / double(state.iterations());
  state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
  GxuFontDestroy();
  GxDevDestroy(g_theGxDevicePtr);
}
BENCHMARK(BM_LayoutRebuild)->Unit(benchmark::kMicrosecond);

// The baseline: a glyph load and a kerning query for every character, with no cache, no wrapping
// and no quads.
void BM_PlainFreeTypeLoop(benchmark::State& state) {
  FT_Library library;
  FT_Init_FreeType(&library);
  FT_Face face;
  FT_New_Face(library, kSans, 0, &face);
  FT_Set_Pixel_Sizes(face, 14, 0);
  std::string text = Text(1000);
  for (auto _ : state) {
    FT_UInt prev = 0;
    long pen = 0;
    for (unsigned char c : text) {
      FT_UInt index = FT_Get_Char_Index(face, c);
      FT_Load_Glyph(face, index, 0x208A);
      FT_Vector k{0, 0};
      // Glyph index 0 stands for "no previous character", so the first one asks for no kerning.
      if (prev) FT_Get_Kerning(face, prev, index, FT_KERNING_UNSCALED, &k);
      pen += face->glyph->linearHoriAdvance + k.x;
      prev = index;
    }
    benchmark::DoNotOptimize(pen);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_PlainFreeTypeLoop)->Unit(benchmark::kMicrosecond);

// 1,000 strings of 40 glyphs in one batch, drawn each frame through the device.
void BatchFrames(benchmark::State& state, bool opengl) {
  StartFiles();
  if (opengl) {
    GxDeviceOpenGlInstall();
  } else {
    GxDevSetFactory(GxDeviceRecordingCreate);
  }
  CGxFormat format(true, NQuorrel::C2iVector(640, 480), CGxFormat::Fmt_Argb8888, CGxFormat::Fmt_Ds24X, 0, false, false,
                   false);
  // Leaves before any font or batch exists, so there is nothing to tear down on this path.
  if (!GxDevCreate(GxApi_OpenGl, nullptr, format)) {
    state.SkipWithError("no device (run under cmake/run-with-xvfb.sh)");
    return;
  }
  GxuFontInitialize();
  CGxFont* font = nullptr;
  GxuFontCreateFont(kSans, kHeight, &font, 0);
  CGxStringBatch* batch = GxuFontCreateBatch();
  std::string text = Text(40);
  std::vector<CGxString*> strings(1000);
  for (int i = 0; i < 1000; ++i) {
    // Positions repeat after 60 strings, the least common multiple of 4 and 30: strings 1 and 61
    // both land at (0.25, 1/30). The load is therefore many overlapping strings, not 1,000
    // separate places.
    NQuorrel::C3Vector pos(float(i % 4) * 0.25f, float(i % 30) / 30.0f, 0.0f);
    GxuFontCreateString(font, text.c_str(), kHeight, &pos, 1.0f, 1.0f, 0.0f, &strings[i], GxVJ_Top, GxHJ_Left, 0,
                        nullptr);
    GxuFontAddToBatch(batch, strings[i]);
  }
  uint32_t draws = 0;
  GxuFontRenderBatch(batch);  // warm-up
  GxScenePresent();
  uint64_t before = g_mallocs;
  for (auto _ : state) {
    // Emptying the log each frame makes the count below that of a single frame, and keeps the log
    // from growing with the number of iterations.
    if (!opengl) static_cast<CGxDeviceRecording*>(g_theGxDevicePtr)->ClearEvents();
    GxuFontRenderBatch(batch);
    GxScenePresent();
    if (!opengl) draws = static_cast<CGxDeviceRecording*>(g_theGxDevicePtr)->Count(CGxDeviceRecording::Rec_Draw);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 40000);
  state.counters["allocs_per_frame"] = double(g_mallocs - before) / double(state.iterations());
  if (!opengl) state.counters["draws_per_frame"] = draws;
  GxuFontDestroy();
  GxDevDestroy(g_theGxDevicePtr);
}
void BM_BatchFrameRecording(benchmark::State& state) { BatchFrames(state, false); }
void BM_BatchFrameOpenGL(benchmark::State& state) { BatchFrames(state, true); }
BENCHMARK(BM_BatchFrameRecording)->Unit(benchmark::kMillisecond);
// Process CPU time includes work that the OpenGL driver does on its own threads, which the default
// main-thread clock would miss.
BENCHMARK(BM_BatchFrameOpenGL)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
}  // namespace
