// libFuzzer harness of the simple HTML frame: arbitrary bytes (documents from other
// players' texts) go to CSimpleHTML::SetText and are laid out in a font, with the
// frame updated after. Any crash, sanitizer report or fatal assertion is a fault:
// a malformed document is shown as plain text, never ends the program.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "Base/ScreenUnits.h"
#include "CSimpleHTML.h"
#include "CSimpleTop.h"
#include "FrameScript.h"
#include "FuzzOsFiles.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/Font/GxuFont.h"
#include "Gx/GxApi/GxApi.h"
#include "SFile.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "SimpleFrameRegistry.h"

namespace {

void Start() {
  FuzzStartOsFiles("SimpleHtmlFuzz");
  const std::string& dir = FuzzScratchDir("SimpleHtmlFuzz");
  std::filesystem::create_directories(dir + "/Fonts");
  std::filesystem::create_directories(dir + "/Data");
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
  std::ofstream out(dir + "/Fonts/Mono.ttf", std::ios::binary);
  out << in.rdbuf();
  out.close();
  SFileSetBaseDir((dir + "/").c_str());
  SFileSetDataDir("Data");
  SFileDisableArchiveDiskSearch();
  ScreenSetAspect(4.0f / 3.0f);
  GxDevSetFactory(GxDeviceRecordingCreate);
  GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat());
  AsyncFileReadStart();
  TextureInitialize();
  GxuFontInitialize();
  FrameScript_Initialize();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSimpleTop* top = new CSimpleTop;
  auto* html = new CSimpleHTML(nullptr);
  html->SetWidth(0.3f);
  html->SetHeight(0.3f);
  html->SetPoint(FRAMEPOINT_CENTER, top, FRAMEPOINT_CENTER, 0.0f, 0.0f, true);
  for (CSimpleFontStringAttributes& font : html->m_fonts) {
    font.m_fontName.Copy("Fonts\\Mono.ttf");
    font.m_fontHeight = 0.012f;
    font.m_dirty = 0x1F;
  }
  CSimpleTop::LayoutUntilSettled();
  std::string text(reinterpret_cast<const char*>(data), size);
  html->SetText(text.c_str(), nullptr);
  top->Update(0.1f);
  html->SetText(text.c_str(), nullptr);
  delete top;
  SimpleFrameRegistry_Destroy();
  return 0;
}
