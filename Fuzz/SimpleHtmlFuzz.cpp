// libFuzzer harness of the simple HTML frame: arbitrary bytes (documents from other
// players' texts) go to CSimpleHTML::SetText and are laid out in a font, with the
// frame updated after. Any crash, sanitizer report or fatal assertion is a fault:
// a malformed document is shown as plain text, never ends the program.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <string>

#include "CSimpleHTML.h"
#include "CSimpleTop.h"
#include "FrameScript.h"
#include "FuzzInterface.h"
#include "Gx/Font/GxuFont.h"
#include "SimpleFrameRegistry.h"

namespace {

void Start() {
  FuzzInstallFont(FuzzStartInterface("SimpleHtmlFuzz"), "DejaVuSansMono.ttf", "Fonts/Mono.ttf");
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
