// The frame system's per-paint costs against plain references in the same run:
// OnUpdate over 1,000 visible frames against a loop of protected calls of the same
// functions setting arg1; laying out 1,000 and 2,000 frames, flat and chained by
// SetAllPoints, against the plain rectangle arithmetic of the same result.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "Base/ScreenUnits.h"
#include "BenchCompare.h"
#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "FrameScript.h"
#include "SFile.h"
#include "SimpleFrameRegistry.h"
#include "TestFiles.h"

namespace {

// The interpreter looks for its start-up script in an (empty) installation.
void StartFiles() {
  static bool started = false;
  if (started) return;
  started = true;
  std::string inst = sfiletest::Root() + "inst/";
  sfiletest::WriteFile(inst + "Data/.keep", sfiletest::Text(""));
  SFileSetBaseDir(inst.c_str());
  SFileSetDataDir("Data");
}

struct Interface {
  Interface() {
    StartFiles();
    ScreenSetAspect(4.0f / 3.0f);
    FrameScript_Initialize();
    top = new CSimpleTop;
  }
  ~Interface() {
    delete top;
    SimpleFrameRegistry_Destroy();
    FrameScript_Destroy();
  }
  CSimpleTop* top;
};

// Named frames keep their script table; unnamed ones get a fresh table for
// every handler run (their `this` binding is the only one).
void OnUpdateFrames(benchmark::State& state, bool named) {
  Interface ui;
  for (int i = 0; i < 1000; ++i) {
    auto* f = new CSimpleFrame(nullptr);
    if (named) {
      std::string name = "Frame" + std::to_string(i);
      f->SetName(name.c_str(), 0);
    }
    f->m_handlers[HANDLER_ONUPDATE] = FrameScript_CompileFunction("last = arg1", "OnUpdate");
  }
  for (auto _ : state) ui.top->Update(0.016f);
}
void BM_OnUpdateNamedFrames(benchmark::State& state) { OnUpdateFrames(state, true); }
void BM_OnUpdateUnnamedFrames(benchmark::State& state) { OnUpdateFrames(state, false); }
BENCHMARK(BM_OnUpdateNamedFrames);
BENCHMARK(BM_OnUpdateUnnamedFrames);

void BM_PlainProtectedCalls(benchmark::State& state) {
  StartFiles();
  FrameScript_Initialize();
  lua_State* L = FrameScript_GetContext();
  std::vector<int> refs;
  for (int i = 0; i < 1000; ++i) refs.push_back(FrameScript_CompileFunction("last = arg1", "OnUpdate"));
  for (auto _ : state) {
    for (int ref : refs) {
      lua_pushnumber(L, 0.016);
      lua_setglobal(L, "arg1");
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
      lua_pcall(L, 0, 0, 0);
      lua_pushnil(L);
      lua_setglobal(L, "arg1");
    }
  }
  FrameScript_Destroy();
}
BENCHMARK(BM_PlainProtectedCalls);

// Lays out n frames after the root moved: flat (each centred on the root with a
// size) or chained (each SetAllPoints to the one before, the first centred).
void Layout(benchmark::State& state, bool chained) {
  Interface ui;
  const int n = int(state.range(0));
  std::vector<CSimpleFrame*> frames;
  for (int i = 0; i < n; ++i) {
    auto* f = new CSimpleFrame(nullptr);
    f->SetWidth(0.1f);
    f->SetHeight(0.05f);
    if (chained && i > 0) {
      f->SetAllPoints(frames.back(), true);
    } else {
      f->SetPoint(FRAMEPOINT_CENTER, ui.top, FRAMEPOINT_CENTER, 0.0f, 0.0f, true);
    }
    frames.push_back(f);
  }
  CSimpleTop::LayoutUntilSettled();
  float offset = 0.0f;
  for (auto _ : state) {
    offset = offset == 0.0f ? 0.01f : 0.0f;
    ui.top->SetRect(CRect{0.0f, offset, 0.6f, 0.8f + offset});
    CSimpleTop::LayoutUntilSettled();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
void BM_LayoutFlat(benchmark::State& state) { Layout(state, false); }
void BM_LayoutChained(benchmark::State& state) { Layout(state, true); }
BENCHMARK(BM_LayoutFlat)->Arg(1000)->Arg(2000);
BENCHMARK(BM_LayoutChained)->Arg(1000)->Arg(2000);

void BM_PlainRectangles(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<CRect> rects(static_cast<size_t>(n));
  float offset = 0.0f;
  for (auto _ : state) {
    offset = offset == 0.0f ? 0.01f : 0.0f;
    for (int i = 0; i < n; ++i) {
      float cx = 0.4f + offset, cy = 0.3f;
      rects[size_t(i)] = CRect{cy - 0.025f, cx - 0.05f, cy + 0.025f, cx + 0.05f};
    }
    benchmark::DoNotOptimize(rects.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainRectangles)->Arg(1000)->Arg(2000);

}  // namespace

BENCH_COMPARE(BM_OnUpdateNamedFrames, BM_PlainProtectedCalls);
BENCH_COMPARE(BM_OnUpdateUnnamedFrames, BM_PlainProtectedCalls);
BENCH_COMPARE(BM_LayoutFlat, BM_PlainRectangles);
BENCH_COMPARE(BM_LayoutChained, BM_PlainRectangles);
