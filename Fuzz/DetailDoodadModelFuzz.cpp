// libFuzzer harness of the detail-doodad model reader: the input is a whole model
// file, parsed as one kind's model and unloaded again. A refusal is fine; any crash,
// assertion or sanitizer report is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "DetailDoodad.h"
#include "FuzzInterface.h"
#include "Services/SysMsg/SysMsg.h"

namespace {

bool Start() {
  // The installation holds no textures: a model that passes gets the default one.
  FuzzStartInterface("DetailDoodadModelFuzz");
  SysMsgInitialize();
  // Unloaded models keep their geometry in the module's pool until it shuts down.
  DetailDoodadInitialize();
  atexit(DetailDoodadShutdown);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_started = Start();
  (void)s_started;
  if (size > 1u << 22) return 0;
  // A block of the exact size, so that a read past it is caught.
  std::vector<uint8_t> image(data, data + size);
  CDetailDoodadData kind;
  kind.m_fileName = "Fuzz\\Model.mdx";
  kind.ParseModel(image.data(), uint32_t(image.size()));
  kind.Unload();
  return 0;
}
