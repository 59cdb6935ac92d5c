// libFuzzer harness of the links in a chat log under the mouse: an input is a list
// of steps on a scrolling message frame whose link handlers add lines, scroll and
// clear it while the pointer is on a link: messages of any text (other players'
// chat) added plainly or wrapped, the pointer moved and its buttons pressed,
// scrolling, fewer kept lines, another font height and updates of any length (so
// lines fade and their buttons go). Any crash, sanitizer report or fatal assertion
// is a fault: a malformed link is shown as text.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Base/Status.h"
#include "CSimpleMessageScrollFrame.h"
#include "CSimpleTop.h"
#include "FrameScript.h"
#include "FrameWidgets.h"
#include "FrameXML.h"
#include "FuzzInterface.h"
#include "Gx/Font/GxuFont.h"
#include "SimpleFrameRegistry.h"

namespace {

// The handlers change the log under the pointer: a click adds the link's data as a
// line (links in it become buttons), every third entry scrolls, a long link's leave
// clears the log.
const char kLayout[] =
    "<Ui><ScrollingMessageFrame name='S' maxLines='8' fade='true' displayDuration='1' fadeDuration='1'>"
    "<Size><AbsDimension x='300' y='60'/></Size>"
    "<Anchors><Anchor point='BOTTOMLEFT'><Offset><AbsDimension x='100' y='100'/></Offset></Anchor></Anchors>"
    "<FontString font='Fonts\\Mono.ttf'><FontHeight><AbsValue val='12'/></FontHeight></FontString><Scripts>"
    "<OnHyperlinkEnter>n = n + 1 if math.mod(n, 3) == 0 then S:ScrollUp() end</OnHyperlinkEnter>"
    "<OnHyperlinkLeave>if string.len(arg1) > 40 then S:Clear() end</OnHyperlinkLeave>"
    "<OnHyperlinkClick>S:AddMessage(arg1 .. ' ' .. arg2)</OnHyperlinkClick>"
    "</Scripts></ScrollingMessageFrame></Ui>";

uint8_t Next(const uint8_t*& p, const uint8_t* end) { return p < end ? *p++ : 0; }

std::string Text(const uint8_t*& p, const uint8_t* end) {
  size_t n = Next(p, end);
  if (n > size_t(end - p)) n = size_t(end - p);
  std::string text(reinterpret_cast<const char*>(p), n);
  p += n;
  return text;
}

void Mouse(CSimpleTop* top, uint8_t step, const uint8_t*& p, const uint8_t* end) {
  EVENT_DATA_MOUSE e = {};
  // The log covers x 100-400 and y 100-160 of the 1024 x 768 screen: most moves land on it.
  e.x = (100.0f + 300.0f * Next(p, end) / 255.0f) / 1024.0f;
  e.y = (100.0f + 60.0f * Next(p, end) / 255.0f) / 768.0f;
  if (!(step & 0x80)) {
    top->OnMouseMove(&e);
    return;
  }
  // A press and its release: left, middle or right.
  e.button = 1u << ((step >> 3) % 3);
  e.buttonState = e.button;
  top->OnMouseDown(&e);
  e.buttonState = 0;
  top->OnMouseUp(&e);
}

void Scroll(CSimpleMessageScrollFrame* s, uint8_t how) {
  switch (how % 6) {
    case 0: s->ScrollUp(); break;
    case 1: s->ScrollDown(); break;
    case 2: s->PageUp(); break;
    case 3: s->PageDown(); break;
    case 4: s->ScrollToTop(); break;
    default: s->ScrollToBottom(); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string& dir = FuzzStartInterface("ChatHyperlinkFuzz");
  std::filesystem::create_directories(dir + "/Interface/AddOns/L");
  FuzzWriteFile(dir + "/Interface/AddOns/L/L.xml", reinterpret_cast<const uint8_t*>(kLayout), sizeof(kLayout) - 1);
  FuzzInstallFont(dir, "DejaVuSansMono.ttf", "Fonts/Mono.ttf");
  GxuFontInitialize();
  FrameScript_Initialize();
  FrameScript_SetInstructionLimit(200000);
  FrameWidgets_Install();
  FrameXMLRegisterBuiltins();
  atexit([] {
    FrameXML_UnregisterFactories();
    FrameScript_Destroy();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FrameScript_RegisterFrameClasses();
  FrameScript_ExecuteText("n = 0", "fuzz");
  CSimpleTop* top = new CSimpleTop;
  CStatus status;
  FrameXMLLoadFile("Interface\\AddOns\\L\\L.xml", &status);
  auto* log = static_cast<CSimpleMessageScrollFrame*>(SimpleFrameRegistry_FindFrame("S", 0));
  if (log) {
    top->Update(0.0f);
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    while (p < end) {
      uint8_t step = Next(p, end);
      switch (step % 7) {
        case 0: log->AddMessage(Text(p, end).c_str(), nullptr, step >> 3); break;
        case 1: log->AddWrappedMessage(Text(p, end).c_str(), nullptr, step >> 3); break;
        case 2: Mouse(top, step, p, end); break;
        case 3: Scroll(log, step >> 3); break;
        case 4: log->SetMaxLines(1 + Next(p, end) % 16); break;
        case 5: log->SetFontHeight(0.004f + 0.0004f * Next(p, end)); break;
        default: top->Update(0.05f * Next(p, end)); break;
      }
    }
    top->Update(0.1f);
  }
  delete top;
  FrameXML_FreeDocuments();
  SimpleFrameRegistry_Destroy();
  FrameScript_UnregisterFrameClasses();
  FrameScript_Reset();
  return 0;
}
