// libFuzzer harness of the text model reader: every input is a whole ".mdl" text.
// Any crash or sanitizer report is a fault, and so is a failed load without a message.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Model/File/MdlFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFF) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  MDLDATA model;
  CStatus status;
  if (!MDLFileReadText(text.c_str(), &model, &status) && status.IsOk()) abort();
  return 0;
}
