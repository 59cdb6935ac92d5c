// The frame system's per-paint costs against plain references in the same run:
// OnUpdate over 1,000 visible frames against a loop of protected calls of the same
// functions setting arg1; laying out 1,000 and 2,000 frames, flat and chained by
// SetAllPoints, against a plain layout of the same anchors.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <memory>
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

// Reference: the plain version of the same layout. Each frame keeps its anchors (the
// frame each hangs on, the points and offsets), its size and its rectangle. After the
// root moved, the frames are resolved in order, each after the one it hangs on: each
// anchor's point read from its relative's rectangle by its kind, the rectangle made
// from the anchors or from one anchor and the size, and a frame whose rectangle
// changed told through a virtual call, as every frame's own handler is.
enum PlainPoint { TOPLEFT, TOP, TOPRIGHT, LEFT, CENTER, RIGHT, BOTTOMLEFT, BOTTOM, BOTTOMRIGHT };

float PlainX(const CRect& r, PlainPoint p) {
  switch (p) {
    case TOPLEFT:
    case LEFT:
    case BOTTOMLEFT: return r.minx;
    case TOPRIGHT:
    case RIGHT:
    case BOTTOMRIGHT: return r.maxx;
    default: return (r.minx + r.maxx) * 0.5f;
  }
}

float PlainY(const CRect& r, PlainPoint p) {
  switch (p) {
    case BOTTOMLEFT:
    case BOTTOM:
    case BOTTOMRIGHT: return r.miny;
    case TOPLEFT:
    case TOP:
    case TOPRIGHT: return r.maxy;
    default: return (r.miny + r.maxy) * 0.5f;
  }
}

struct PlainAnchor {
  PlainPoint point, relativePoint;
  int relative;  // an earlier frame, or -1 for the root
  float x, y;
};

struct PlainFrame {
  PlainAnchor anchors[2];
  int anchorCount;
  float width, height;
  CRect rect;
  virtual ~PlainFrame() = default;
  virtual void OnRectChanged(const CRect&) { ++changes; }
  int changes = 0;
};

void PlainLayout(benchmark::State& state, bool chained) {
  const int n = int(state.range(0));
  std::vector<std::unique_ptr<PlainFrame>> frames;
  for (int i = 0; i < n; ++i) {
    auto f = std::make_unique<PlainFrame>();
    f->width = 0.1f;
    f->height = 0.05f;
    if (chained && i > 0) {
      f->anchors[0] = {TOPLEFT, TOPLEFT, i - 1, 0.0f, 0.0f};
      f->anchors[1] = {BOTTOMRIGHT, BOTTOMRIGHT, i - 1, 0.0f, 0.0f};
      f->anchorCount = 2;
    } else {
      f->anchors[0] = {CENTER, CENTER, -1, 0.0f, 0.0f};
      f->anchorCount = 1;
    }
    frames.push_back(std::move(f));
  }
  float offset = 0.0f;
  for (auto _ : state) {
    offset = offset == 0.0f ? 0.01f : 0.0f;
    const CRect root{0.0f, offset, 0.6f, 0.8f + offset};
    for (auto& f : frames) {
      CRect rect;
      for (int a = 0; a < f->anchorCount; ++a) {
        const PlainAnchor& anchor = f->anchors[a];
        const CRect& to = anchor.relative < 0 ? root : frames[size_t(anchor.relative)]->rect;
        const float x = PlainX(to, anchor.relativePoint) + anchor.x;
        const float y = PlainY(to, anchor.relativePoint) + anchor.y;
        if (f->anchorCount == 1) {
          rect = CRect{y - f->height * 0.5f, x - f->width * 0.5f, y + f->height * 0.5f, x + f->width * 0.5f};
        } else if (anchor.point == TOPLEFT) {
          rect.minx = x;
          rect.maxy = y;
        } else {
          rect.maxx = x;
          rect.miny = y;
        }
      }
      if (rect.minx != f->rect.minx || rect.miny != f->rect.miny || rect.maxx != f->rect.maxx ||
          rect.maxy != f->rect.maxy) {
        f->rect = rect;
        f->OnRectChanged(rect);
      }
    }
    benchmark::DoNotOptimize(frames.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
void BM_PlainLayoutFlat(benchmark::State& state) { PlainLayout(state, false); }
void BM_PlainLayoutChained(benchmark::State& state) { PlainLayout(state, true); }
BENCHMARK(BM_PlainLayoutFlat)->Arg(1000)->Arg(2000);
BENCHMARK(BM_PlainLayoutChained)->Arg(1000)->Arg(2000);

}  // namespace

BENCH_COMPARE(BM_OnUpdateNamedFrames, BM_PlainProtectedCalls);
BENCH_COMPARE(BM_OnUpdateUnnamedFrames, BM_PlainProtectedCalls);
BENCH_COMPARE(BM_LayoutFlat, BM_PlainLayoutFlat);
BENCH_COMPARE(BM_LayoutChained, BM_PlainLayoutChained);
