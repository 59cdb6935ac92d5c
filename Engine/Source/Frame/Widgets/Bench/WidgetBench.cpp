// The edit box's paste against appending the same bytes to a std::string: a 16 KB
// and a 64 KB paste, each character through the typed-character path (filters,
// limits, the token table kept around the edit). The cost should grow with the
// text: 64 KB about four times 16 KB.
// AddMessage with a hyperlink into a scrolling message frame holding 10 and 10,000
// lines, against laying out the same shown rows directly through the text system:
// the stored lines must not count, only the rows shown.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include <fstream>
#include <iterator>
#include "Base/ScreenUnits.h"
#include "BenchCompare.h"
#include "CSimpleEditBox.h"
#include "CSimpleMessageScrollFrame.h"
#include "CSimpleTop.h"
#include "FrameScript.h"

#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/Font/GxuFont.h"
#include "Gx/GxApi/GxApi.h"
#include "OsClipboardDouble.h"
#include "SFile.h"
#include "SMem.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/TextBlock/TextBlock.h"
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
const OSCLIPBOARDDOUBLE kClipboard = {Set, Get, Free};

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
      std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(font)), std::istreambuf_iterator<char>());
      sfiletest::WriteFile(inst + "Fonts/Mono.ttf", sfiletest::Text(bytes));
    }
    GxDevSetFactory(GxDeviceRecordingCreate);
    GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat());
    AsyncFileReadStart();
    TextureInitialize();
    GxuFontInitialize();
    ScreenSetAspect(4.0f / 3.0f);
    FrameScript_Initialize();
    top = new CSimpleTop;
    OsClipboardDoubleSet(&kClipboard);
  }
  ~Interface() {
    delete top;
    SimpleFrameRegistry_Destroy();
    FrameScript_Destroy();
    GxuFontDestroy();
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

const float kFontHeight = 12.0f / 1024.0f;

// Distinct messages, so that every row's text changes as the log moves up.
const std::string& Message(int64_t i) {
  static std::string s_messages[64];
  std::string& m = s_messages[i % 64];
  if (m.empty()) m = "Player" + std::to_string(i % 64) + ": look at |Hitem:17|h[Stone]|h here";
  return m;
}

// A log 400 x 200 script units (about sixteen rows) holding range(0) lines.
void BM_AddMessage(benchmark::State& state) {
  Interface ui;
  auto* log = new CSimpleMessageScrollFrame(nullptr, int32_t(state.range(0)));
  log->SetWidth(0.33f);
  log->SetHeight(0.16f);
  log->SetPoint(FRAMEPOINT_CENTER, ui.top, FRAMEPOINT_CENTER, 0.0f, 0.0f, true);
  log->SetFont("Fonts\\Mono.ttf", kFontHeight, 0);
  CSimpleTop::LayoutUntilSettled();
  int64_t n = 0;
  for (; n < state.range(0); ++n) log->AddMessage(Message(n).c_str(), nullptr, 0);
  for (auto _ : state) log->AddMessage(Message(n++).c_str(), nullptr, 0);
  state.counters["rows"] = double(log->m_numDisplayed);
}
BENCHMARK(BM_AddMessage)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The rows the log shows, laid out once each per message through the text system.
void BM_LayoutRows(benchmark::State& state) {
  Interface ui;
  HTEXTFONT font = TextBlockGenerateFont("Fonts\\Mono.ttf", 0, kFontHeight);
  // As many rows as the log shows: its 200 units hold 14 rows of this font.
  const int rows = state.range(0) < 14 ? int(state.range(0)) : 14;
  NQuorrel::CImVector white(255, 255, 255, 255);
  NQuorrel::C3Vector position(0.3f, 0.3f, 0.0f);
  int64_t n = 0;
  for (auto _ : state) {
    ++n;
    for (int i = 0; i < rows; ++i) {
      HTEXTBLOCK block =
          TextBlockCreate(font, Message(n + i).c_str(), &white, &position, kFontHeight, 0.33f, 0.01f, 0x4292, 0, 0);
      benchmark::DoNotOptimize(block);
      HandleRelease(block);
    }
  }
  HandleRelease(font);
}
BENCHMARK(BM_LayoutRows)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCH_COMPARE(BM_AddMessage, BM_LayoutRows);

}  // namespace
