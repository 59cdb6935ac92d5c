// libFuzzer harness of the binary model reader: every input is a whole ".mdx" image.
// Any crash or sanitizer report is a fault, and so is a failed load without a message.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>

#include "Model/File/MdlFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFF) return 0;
  MDLDATA model;
  CStatus status;
  CMsgBufferReader reader(data, uint32_t(size));
  if (!MDLFileReadBinary(reader, uint32_t(size), &model, &status) && status.IsOk()) abort();
  return 0;
}
