// One frame painted and presented by the screen layers on a 1024 x 768 OpenGL
// window with the console open over 256 lines, against the same frame with the
// console closed. Needs a display:
//   LIBGL_ALWAYS_SOFTWARE=1 cmake/run-with-xvfb.sh build/release/ClientGx/ConsoleFrameBench
// The "lit" counter is the frame's lit pixels (the console's text; 0 when closed).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchCompare.h"
#include "BenchTemp.h"
#include "ConsoleOutput.h"
#include "ConsoleText.h"
#include "ConsoleWindow.h"
#include "ConsoleWindowInternal.h"
#include "Evt/EvtApi.h"
#include "Gx/CGxDeviceOpenGL/GxApiOpenGl.h"
#include "Gx/GxApi/GxApi.h"
#include "Os/OsFile.h"
#include "Os/OsProp.h"
#include "SFile.h"
#include "SStr.h"
#include "Services/Screen/Screen.h"
#include "Services/ScreenInit/ScrnInit.h"

namespace {

#define FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

bool s_ready = false;
std::string s_root;

// A private HOME, program folder and installation, removed at exit.
bool StartFiles() {
  s_root = BenchTempFolder("ConsoleFrameBench");
  static std::string program = s_root + "/KelClient";
  std::string home = s_root + "/home";
  std::filesystem::create_directories(home);
  FILE* f = fopen(program.c_str(), "w");
  if (f) fclose(f);
  setenv("HOME", home.c_str(), 1);
  // The installation holds the console's font and the screen's stock font, as the
  // program's does: DejaVu Sans for both.
  std::string fonts = s_root + "/game/Fonts";
  std::filesystem::create_directories(fonts);
  std::error_code ec;
  std::error_code stockError;
  std::filesystem::copy_file(FONT, fonts + "/ARIALN.ttf", ec);
  std::filesystem::copy_file(FONT, fonts + "/FRIZQT__.TTF", stockError);
  if (ec || stockError || !SFileSetBaseDir((s_root + "/game/").c_str())) return false;
  static char* args[] = {&program[0], nullptr};
  OsFileInitialize(args, false, false);
  return true;
}

int32_t OnInitialize(const void*, void*) {
  ScrnInitialize(nullptr);
  // The lines are prepared in the window's font, as the program installs it.
  ConsoleTextSetHooks(ConsoleWindowTextHooks());
  ConsoleInitialize();
  char line[64];
  for (int i = 0; i < 256; ++i) {
    SStrPrintf(line, sizeof(line), "console line %d of the frame benchmark", i);
    ConsoleWrite(line, DEFAULT_COLOR);
  }
  s_ready = true;
  return 1;
}

int32_t OnDestroy(const void*, void*) { return 1; }

// The window, the scheduler and the console, once for the program.
bool Start() {
  static bool s_started = false;
  if (s_started) return s_ready;
  s_started = true;
  PropInitialize();  // the scheduler keeps the current context in a thread property
  if (!StartFiles()) return false;
  GxDeviceOpenGlInstall();
  CGxFormat format(true, NQuorrel::C2iVector(1024, 768), CGxFormat::Fmt_Argb8888, CGxFormat::Fmt_Ds24X, 0, false, false,
                   false);
  if (!GxDevCreate(GxApi_OpenGl, nullptr, format)) {
    fprintf(stderr, "ConsoleFrameBench: no OpenGL window (run it under cmake/run-with-xvfb.sh)\n");
    return false;
  }
  // The states the interface's screens draw with.
  GxRsSet(GxRs_Fog, 0);
  GxRsSet(GxRs_Lighting, 0);
  GxRsSet(GxRs_Culling, 0);
  IEvtSchedulerInitialize(1, 0);
  EvtSchedulerThreadBegin();
  EvtContextCreate(1, OnInitialize, OnDestroy, 10, 0);
  for (int i = 0; i < 100 && !s_ready; ++i) EvtSchedulerThreadStep(1);
  return s_ready;
}

// Opens or closes the console and lets the idle events slide it to its place.
void Slide(bool open) {
  ConsoleTextSetOpen(open);
  float target = open ? 1.0f - ConsoleGetHeight() : 1.0f;
  for (int i = 0; i < 10000 && ConsoleGetBottom() != target; ++i) EvtSchedulerThreadStep(1);
}

void Frames(benchmark::State& state, bool open) {
  if (!Start()) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  Slide(open);
  // What the frame shows: its lit pixels (the open console's background and text;
  // none when it is closed). The paint presents the frame, which the capture keeps.
  GxCaptureRequest();
  GxSceneClear(3);
  ScrnPaint();
  uint32_t width = 0, height = 0, lit = 0;
  const NQuorrel::CImVector* pixels = nullptr;
  GxCaptureGet(&width, &height, &pixels);
  for (uint32_t i = 0; pixels && i < width * height; ++i) lit += pixels[i].r + pixels[i].g + pixels[i].b > 30 ? 1 : 0;
  GxCaptureRelease();
  state.counters["lit"] = double(lit);
  for (auto _ : state) {
    GxSceneClear(3);
    ScrnPaint();
  }
}

void BM_FrameConsoleOpen(benchmark::State& state) { Frames(state, true); }
void BM_FrameConsoleClosed(benchmark::State& state) { Frames(state, false); }

BENCHMARK(BM_FrameConsoleOpen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_FrameConsoleClosed)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCH_COMPARE(BM_FrameConsoleOpen, BM_FrameConsoleClosed);

}  // namespace
