// The edit box's paste against appending the same bytes to a std::string: a 16 KB
// and a 64 KB paste, each character through the typed-character path (filters,
// limits, the token table kept around the edit). The cost should grow with the
// text: 64 KB about four times 16 KB.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "Base/ScreenUnits.h"
#include "BenchCompare.h"
#include "CSimpleEditBox.h"
#include "CSimpleTop.h"
#include "FrameScript.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "SFile.h"
#include "SMem.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "SimpleFrameRegistry.h"
#include "TestFiles.h"

namespace {

std::string s_clipboard;

bool Set(const char* text) {
  s_clipboard = text;
  return true;
}
char* Get() {
  char* text = static_cast<char*>(SMemAlloc(uint32_t(s_clipboard.size() + 1), __FILE__, __LINE__));
  memcpy(text, s_clipboard.c_str(), s_clipboard.size() + 1);
  return text;
}
void Free(char* text) { SMemFree(text, __FILE__, __LINE__); }
const EditBoxClipboard kClipboard = {Set, Get, Free};

// Words with spaces, a coloured word and an escaped bar now and then.
std::string Text(size_t bytes) {
  const char* pieces[] = {"word ", "|cffff0000red|r ", "a|b ", "\xC3\xA9t\xC3\xA9 "};
  std::string text;
  for (size_t i = 0; text.size() < bytes; ++i) text += pieces[i % 4];
  text.resize(bytes);
  // Never end inside a multi-byte letter.
  while (!text.empty() && (uint8_t(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty() && uint8_t(text.back()) >= 0xC0) text.pop_back();
  return text;
}

struct Interface {
  Interface() {
    static bool started = false;
    if (!started) {
      started = true;
      std::string inst = sfiletest::Root() + "inst/";
      sfiletest::WriteFile(inst + "Data/.keep", sfiletest::Text(""));
      SFileSetBaseDir(inst.c_str());
      SFileSetDataDir("Data");
    }
    GxDevSetFactory(GxDeviceRecordingCreate);
    GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat());
    AsyncFileReadStart();
    TextureInitialize();
    ScreenSetAspect(4.0f / 3.0f);
    FrameScript_Initialize();
    top = new CSimpleTop;
    CSimpleEditBox_SetClipboard(&kClipboard);
  }
  ~Interface() {
    delete top;
    SimpleFrameRegistry_Destroy();
    FrameScript_Destroy();
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
    GxDevDestroy(g_theGxDevicePtr);
  }
  CSimpleTop* top;
};

void BM_Paste(benchmark::State& state) {
  Interface ui;
  auto* box = new CSimpleEditBox(nullptr);
  s_clipboard = Text(size_t(state.range(0)));
  for (auto _ : state) {
    box->SetText("");
    box->PasteFromClipboard();
    benchmark::DoNotOptimize(box->m_textLength);
  }
}
BENCHMARK(BM_Paste)->Arg(16 * 1024)->Arg(64 * 1024)->Unit(benchmark::kMillisecond);

void BM_StringAppend(benchmark::State& state) {
  std::string text = Text(size_t(state.range(0)));
  for (auto _ : state) {
    std::string out;
    for (char c : text) out += c;
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_StringAppend)->Arg(16 * 1024)->Arg(64 * 1024)->Unit(benchmark::kMillisecond);

BENCH_COMPARE(BM_Paste, BM_StringAppend);

}  // namespace
