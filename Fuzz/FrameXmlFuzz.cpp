// libFuzzer harness of the interface loader: every input is an add-on's XML file,
// loaded under a fresh root with the frame class's methods registered, then two
// updates run its OnUpdate handlers and everything is torn down. Scripts run under
// an instruction and a memory limit. Any crash, sanitizer report or fatal
// assertion is a fault: no layout file or script may end the program.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Base/ScreenUnits.h"
#include "Base/Status.h"
#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "FrameScript.h"
#include "FrameXML.h"
#include "FuzzOsFiles.h"
#include "SFile.h"
#include "SimpleFrameRegistry.h"

namespace {

std::string s_file;

void Start() {
  FuzzStartOsFiles("FrameXmlFuzz");
  const std::string& dir = FuzzScratchDir("FrameXmlFuzz");
  for (const char* sub : {"/Interface", "/Interface/AddOns", "/Interface/AddOns/F", "/Data"})
    mkdir((dir + sub).c_str(), 0755);
  s_file = dir + "/Interface/AddOns/F/F.xml";
  FuzzWriteFile(dir + "/Interface/AddOns/F/Helper.xml",
                reinterpret_cast<const uint8_t*>("<Ui><Frame name='Helper'/></Ui>"), 31);
  SFileSetBaseDir((dir + "/").c_str());
  SFileSetDataDir("Data");
  SFileDisableArchiveDiskSearch();
  SFileEnableFileMap(0);
  ScreenSetAspect(4.0f / 3.0f);
  FrameScript_Initialize();
  FrameScript_SetInstructionLimit(200000);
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
  top->Update(0.1f);
  top->Update(0.1f);
  delete top;
  FrameXML_FreeDocuments();
  SimpleFrameRegistry_Destroy();
  FrameScript_UnregisterFrameClasses();
  FrameScript_SetMemoryLimit(0);
  FrameScript_Reset();
  return 0;
}
