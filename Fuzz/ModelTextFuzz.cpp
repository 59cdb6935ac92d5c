// libFuzzer harness of the model build from the text form: every input is a whole
// ".mdl" text, read into a model data tree and built into a model. It must give a
// model or null (with a message), never an abort; a model must pass ModelFuzzCheck.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <string>

#include "FuzzInterface.h"
#include "Gx/GxuLight.h"
#include "Model/File/MdlFile.h"
#include "ModelFuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStartInterface("ModelTextFuzz");
  ModelInitialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFF) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  MDLDATA tree;
  CStatus read;
  if (!MDLFileReadText(text.c_str(), &tree, &read)) return 0;
  MODELCREATEOPTIONS options;
  options.flags = (size & 1) ? MODEL_OPT_NORMALS : 0;
  if (size & 2) options.flags |= MODEL_OPT_STATIC;
  if (size & 4) options.flags |= MODEL_OPT_HITTEST;
  CStatus status;
  HMODEL model = ModelCreateFromData(&tree, "Fuzz.mdl", &options, &status);
  if (model) {
    ModelFuzzCheck(model);
    HandleRelease(model);
  } else if (status.IsOk()) {
    abort();
  }
  ModelCacheFlush();
  // The models' lights are gone; the light management's pools go too, so one input's
  // lights are not the next one's leak.
  GxuLightShutdown();
  while (AsyncFileReadIsBusy()) AsyncFileReadPoll();
  return 0;
}
