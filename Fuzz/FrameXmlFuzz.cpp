// libFuzzer harness of the interface loader: every input is an add-on's XML file,
// loaded under a fresh root with the frame-system classes' methods registered, then
// two paints on a recording device run its OnUpdate handlers and draw its regions
// (a font is installed for its font strings), and everything is torn down. Scripts run under
// an instruction and a memory limit. Any crash, sanitizer report or fatal
// assertion is a fault: no layout file or script may end the program.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Base/Status.h"
#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "FrameScript.h"
#include "FrameWidgets.h"
#include "FrameXML.h"
#include "FuzzInterface.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/Font/GxuFont.h"
#include "SFile.h"
#include "SimpleFrameRegistry.h"

namespace {

std::string s_file;

void Start() {
  const std::string& dir = FuzzStartInterface("FrameXmlFuzz");
  std::filesystem::create_directories(dir + "/Interface/AddOns/F");
  s_file = dir + "/Interface/AddOns/F/F.xml";
  FuzzWriteFile(dir + "/Interface/AddOns/F/Helper.xml",
                reinterpret_cast<const uint8_t*>("<Ui><Frame name='Helper'/></Ui>"), 31);
  FuzzInstallFont(dir, "DejaVuSans.ttf", "Fonts/F.ttf");
  SFileEnableFileMap(0);
  GxuFontInitialize();
  FrameScript_Initialize();
  FrameScript_SetInstructionLimit(200000);
  // The widgets' tags load too, as in the client.
  FrameWidgets_Install();
  FrameXMLRegisterBuiltins();
  atexit([] {
    FrameXML_UnregisterFactories();
    FrameScript_Destroy();
  });
}

}  // namespace

// Once, before the inputs: what lives for the whole run is not one input's leak.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!FuzzWriteFile(s_file, data, size)) return 0;
  FrameScript_SetMemoryLimit(FrameScript_GetMemoryInUse() + (64u << 20));
  FrameScript_RegisterFrameClasses();
  CSimpleTop* top = new CSimpleTop;
  CStatus status;
  FrameXMLLoadFile("Interface\\AddOns\\F\\F.xml", &status);
  auto* recording = static_cast<CGxDeviceRecording*>(g_theGxDevicePtr);
  for (int i = 0; i < 2; ++i) {
    recording->ClearEvents();
    recording->m_drawPositions.clear();
    CSimpleTop::PaintFrames(top, nullptr, nullptr, 0.1f);
  }
  delete top;
  FrameXML_FreeDocuments();
  SimpleFrameRegistry_Destroy();
  FrameScript_UnregisterFrameClasses();
  FrameScript_SetMemoryLimit(0);
  FrameScript_Reset();
  return 0;
}
