// libFuzzer harness of the add-ons: every input is split at its first three 0x01
// bytes into the tables of contents of the add-ons A, B and C and the account's
// DisabledAddOns.txt. The table is built from the folders, every add-on (and every
// name a Dep line gives) is rated and loaded, the disabled list is saved and read
// back, and the table emptied. Dependency cycles must end; no table of contents
// or disabled list may end the program.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AddOns/AddOns.h"
#include "AddOns/AddOnsInternal.h"
#include "Base/Status.h"
#include "ClientServices/ClientServices.h"
#include "FrameScript.h"
#include "FrameXML.h"
#include "FuzzOsFiles.h"
#include "SFile.h"

namespace {

std::string s_root;

void Write(const std::string& relative, const uint8_t* data, size_t size) {
  std::filesystem::path path = s_root + "/" + relative;
  std::filesystem::create_directories(path.parent_path());
  FuzzWriteFile(path.string(), data, size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  s_root = FuzzStartOsFiles("AddOnTocFuzz", true);
  std::filesystem::create_directories(s_root);
  SFileSetBaseDir((s_root + "/").c_str());
  SFileDisableArchiveDiskSearch();
  SFileEnableFileMap(0);
  ClientServices_SetAccountName("fuzz");
  FrameScript_Initialize();
  FrameScript_SetInstructionLimit(200000);
  atexit([] { FrameScript_Destroy(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const char* const names[] = {"A", "B", "C"};
  size_t at = 0;
  for (const char* name : names) {
    size_t end = at;
    while (end < size && data[end] != 0x01) ++end;
    std::string folder = std::string("Interface/AddOns/") + name + "/";
    Write(folder + name + ".toc", data + at, end - at);
    at = end < size ? end + 1 : size;
  }
  Write("KTF/Account/fuzz/DisabledAddOns.txt", data + at, size - at);

  AddOnsInitialize();
  TSGrowableArray<const char*> listed;
  AddOnsGetList(&listed);
  ADDONTABLE& table = AddOnsTable();
  for (UIADDON* addOn = table.Head(); addOn; addOn = table.Next(addOn)) {
    for (uint32_t i = 0; i <= addOn->m_dependencies.Count(); ++i) {
      const char* name = i < addOn->m_dependencies.Count() ? addOn->m_dependencies[i] : addOn->Name();
      ADDON_REASON reason = ADDON_REASON_LOADABLE;
      ADDON_REASON dependencyReason = ADDON_REASON_LOADABLE;
      bool loadable = AddOnCanLoad(name, &reason, &dependencyReason);
      if (loadable && (reason || dependencyReason)) abort();
      if (reason > ADDON_REASON_INTERFACE_VERSION || dependencyReason > ADDON_REASON_INTERFACE_VERSION) abort();
      AddOnReasonText(reason);
      AddOnGetTitle(name);
      AddOnGetNotes(name);
    }
  }
  CStatus status;
  AddOnsLoadAll(&status);
  // The saved list reads back as saved.
  uint32_t disabled = 0;
  for (UIADDON* addOn = table.Head(); addOn; addOn = table.Next(addOn)) disabled += addOn->m_disabled;
  AddOnsShutdown(true);
  AddOnsInitialize();
  uint32_t again = 0;
  for (UIADDON* addOn = table.Head(); addOn; addOn = table.Next(addOn)) again += addOn->m_disabled;
  if (again != disabled) abort();
  AddOnsShutdown(false);
  FrameXML_FreeDocuments();
  return 0;
}
